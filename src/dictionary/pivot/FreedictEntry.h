// Reads the entries of a FreeDict dictionary in dictd format as structured
// data: the headword with its part of speech, and each translation with its
// own. Examples, cross references ("see:", "Synonyms:") and notes are left
// out; labels in brackets and remarks in parentheses are taken off.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexara::pivot {

// Parts of speech as bits, so that "<adj, adv>" can be both.
enum Pos : unsigned {
    kNoun = 1,
    kVerb = 2,
    kAdjective = 4,
    kAdverb = 8,
    kOtherPos = 16,     // preposition, pronoun, numeral, conjunction ...
    kPlural = 32,       // an inflected plural form
    kAbbreviation = 64,
};
constexpr unsigned kWordClasses = kNoun | kVerb | kAdjective | kAdverb | kOtherPos;

// The bits of one "<...>" tag's inside ("neut, n, sg", "v, trans", "adj").
unsigned parsePosTag(std::string_view inside);

struct Term {
    std::string text;
    unsigned pos = 0;
    std::string label;      // "[hovor]", "[fig.]" ... without brackets
};

struct FreedictEntry {
    Term head;
    std::vector<Term> translations;
};

// Parses the text of one entry.
FreedictEntry parseFreedictBody(std::string_view body);

// Takes the "<...>" tags, "[...]" labels, "{...}" marks and "(...)" remarks
// off a term; returns the bits of the tags. label receives the first label.
unsigned stripTermMarks(std::string& text, std::string* label = nullptr);

// Reads every entry of a dictd dictionary (the .index and the .dict.dz
// beside it), skipping the dictionary's own information entries. Throws
// lexara::import::ImportError when the files cannot be read.
void readFreedict(const std::string& indexPath, const std::function<void(FreedictEntry&&)>& sink);

}  // namespace lexara::pivot
