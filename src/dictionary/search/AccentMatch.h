#pragma once
// Matching that keeps the accents the user typed. The search itself ignores
// letter case and accents ("dum" finds "dům"); among the entries it finds,
// the one whose word begins with the typed letters accents and all ("být"
// rather than "byt") is the one to show first. Letter case stays ignored.

#include <string_view>

namespace dictionary {

// The text holds a letter with a diacritic (or ß, æ, œ, ø...), so that
// keeping its accents can tell entries apart.
bool hasDiacritics(std::string_view text);

// text begins with prefix, letter case ignored and accents kept.
bool beginsWithKeepingAccents(std::string_view text, std::string_view prefix);

} // namespace dictionary
