// Decides which terms of the FreeDict dictionaries may take part in a
// translation through English: single words and short phrases, not
// placeholders, abbreviations, fragments or inflected forms.
#pragma once

#include "FreedictEntry.h"

#include <optional>
#include <string>
#include <string_view>

namespace lexara::pivot {

// Terms of more than this many words are phrases, not translations.
inline constexpr std::size_t kMaxWords = 3;

std::size_t wordCount(std::string_view text);

// The foreign or Czech term is usable: at most kMaxWords words, no
// placeholder ("jdn.", "etw.", "sb.", "sth.", "qn", "někoho" ...), no "…"
// fragment, no abbreviation, no inflected plural form, no sentence.
bool isUsableTerm(const Term& term);

// The English word as a key: folded to lower case, "to " of a verb and an
// article taken off. nullopt when the term is not usable, or is a function
// word ("the", "by", "you"), which links unrelated words.
std::optional<std::string> englishKey(const Term& term);

// An English participle or past form given without a word class
// ("decided", "deciding"): in a dictionary that marks word classes such a
// pair links inflected forms, not words.
bool looksInflected(std::string_view englishKey, unsigned pos);

}  // namespace lexara::pivot
