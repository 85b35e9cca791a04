#include "dictionary/Collation.h"

#include "dictionary/LatinLetters.h"
#include "dictionary/Utf8.h"

#include <cstdint>
#include <vector>

namespace dictionary {
namespace {

struct Element {
    std::uint16_t primary;
    std::uint16_t secondary;
    std::uint16_t tertiary;
};

constexpr std::uint16_t kBlank = 0x0010;
constexpr std::uint16_t kSymbol = 0x0100; // + ASCII code or Latin-1 offset
constexpr std::uint16_t kDigit = 0x1000;
constexpr std::uint16_t kLetter = 0x2000; // + 4 per letter of a to z
constexpr std::uint16_t kOtherScript = 0x4000;
constexpr std::uint16_t kFarScript = 0x8000;
constexpr std::uint16_t kPlain = 1;

std::uint16_t letterWeight(char c) { return static_cast<std::uint16_t>(kLetter + (c - 'a') * 4); }
// A letter of its own right after c (Czech č after c, "ch" after h).
std::uint16_t letterAfter(char c) { return static_cast<std::uint16_t>(letterWeight(c) + 2); }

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

void appendWeight(std::string& out, std::uint16_t w)
{
    out += static_cast<char>(w >> 8);
    out += static_cast<char>(w & 0xFF);
}

} // namespace

void appendSortKey(std::string& out, std::string_view text, Language language)
{
    thread_local std::vector<Element> elements;
    thread_local std::vector<char32_t> cps;
    elements.clear();
    cps.clear();
    for (std::size_t pos = 0; pos < text.size();)
        cps.push_back(utf8::next(text, pos));

    const bool czech = language == Language::Czech;
    const std::uint16_t small = czech ? 2 : 1;
    const std::uint16_t capital = czech ? 1 : 2;

    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        LatinLetter letter;
        if (latinLetter(cp, letter)) {
            const std::uint16_t tertiary = letter.upper ? capital : small;
            if (czech && isPlain(cp, 'c') && i + 1 < cps.size() && isPlain(cps[i + 1], 'h')) {
                elements.push_back({letterAfter('h'), kPlain, tertiary});
                ++i;
                continue;
            }
            if ((czech && czechOwnLetter(cp)) || (language == Language::Spanish && (cp == 0xD1 || cp == 0xF1))) {
                elements.push_back({letterAfter(letter.base[0]), kPlain, tertiary});
                continue;
            }
            // Accented letters differ from the plain ones at the second level,
            // one accent from another by code point (á before ä before ą).
            const auto accent = letter.accented ? static_cast<std::uint16_t>(2 + smallForm(cp, letter) - 0xC0) : kPlain;
            elements.push_back({letterWeight(letter.base[0]), accent, tertiary});
            if (letter.base[1])
                elements.push_back({letterWeight(letter.base[1]), kPlain, tertiary});
            continue;
        }
        if (isCombiningMark(cp)) {
            if (!elements.empty())
                elements.back().secondary = static_cast<std::uint16_t>(0x400 + (cp - 0x300));
            continue;
        }
        if (cp >= '0' && cp <= '9') {
            elements.push_back({static_cast<std::uint16_t>(kDigit + (cp - '0')), kPlain, small});
        } else if (isBlank(cp)) {
            elements.push_back({kBlank, kPlain, small});
        } else if (cp < 0x20 || cp == 0x7F) {
            continue; // control characters do not count
        } else if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7) {
            elements.push_back({static_cast<std::uint16_t>(kSymbol + cp), kPlain, small});
        } else if (cp < 0x3000) {
            const char32_t lower = lowerOtherScript(cp);
            elements.push_back(
                {static_cast<std::uint16_t>(kOtherScript + lower), kPlain, lower != cp ? capital : small});
        } else {
            const char32_t offset = cp - 0x3000 < 0x7FFE ? cp - 0x3000 : 0x7FFE;
            elements.push_back({static_cast<std::uint16_t>(kFarScript + offset), kPlain, small});
        }
    }

    // Levels separated by a zero weight, so that a shorter text comes first.
    for (const Element& e : elements)
        appendWeight(out, e.primary);
    appendWeight(out, 0);
    for (const Element& e : elements)
        appendWeight(out, e.secondary);
    appendWeight(out, 0);
    for (const Element& e : elements)
        out += static_cast<char>(e.tertiary);
}

} // namespace dictionary
