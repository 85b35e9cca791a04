#include "jet/index/GeneralSortOrder.h"

#include <algorithm>
#include <span>

namespace jet {
namespace {

using sortorder::CodeRun;

constexpr std::uint16_t kGeneralLcid = 0x0409;

// One character's codes, taken from its run.
struct CharCode {
    char kind = 'X'; // 'X': the character does not count
    std::uint8_t inlineLength = 0;
    std::uint64_t inlineValue = 0;
    std::uint8_t extraLength = 0;
    std::uint32_t extra = 0;
    std::uint8_t crazy = 0;
};

std::span<const CodeRun> runsOf(TextOrder order)
{
    switch (order) {
    case TextOrder::Jet3General: return {sortorder::kJet3GeneralRuns, sortorder::kJet3GeneralRunCount};
    case TextOrder::Jet4General: return {sortorder::kJet4GeneralRuns, sortorder::kJet4GeneralRunCount};
    case TextOrder::General2010: return {sortorder::kGeneral2010Runs, sortorder::kGeneral2010RunCount};
    }
    return {};
}

CharCode lookup(std::span<const CodeRun> runs, char16_t c)
{
    auto it = std::upper_bound(runs.begin(), runs.end(), c,
                               [](char16_t ch, const CodeRun& r) { return ch < r.first; });
    if (it == runs.begin())
        return {};
    const CodeRun& r = *--it;
    const unsigned i = c - r.first;
    if (i >= r.count)
        return {};
    return CharCode{r.kind, r.inlineLength, r.inlineStart + std::int64_t(i) * r.step, r.extraLength, r.extra,
                    r.crazy};
}

// Surrogate halves have no line in the tables: their inline code follows
// from the character, and each adds one extra byte.
CharCode surrogateCode(char16_t c)
{
    unsigned code = 0;
    if (c < 0xDC00) {
        code = c - 10238u;
    } else {
        const unsigned inBlock = (c - 0xDC00u) % 1024;
        const unsigned back = inBlock < 8 ? 9992 : inBlock < 262 ? 9990 : inBlock < 516 ? 9988 : inBlock < 770 ? 9986 : 9984;
        code = c - back;
    }
    return CharCode{'I', 2, code & 0xFFFF, 1, 0x3F, 0};
}

// Access 97 gives the NUL character the code of the other control
// characters (nwind.mdb: "Lock" and a NUL in MSysModules2 is keyed 6C 10).
constexpr std::uint8_t kJet3ControlCode = 0x10;

CharCode codeOf(TextOrder order, char16_t c)
{
    if (order == TextOrder::Jet3General) {
        if (c > 0xFF)
            return {};
        if (c == 0)
            return CharCode{'S', 1, kJet3ControlCode, 0, 0, 0};
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        return surrogateCode(c);
    }
    return lookup(runsOf(order), c);
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t v, unsigned length)
{
    for (unsigned i = length; i-- > 0;)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

std::u16string_view keyedPart(std::u16string_view text)
{
    text = text.substr(0, std::min(text.size(), kMaxIndexedChars));
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

// Whether an inline code of the Jet 3 order is that of a letter an accent may
// follow ('G').
bool isJet3LetterCode(std::uint64_t inlineValue)
{
    for (std::size_t i = 0; i < sortorder::kJet3GeneralRunCount; ++i) {
        const CodeRun& r = sortorder::kJet3GeneralRuns[i];
        if (r.kind != 'G' || r.inlineLength != 1)
            continue;
        for (unsigned k = 0; k < r.count; ++k)
            if (r.inlineStart + std::int64_t(k) * r.step == inlineValue)
                return true;
    }
    return false;
}

// The plain letters a character stands for in the count before an accent: one
// for a letter an accent may follow; for a character that expands into
// several letters (ß, æ, œ and their capitals), each of those letters that
// counts on its own. Access 97 counts ß as two (nwind.mdb, "Plutzer
// Lebensmittelgroßmärkte AG").
unsigned jet3PlainLetters(const CharCode& code)
{
    if (code.kind == 'G')
        return 1;
    if (code.kind != 'S' || code.inlineLength < 2)
        return 0;
    unsigned letters = 0;
    for (unsigned i = 0; i < code.inlineLength; ++i)
        letters += isJet3LetterCode((code.inlineValue >> (8 * i)) & 0xFF);
    return letters;
}

// Jet 3: the inline codes, then the accents as nibbles: a 0 nibble, for each
// accented character a nibble 2 for every plain letter before it (since the
// last accent) and its accent, a closing 0 nibble. Without accents, one 0 byte.
void appendJet3(std::u16string_view text, std::vector<std::uint8_t>& out)
{
    std::vector<std::uint8_t> nibbles;
    unsigned plainLetters = 0;
    for (const char16_t c : text) {
        const CharCode code = codeOf(TextOrder::Jet3General, c);
        if (code.kind == 'X')
            continue;
        appendBigEndian(out, code.inlineValue, code.inlineLength);
        if (code.kind == 'G' || code.kind == 'S') {
            plainLetters += jet3PlainLetters(code);
        } else if (code.kind == 'I') {
            if (nibbles.empty())
                nibbles.push_back(0);
            nibbles.insert(nibbles.end(), plainLetters, 2);
            plainLetters = 0;
            nibbles.push_back(std::uint8_t(code.extra & 0x0F));
        }
    }
    if (nibbles.empty()) {
        out.push_back(0x00);
        return;
    }
    nibbles.push_back(0);
    for (std::size_t i = 0; i < nibbles.size(); i += 2)
        out.push_back(std::uint8_t(nibbles[i] << 4 | (i + 1 < nibbles.size() ? nibbles[i + 1] : 0)));
}

// Jet 4 and Access 2010: the inline codes and 01; then, when any character
// asked for them, the extra codes (one a character, 02 for a character
// without), and after 01 01 the case flags of special characters, packed
// three to a byte, and the unprintable characters with their positions.
void appendJet4(TextOrder order, std::u16string_view text, std::vector<std::uint8_t>& out)
{
    std::vector<std::uint8_t> extras, unprintables, flags;
    bool extrasStarted = false;
    std::size_t extraChars = 0; // characters the extra codes stand for
    std::size_t extraLead = 0;  // a modifier with no extra code before it
    std::size_t position = 0;   // characters with inline codes so far
    for (const char16_t c : text) {
        const CharCode code = codeOf(order, c);
        if (code.kind == 'X')
            continue;
        const std::size_t at = position;
        if (code.inlineLength > 0) {
            appendBigEndian(out, code.inlineValue, code.inlineLength);
            ++position;
        }
        if (code.kind == 'S' || code.kind == 'G')
            continue;
        const bool hasExtra = (code.kind == 'I' || code.kind == 'Z') && code.extraLength > 0;
        if (hasExtra || code.kind == 'P') {
            extrasStarted = true;
            if (extraChars < at) {
                extras.insert(extras.end(), at - extraChars, 0x02);
                extraChars = at;
            }
            if (hasExtra) {
                appendBigEndian(extras, code.extra, code.extraLength);
                ++extraChars;
            } else if (!extras.empty()) {
                extras.back() = std::uint8_t(extras.back() + code.extra);
            } else {
                extras.push_back(std::uint8_t(code.extra));
                extraLead = 1;
            }
        }
        if (code.kind == 'U') {
            const std::size_t where = extrasStarted ? extras.size() + (at - extraChars) - extraLead : at;
            const unsigned mark = unsigned(7 + 4 * where) | 0x8000;
            unprintables.push_back(std::uint8_t(mark >> 8));
            unprintables.push_back(std::uint8_t(mark));
            unprintables.push_back(0x06);
            appendBigEndian(unprintables, code.extra, code.extraLength);
        }
        if (code.kind == 'Z')
            flags.push_back(code.crazy);
    }
    out.push_back(0x01);
    while (!extras.empty() && extras.back() <= 0x02)
        extras.pop_back();
    const bool hasFlags = !flags.empty();
    if (extras.empty() && unprintables.empty() && !hasFlags)
        return;
    out.insert(out.end(), extras.begin(), extras.end());
    if (unprintables.empty() && !hasFlags)
        return;
    out.push_back(0x01);
    out.push_back(0x01);
    if (hasFlags) {
        while (!flags.empty() && flags.back() == 3)
            flags.pop_back();
        for (std::size_t i = 0; i < flags.size(); i += 3) {
            std::uint8_t b = 0x80;
            for (std::size_t j = 0; j < 3 && i + j < flags.size(); ++j)
                b |= std::uint8_t(flags[i + j] << ((2 - j) * 2));
            out.push_back(b);
        }
        out.insert(out.end(), {0xFF, 0x02, 0x80, 0xFF, 0x80});
        if (!unprintables.empty())
            out.push_back(0xFF);
    }
    if (!unprintables.empty()) {
        out.push_back(0x01);
        out.insert(out.end(), unprintables.begin(), unprintables.end());
    }
}

} // namespace

std::optional<TextOrder> textOrderOf(bool jet3, std::uint16_t lcid, std::uint8_t version)
{
    if (lcid != kGeneralLcid)
        return std::nullopt;
    if (jet3)
        return TextOrder::Jet3General;
    if (version == 0)
        return TextOrder::Jet4General;
    if (version == 1)
        return TextOrder::General2010;
    return std::nullopt;
}

void appendTextKey(TextOrder order, std::u16string_view text, bool ascending, std::vector<std::uint8_t>& out)
{
    const std::size_t start = out.size();
    text = keyedPart(text);
    if (order == TextOrder::Jet3General) {
        appendJet3(text, out);
    } else {
        appendJet4(order, text, out);
        if (!ascending)
            out.push_back(0x00);
    }
    if (!ascending)
        for (std::size_t i = start; i < out.size(); ++i)
            out[i] = std::uint8_t(~out[i]);
    if (order != TextOrder::Jet3General)
        out.push_back(0x00);
}

} // namespace jet
