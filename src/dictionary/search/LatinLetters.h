#pragma once
// What the search and the alphabetical order need to know about a letter:
// its plain base letters in lower case ("é" is e, "ß" is ss, "Æ" is ae) and
// whether it is a capital. Covers ASCII, Latin-1 and Latin Extended-A, and
// the comma-below letters of Romanian.

#include <cstdint>

namespace dictionary {

struct LatinLetter {
    char base[3] = {}; // one or two lower-case ASCII letters, zero-terminated
    bool upper = false;
    bool accented = false; // differs from its plain base letters
};

// Fills out and gives true when cp is a Latin letter.
bool latinLetter(char32_t cp, LatinLetter& out);

// Lower case of a Greek or Cyrillic capital; any other code point unchanged.
char32_t lowerOtherScript(char32_t cp);

// A combining diacritical mark (U+0300 to U+036F).
inline bool isCombiningMark(char32_t cp) { return cp >= 0x300 && cp <= 0x36F; }

} // namespace dictionary
