/*
 * Builds at compile time a table, indexed by code point below kTableEnd, of each Latin letter's
 * lower-case ASCII base letters, its capital flag and its accented flag; latinLetter only reads
 * that table. makeTable fills plain ASCII letters first, then every code point of each kRanges
 * entry, with isUpperExtended deciding case. lowerOtherScript handles Greek and Cyrillic by fixed
 * offsets instead of a table.
 */
#include "dictionary/search/LatinLetters.h"

#include <array>

namespace dictionary {
namespace {

struct Range {
    char32_t first;
    char32_t last;
    const char* base;
};

// Base letters of the accented letters and ligatures, by code point.
constexpr Range kRanges[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},  {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},   {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},   {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},   {0xD8, 0xD8, "o"},   {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},  {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},   {0xE6, 0xE6, "ae"},
    {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},   {0xF0, 0xF0, "d"},   {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},   {0xFE, 0xFE, "th"},
    {0xFF, 0xFF, "y"},   {0x100, 0x105, "a"}, {0x106, 0x10D, "c"}, {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"},
    {0x11C, 0x123, "g"}, {0x124, 0x127, "h"}, {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"},
    {0x136, 0x138, "k"}, {0x139, 0x142, "l"}, {0x143, 0x14B, "n"}, {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"}, {0x162, 0x167, "t"}, {0x168, 0x173, "u"}, {0x174, 0x175, "w"},
    {0x176, 0x178, "y"}, {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"}, {0x218, 0x219, "s"}, {0x21A, 0x21B, "t"},
};

// Called only for code points in kRanges; in Latin Extended-A capitals and small letters
// alternate, even ones being capitals except in 0x139–0x148 and 0x179–0x17E, where odd ones are
// (0x10C is a capital, 0x13D too).
constexpr bool isUpperExtended(char32_t cp)
{
    if (cp <= 0xDE)
        return true; // Latin-1 capitals (the sign × is no letter)
    if (cp <= 0xFF)
        return false;
    if (cp == 0x130 || cp == 0x178)
        return true;
    // These stay lower case whatever their parity; 0x138 is even and would otherwise count as a
    // capital.
    if (cp == 0x131 || cp == 0x138 || cp == 0x149 || cp == 0x17F)
        return false;
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E))
        return cp % 2 == 1;
    return cp % 2 == 0;
}

} // namespace

namespace {

// One past 0x21B, the last code point in kRanges, so every range fits in the table.
constexpr char32_t kTableEnd = 0x21C;

// Every code point below kTableEnd looked up once: a letter's base letters
// (zero for no letter) and whether it is a capital or accented.
struct Entry {
    // Not zero-terminated when two letters fill it; latinLetter adds the terminator.
    char base[2] = {};
    bool upper = false;
    bool accented = false;
};

constexpr std::array<Entry, kTableEnd> makeTable()
{
    std::array<Entry, kTableEnd> table{};
    for (char32_t c = 'a'; c <= 'z'; ++c)
        table[c] = Entry{{static_cast<char>(c), 0}, false, false};
    for (char32_t c = 'A'; c <= 'Z'; ++c)
        table[c] = Entry{{static_cast<char>(c - 'A' + 'a'), 0}, true, false};
    for (const Range& r : kRanges) {
        for (char32_t c = r.first; c <= r.last; ++c)
            table[c] = Entry{{r.base[0], r.base[1]}, isUpperExtended(c), true};
    }
    return table;
}

constexpr std::array<Entry, kTableEnd> kTable = makeTable();

} // namespace

bool latinLetter(char32_t cp, LatinLetter& out)
{
    if (cp >= kTableEnd)
        return false;
    const Entry& e = kTable[cp];
    // A zero first byte marks a code point no loop filled, such as digits or 0xD7.
    if (!e.base[0])
        return false;
    out.base[0] = e.base[0];
    out.base[1] = e.base[1];
    out.base[2] = 0;
    out.upper = e.upper;
    out.accented = e.accented;
    return true;
}

char32_t lowerOtherScript(char32_t cp)
{
    // 0x3A2 has no capital, so it is left unchanged.
    if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2)
        return cp + 0x20; // Greek capitals
    if (cp >= 0x410 && cp <= 0x42F)
        return cp + 0x20; // Cyrillic А to Я
    // Ѐ to Џ lie 0x50 below their small forms: 0x401 gives 0x451.
    if (cp >= 0x400 && cp <= 0x40F)
        return cp + 0x50; // Cyrillic Ѐ to Џ
    return cp;
}

} // namespace dictionary
