#include "dictionary/search/Collation.h"

#include "dictionary/search/LatinLetters.h"
#include "text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace dictionary {
namespace {

// Primary weights as short byte codes that keep their order: the lead byte
// tells the length of a code, so one code is never the start of another,
// and the level separator 0 stands below every lead byte. Letters, digits
// and blanks take one byte, so the first bytes of a key hold most of a word.
constexpr unsigned char kBlank = 0x01;
constexpr unsigned char kSymbol = 0x02;     // then the code point's byte
constexpr unsigned char kDigit = 0x03;      // + digit
constexpr unsigned char kLetter = 0x20;     // + 2 per letter of a to z
constexpr unsigned char kOtherScript = 0xE0; // then the lower-case code point, 2 bytes
constexpr unsigned char kFarScript = 0xF0;  // then the offset from U+3000, 2 bytes
// Second level: plain letters one byte, accents a lead byte and 2 bytes.
constexpr unsigned char kPlain = 0x01;
constexpr unsigned char kAccent = 0x02;

unsigned char letterWeight(char c) { return static_cast<unsigned char>(kLetter + (c - 'a') * 2); }
// A letter of its own right after c (Czech č after c, "ch" after h).
unsigned char letterAfter(char c) { return static_cast<unsigned char>(letterWeight(c) + 1); }

bool isBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == '\r' || cp == '\n'; }

// Czech letters with a primary weight of their own.
bool czechOwnLetter(char32_t cp)
{
    switch (cp) {
    case 0x10C: case 0x10D: // Č č
    case 0x158: case 0x159: // Ř ř
    case 0x160: case 0x161: // Š š
    case 0x17D: case 0x17E: // Ž ž
        return true;
    default:
        return false;
    }
}

bool isPlain(char32_t cp, char lower) { return cp == static_cast<char32_t>(lower) || cp == static_cast<char32_t>(lower - 32); }

// The small letter of an accented capital, so that both carry the same accent weight.
char32_t smallForm(char32_t cp, const LatinLetter& letter)
{
    if (!letter.upper)
        return cp;
    if (cp <= 0xDE)
        return cp + 0x20;
    return cp == 0x178 ? 0xFF : cp + 1;
}

// The three levels of a key while it is made, written straight into
// buffers long enough for any text of its length: every element comes from
// at least one byte of the text and takes at most 3 bytes of a level.
struct Levels {
    char* primary;
    char* secondary;
    char* tertiary;
    char* lastSecondary = nullptr; // where the last element's accent starts

    void add(unsigned char lead, char tertiaryWeight)
    {
        *primary++ = static_cast<char>(lead);
        lastSecondary = secondary;
        *secondary++ = static_cast<char>(kPlain);
        *tertiary++ = tertiaryWeight;
    }
    void add(unsigned char lead, char32_t rest, int restBytes, char tertiaryWeight)
    {
        *primary++ = static_cast<char>(lead);
        if (restBytes == 2)
            *primary++ = static_cast<char>(rest >> 8);
        *primary++ = static_cast<char>(rest & 0xFF);
        lastSecondary = secondary;
        *secondary++ = static_cast<char>(kPlain);
        *tertiary++ = tertiaryWeight;
    }
    void addAccented(unsigned char lead, std::uint16_t accent, char tertiaryWeight)
    {
        add(lead, tertiaryWeight);
        setLastAccent(accent);
    }
    // A combining mark sets the accent of the element before it.
    void setLastAccent(std::uint16_t accent)
    {
        if (!lastSecondary)
            return;
        secondary = lastSecondary;
        *secondary++ = static_cast<char>(kAccent);
        *secondary++ = static_cast<char>(accent >> 8);
        *secondary++ = static_cast<char>(accent & 0xFF);
    }
};

} // namespace

void appendSortKey(std::string& out, std::string_view text, Language language)
{
    // The three levels in one buffer, at 0, 3 and 6 times the length, put
    // next to each other at the end.
    const std::size_t length = text.size();
    thread_local std::string work;
    if (work.size() < 7 * length + 2)
        work.resize(7 * length + 2);
    char* const buffer = work.data();
    char* const secondary = buffer + 3 * length;
    char* const tertiary = buffer + 6 * length;
    Levels levels{buffer, secondary, tertiary};

    const bool czech = language == Language::Czech;
    const char small = czech ? 2 : 1;
    const char capital = czech ? 1 : 2;

    for (std::size_t pos = 0; pos < length;) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        // Plain small letters, the common case, without decoding.
        if (byte >= 'a' && byte <= 'z' && !(czech && byte == 'c')) {
            levels.add(letterWeight(static_cast<char>(byte)), small);
            ++pos;
            continue;
        }
        const char32_t cp = text::utf8::next(text, pos);
        LatinLetter letter;
        if (latinLetter(cp, letter)) {
            const char tertiaryWeight = letter.upper ? capital : small;
            if (czech && isPlain(cp, 'c') && pos < length && (text[pos] == 'h' || text[pos] == 'H')) {
                levels.add(letterAfter('h'), tertiaryWeight);
                ++pos;
                continue;
            }
            if ((czech && czechOwnLetter(cp)) || (language == Language::Spanish && (cp == 0xD1 || cp == 0xF1))) {
                levels.add(letterAfter(letter.base[0]), tertiaryWeight);
                continue;
            }
            // Accented letters differ from the plain ones at the second level,
            // one accent from another by code point (á before ä before ą).
            if (letter.accented)
                levels.addAccented(letterWeight(letter.base[0]),
                                   static_cast<std::uint16_t>(smallForm(cp, letter) - 0xC0), tertiaryWeight);
            else
                levels.add(letterWeight(letter.base[0]), tertiaryWeight);
            if (letter.base[1])
                levels.add(letterWeight(letter.base[1]), tertiaryWeight);
            continue;
        }
        if (isCombiningMark(cp)) {
            levels.setLastAccent(static_cast<std::uint16_t>(0x400 + (cp - 0x300)));
            continue;
        }
        if (cp >= '0' && cp <= '9') {
            levels.add(static_cast<unsigned char>(kDigit + (cp - '0')), small);
        } else if (isBlank(cp)) {
            levels.add(kBlank, small);
        } else if (cp < 0x20 || cp == 0x7F) {
            continue; // control characters do not count
        } else if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7) {
            levels.add(kSymbol, cp, 1, small);
        } else if (cp < 0x3000) {
            const char32_t lower = lowerOtherScript(cp);
            levels.add(kOtherScript, lower, 2, lower != cp ? capital : small);
        } else {
            const char32_t offset = cp - 0x3000 < 0x7FFE ? cp - 0x3000 : 0x7FFE;
            levels.add(kFarScript, offset, 2, small);
        }
    }

    // Levels separated by a zero byte, so that a shorter text comes first.
    char* p = levels.primary;
    *p++ = '\0';
    const auto secondaryLength = static_cast<std::size_t>(levels.secondary - secondary);
    std::memmove(p, secondary, secondaryLength);
    p += secondaryLength;
    *p++ = '\0';
    const auto tertiaryLength = static_cast<std::size_t>(levels.tertiary - tertiary);
    std::memmove(p, tertiary, tertiaryLength);
    p += tertiaryLength;
    out.append(buffer, static_cast<std::size_t>(p - buffer));
}

} // namespace dictionary
