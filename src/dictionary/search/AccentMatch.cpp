/*
 * Compares text with letter case ignored but accents kept, code point by code point. Each code
 * point is lowered by lowerKeepingAccents, and UTF-8 is decoded only for non-ASCII bytes.
 * hasDiacritics tells whether the accents of a text can distinguish entries at all.
 */
#include "dictionary/search/AccentMatch.h"

#include "dictionary/search/LatinLetters.h"
#include "text/Utf8.h"

namespace dictionary {
namespace {

// Lower case of a letter, its accents kept: ASCII, Latin-1, Latin
// Extended-A, the comma-below letters; Greek and Cyrillic as the folding does.
char32_t lowerKeepingAccents(char32_t cp)
{
    if (cp >= 'A' && cp <= 'Z')
        return cp + 32;
    if (cp < 0x80)
        return cp;
    // Latin-1 capitals À to Þ, except × (0xD7), are 32 below their small letters. Example: É 0xC9
    // becomes é 0xE9.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 32;
    // In these ranges the capital is even and the small letter odd: Ā 0x100 becomes ā 0x101.
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177) || (cp >= 0x218 && cp <= 0x21B))
        return (cp % 2 == 0) ? cp + 1 : cp;
    // Here the capital is odd: Ĺ 0x139 becomes ĺ 0x13A.
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E))
        return (cp % 2 == 1) ? cp + 1 : cp;
    if (cp == 0x178)
        return 0xFF;
    // Curly quotes compare equal to a typed apostrophe.
    if (cp == 0x2019 || cp == 0x2018)
        return '\'';
    return lowerOtherScript(cp);
}

} // namespace

bool hasDiacritics(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t cp = text::utf8::next(text, pos);
        LatinLetter letter;
        if ((latinLetter(cp, letter) && letter.accented) || isCombiningMark(cp))
            return true;
    }
    return false;
}

bool beginsWithKeepingAccents(std::string_view text, std::string_view prefix)
{
    std::size_t t = 0, p = 0;
    while (p < prefix.size()) {
        // A text shorter than the prefix fails. An empty prefix matches any text.
        if (t >= text.size())
            return false;
        const auto a = static_cast<unsigned char>(text[t]);
        const auto b = static_cast<unsigned char>(prefix[p]);
        if (a < 0x80 && b < 0x80) { // the common case, without decoding
            if (lowerKeepingAccents(a) != lowerKeepingAccents(b))
                return false;
            ++t;
            ++p;
            continue;
        }
        // t and p advance on their own, so one code point may take a different number of bytes on
        // each side.
        if (lowerKeepingAccents(text::utf8::next(text, t)) != lowerKeepingAccents(text::utf8::next(prefix, p)))
            return false;
    }
    return true;
}

} // namespace dictionary
