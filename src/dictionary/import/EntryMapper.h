// Maps the text of one source entry to rows of the word table: one row for
// each pair of the foreign word and one Czech translation, with the
// pronunciation, part of speech, label and remark in the note.
#pragma once

#include "ImportTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace lexara::import {

// What is known of an entry besides its translations.
struct EntryFacts {
    std::string headword;
    std::string pronunciation;  // without brackets
    std::string partOfSpeech;
    std::string remark;         // a note for every translation of the entry
    bool explanations = false;  // the definitions explain (see SplitOptions)
};

// The longest text a row's column holds, in UTF-16 units.
inline constexpr std::size_t kTextWidth = 255;

// Fits a longer text into kTextWidth: cut at the last blank that fits and
// marked with "…". Returns true when it cut.
bool cutWithEllipsis(std::string& text, std::size_t width = kTextWidth);

// The spellings of a headword that lists variants of one word
// ("konzument, konsument" gives both); a single entry otherwise, also for
// a phrase with a comma ("apage, Satanas").
std::vector<std::string> variantSpellings(std::string_view headword);

// Adds the rows for the definition lines (plain text, one sense group a
// line) to entry.rows. Commas do not separate translations when the headword
// holds as many comma-separated parts as the line ("bias, interviewer" ->
// "zkreslení, dotazovatel"), and trailing parentheses stay in the text when
// the headword ends with parentheses too.
void addRowsFromDefinition(Entry& entry, const EntryFacts& facts, std::string_view definition);

// Builds the note: "[pronunciation]; part of speech; label; remark", leaving
// out what is empty.
std::string composeNote(const EntryFacts& facts, std::string_view label, std::string_view remark);

// A dictd entry as FreeDict writes it: a headword line ("word /pron/ <pos>")
// followed by the translations, one a line, "[label]" before and "(remark)"
// after, and "Note: ..." lines. indexHeadword is the key from the .index,
// used to tell the headword line and a pronunciation from text.
Entry mapDictdEntry(std::string_view indexHeadword, std::string_view body, std::string where);

// A StarDict entry whose text types are already turned into plain text:
// definition holds the meaning lines; a line that is wholly "[...]" or
// "/.../" before the first meaning is the pronunciation.
Entry mapStardictEntry(std::string_view headword, std::string_view definition, std::string_view phonetic, std::string where);

}  // namespace lexara::import
