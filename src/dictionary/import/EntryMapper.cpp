#include "EntryMapper.h"

#include "Markup.h"
#include "SenseSplitter.h"
#include "Utf8Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>
#include <vector>

namespace lexara::import {
namespace {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto nl = text.find('\n', start);
        if (nl == std::string_view::npos)
            nl = text.size();
        auto line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

bool isHtmlTagName(std::string_view name) {
    static constexpr std::array<std::string_view, 16> tags{
        "b", "i", "u", "em", "strong", "br", "p", "div", "span", "font", "sup", "sub", "small", "big", "li", "a"};
    for (auto t : tags)
        if (name == t)
            return true;
    return false;
}

// Takes trailing "<pos>" groups off a headword line; returns them joined.
std::string takePartOfSpeech(std::string& line) {
    std::string pos;
    for (;;) {
        std::string_view t = trimmed(line);
        if (t.size() < 3 || t.back() != '>')
            break;
        const auto open = t.rfind('<');
        if (open == std::string_view::npos)
            break;
        const auto inside = t.substr(open + 1, t.size() - open - 2);
        bool plain = !inside.empty();
        for (char c : inside)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == ',' || c == '.'))
                plain = false;
        if (!plain || isHtmlTagName(inside))
            break;
        pos = pos.empty() ? std::string(inside) : std::string(inside) + ", " + pos;
        line = std::string(trimmed(t.substr(0, open)));
    }
    return pos;
}

// A line that is wholly one bracketed group: its inside, else empty.
std::string wholeBracketed(std::string_view line) {
    auto t = trimmed(line);
    if (t.size() >= 3 && ((t.front() == '[' && t.back() == ']') || (t.front() == '/' && t.back() == '/'))) {
        const auto inside = t.substr(1, t.size() - 2);
        if (inside.find_first_of(t.front() == '[' ? "[]" : "/") == std::string_view::npos)
            return collapseBlanks(inside);
    }
    return {};
}

// "m9t": a digit between two letters is a damaged word, not a translation.
bool isGarbled(std::string_view text) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i])) && std::isalpha(static_cast<unsigned char>(text[i - 1])) &&
            std::isalpha(static_cast<unsigned char>(text[i + 1])))
            return true;
    return false;
}

}  // namespace

bool cutWithEllipsis(std::string& text, std::size_t width) {
    if (text::utf8::utf16Length(text) <= width)
        return false;
    cutAtWordBoundary(text, width - 1);
    while (!text.empty() && (text.back() == ' ' || text.back() == ',' || text.back() == ';' || text.back() == ':'))
        text.pop_back();
    text += "\xE2\x80\xA6";
    return true;
}

namespace {

std::u32string codePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t cp = len == 1 ? b : b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

std::size_t editDistance(const std::u32string& a, const std::u32string& b) {
    std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] != b[j - 1])});
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

}  // namespace

std::vector<std::string> variantSpellings(std::string_view headword) {
    auto parts = splitTopLevel(headword, ", ");
    if (parts.size() < 2)
        return {std::string(headword)};
    // Each part as many words as the first and close to it in spelling
    // ("filozofie, filosofie", "Australopiték, Australopithek").
    const std::u32string first = codePoints(foldCase(parts[0]));
    const auto words = std::count(parts[0].begin(), parts[0].end(), ' ');
    for (const auto& part : parts) {
        const std::u32string p = codePoints(foldCase(part));
        if (p.empty() || p[0] != first[0] || std::count(part.begin(), part.end(), ' ') != words)
            return {std::string(headword)};
        if (editDistance(first, p) > std::max<std::size_t>(2, first.size() / 4))
            return {std::string(headword)};
    }
    return parts;
}

std::string composeNote(const EntryFacts& facts, std::string_view label, std::string_view remark) {
    std::string note;
    auto add = [&](std::string_view part) {
        if (part.empty())
            return;
        if (!note.empty())
            note += "; ";
        note += part;
    };
    if (!facts.pronunciation.empty())
        add("[" + facts.pronunciation + "]");
    add(facts.partOfSpeech);
    add(label);
    add(remark);
    add(facts.remark);
    return note;
}

void addRowsFromDefinition(Entry& entry, const EntryFacts& facts, std::string_view definition) {
    SplitOptions options;
    // "bias, interviewer" -> "zkreslení, dotazovatel": an inverted headword
    // whose translation mirrors its comma is one translation, not two.
    // Spellings of one word ("konzument, konsument") are one headword.
    const std::size_t headParts = facts.explanations && variantSpellings(facts.headword).size() > 1
                                      ? 1
                                      : splitTopLevel(facts.headword, ", ").size();
    // "a. Chr. (n.)" -> "ante Christum (natum)": the parentheses belong to
    // the phrase on both sides.
    options.takeRemarks = facts.headword.empty() || facts.headword.back() != ')';
    options.explanations = facts.explanations;
    // The Czech text and note of every row so far, so that an entry of many
    // thousand translations is not compared row by row with each earlier one.
    std::set<std::pair<std::string, std::string>> given;
    for (const auto& r : entry.rows)
        given.emplace(r.czech, r.note);
    for (auto line : splitLines(definition)) {
        const std::string text = collapseBlanks(decodeNumericReferences(line));
        if (text.empty())
            continue;
        options.splitCommas = headParts < 2 || splitTopLevel(text, ", ").size() != headParts;
        const SplitLine split = splitSenses(text, options);
        for (const auto& t : split.translations) {
            if (isGarbled(t.text))
                continue;
            Row row{facts.headword, t.text, composeNote(facts, split.label, rewriteLanguageMarks(t.remark))};
            cutWithEllipsis(row.czech);
            cutWithEllipsis(row.note);
            if (given.emplace(row.czech, row.note).second)
                entry.rows.push_back(std::move(row));
        }
    }
}

Entry mapDictdEntry(std::string_view indexHeadword, std::string_view body, std::string where) {
    Entry entry;
    entry.where = std::move(where);
    // Some entries escape their quotes ("ain\\'t"); no word means the backslash.
    const std::string unescapedHead = unescapeQuotes(indexHeadword);
    const std::string unescapedBody = unescapeQuotes(body);
    indexHeadword = unescapedHead;
    entry.headword = unescapedHead;
    auto lines = splitLines(unescapedBody);

    EntryFacts facts;
    std::size_t firstDefinition = 0;
    if (!lines.empty()) {
        std::string head = collapseBlanks(lines[0]);
        std::string pos = takePartOfSpeech(head);
        head = collapseBlanks(decodeNumericReferences(markupToText(head)));
        const std::string key = indexKey(indexHeadword);
        // "cat /kæt/": the slashes hold a pronunciation when the line matches
        // the index key without them; "admission /entrance/ charge" keeps them.
        std::string pron;
        if (indexKey(head) != key) {
            const auto open = head.find(" /");
            const auto close = head.rfind('/');
            if (open != std::string::npos && close > open + 2) {
                std::string without = collapseBlanks(head.substr(0, open) + " " + head.substr(close + 1));
                if (indexKey(without) == key) {
                    pron = collapseBlanks(head.substr(open + 2, close - open - 2));
                    head = without;
                }
            }
        }
        if (indexKey(head) == key && !head.empty()) {
            facts.headword = head;
            facts.partOfSpeech = pos;
            facts.pronunciation = pron;
            firstDefinition = 1;
        }
    }
    if (firstDefinition == 0)
        facts.headword = collapseBlanks(decodeNumericReferences(indexHeadword));
    entry.headword = facts.headword;
    if (facts.headword.empty()) {
        entry.skipReason = "no headword";
        return entry;
    }

    std::string definition;
    for (std::size_t i = firstDefinition; i < lines.size(); ++i) {
        const std::string text = collapseBlanks(markupToText(lines[i]));
        if (text.rfind("Note:", 0) == 0) {
            const std::string note = collapseBlanks(text.substr(5));
            if (!note.empty())
                facts.remark = facts.remark.empty() ? note : facts.remark + "; " + note;
            continue;
        }
        definition += text;
        definition += '\n';
    }
    addRowsFromDefinition(entry, facts, definition);
    if (entry.rows.empty())
        entry.skipReason = "no translation";
    return entry;
}

Entry mapStardictEntry(std::string_view headword, std::string_view definition, std::string_view phonetic, std::string where) {
    Entry entry;
    entry.where = std::move(where);
    EntryFacts facts;
    facts.headword = collapseBlanks(decodeNumericReferences(headword));
    facts.pronunciation = collapseBlanks(decodeNumericReferences(phonetic));
    entry.headword = facts.headword;
    if (facts.headword.empty()) {
        entry.skipReason = "no headword";
        return entry;
    }
    std::string meanings;
    bool beforeMeaning = true;
    for (auto line : splitLines(definition)) {
        if (trimmed(line).empty())
            continue;
        if (beforeMeaning && facts.pronunciation.empty()) {
            const std::string pron = decodeNumericReferences(wholeBracketed(line));
            if (!pron.empty()) {
                facts.pronunciation = pron;
                continue;
            }
        }
        beforeMeaning = false;
        meanings += line;
        meanings += '\n';
    }
    facts.explanations = true;
    addRowsFromDefinition(entry, facts, meanings);
    // "konzument, konsument": every spelling gets rows of its own, so that
    // a search finds each.
    const auto spellings = variantSpellings(facts.headword);
    if (spellings.size() > 1) {
        const std::size_t own = entry.rows.size();
        for (std::size_t k = 1; k < spellings.size(); ++k) {
            if (spellings[k] == spellings[0])
                continue;
            for (std::size_t i = 0; i < own; ++i) {
                Row row = entry.rows[i];
                row.universal = spellings[k];
                row.note = row.note.empty() ? "též " + spellings[0] : row.note + "; též " + spellings[0];
                cutWithEllipsis(row.note);
                entry.rows.push_back(std::move(row));
            }
        }
    }
    if (entry.rows.empty())
        entry.skipReason = "no translation";
    return entry;
}

}  // namespace lexara::import
