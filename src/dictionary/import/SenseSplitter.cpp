#include "SenseSplitter.h"

#include "Utf8Text.h"

#include <cctype>
#include <unordered_set>

namespace lexara::import {
namespace {

// The index where the numbered sense `number` ("2.") starts in text, at or
// after from, or npos. A number counts only at the start or after a blank,
// ';' or ','.
std::size_t findSenseNumber(std::string_view text, int number, std::size_t from) {
    const std::string mark = std::to_string(number) + ".";
    for (auto pos = text.find(mark, from); pos != std::string_view::npos; pos = text.find(mark, pos + 1)) {
        const bool startOk = pos == 0 || text[pos - 1] == ' ' || text[pos - 1] == ';' || text[pos - 1] == ',';
        const bool notLonger = pos == 0 || !std::isdigit(static_cast<unsigned char>(text[pos - 1]));
        const std::size_t after = pos + mark.size();
        const bool followOk = after >= text.size() || !std::isdigit(static_cast<unsigned char>(text[after]));
        if (startOk && notLonger && followOk)
            return pos;
    }
    return std::string_view::npos;
}

// Numbered senses: only when the text starts with "1." and a "2." follows;
// the numbers must come in order, so "2. světová válka" inside a sense
// without a "1." before it is left alone.
std::vector<std::string> splitNumbered(std::string_view text) {
    std::vector<std::string> senses;
    if (findSenseNumber(text, 1, 0) != 0 || findSenseNumber(text, 2, 2) == std::string_view::npos)
        return {std::string(text)};
    std::size_t start = 2;
    for (int n = 2;; ++n) {
        const auto next = findSenseNumber(text, n, start);
        std::string_view part = text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
        part = trimmed(part);
        while (!part.empty() && (part.back() == ';' || part.back() == ','))
            part = trimmed(part.substr(0, part.size() - 1));
        if (!part.empty())
            senses.emplace_back(part);
        if (next == std::string_view::npos)
            break;
        start = next + std::to_string(n).size() + 1;
    }
    return senses;
}

std::string stripOuterParens(std::string_view inner) {
    inner = trimmed(inner);
    while (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')')
        inner = trimmed(inner.substr(1, inner.size() - 2));
    return std::string(inner);
}

// Commas between synonyms ("pouzdro, schránka") separate translations;
// commas inside a sentence of explanation do not. A part of more than
// kListWords words marks a sentence.
constexpr std::size_t kListWords = 8;

bool looksLikeList(const std::vector<std::string>& parts) {
    for (const auto& part : parts) {
        std::size_t words = 1;
        int depth = 0;      // a group in parentheses counts as one word
        for (char c : part) {
            depth += (c == '(') - (c == ')' && depth > 0);
            words += c == ' ' && depth == 0;
        }
        if (words > kListWords)
            return false;
    }
    return true;
}

// Words that open a clause or a phrase going on with the sense before the
// comma, in Czech explanations.
bool opensClause(std::string_view part) {
    static constexpr std::string_view kWords[] = {
        "kde", "kdy", "kam", "odkud", "který", "která", "které", "kterého", "kteří", "kterou", "kterým", "kterých",
        "jenž", "jež", "již", "jehož", "jejíž", "jejichž", "což", "aby", "když", "že", "hlavně", "zejména", "zvl.",
        "např.", "tj.", "tzn.", "tzv.", "popř.", "resp.", "i", "a", "ale", "nebo", "či", "jako", "při", "k", "ke",
        "v", "ve", "na", "s", "se", "z", "ze", "do", "od", "pro", "proti", "po", "o", "u", "za", "před", "mezi",
        "bez", "nad", "pod", "jen", "však", "ani", "obv.", "zprav."};
    const auto blank = part.find(' ');
    const std::string_view first = part.substr(0, blank);
    for (auto w : kWords)
        if (first == w)
            return true;
    return false;
}

// In an explanation: synonyms of at most three words each, none opening
// a clause.
bool looksLikeSynonyms(const std::vector<std::string>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::size_t words = 1;
        for (char c : parts[i])
            words += c == ' ';
        if (words > 3 || (i > 0 && opensClause(parts[i])))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> splitTopLevel(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    int depth = 0;
    bool inQuote = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            inQuote = !inQuote;
        else if (!inQuote && (c == '(' || c == '[' || c == '{'))
            ++depth;
        else if (!inQuote && (c == ')' || c == ']' || c == '}') && depth > 0)
            --depth;
        else if (depth == 0 && !inQuote && text.compare(i, separator.size(), separator) == 0) {
            auto part = trimmed(text.substr(start, i - start));
            if (!part.empty())
                parts.emplace_back(part);
            start = i + separator.size();
            i = start - 1;
        }
    }
    auto last = trimmed(text.substr(start));
    if (!last.empty())
        parts.emplace_back(last);
    return parts;
}

std::string takeTrailingRemark(std::string& text) {
    std::string_view t = trimmed(text);
    if (t.size() < 3 || t.back() != ')')
        return {};
    int depth = 0;
    for (std::size_t i = t.size(); i-- > 0;) {
        if (t[i] == ')')
            ++depth;
        else if (t[i] == '(' && --depth == 0) {
            if (i == 0 || t[i - 1] != ' ')
                return {};      // "on(a)": part of the word, not a remark
            std::string remark = stripOuterParens(t.substr(i));
            text = std::string(trimmed(t.substr(0, i)));
            return remark;
        }
    }
    return {};
}

SplitLine splitSenses(std::string_view line, const SplitOptions& options) {
    SplitLine result;
    std::string text = collapseBlanks(line);
    if (text.size() > 2 && text.front() == '[') {
        const auto close = text.find(']');
        if (close != std::string::npos && close + 1 < text.size()) {
            result.label = collapseBlanks(std::string_view(text).substr(1, close - 1));
            text = std::string(trimmed(std::string_view(text).substr(close + 1)));
        }
    }
    const std::string lineRemark = options.takeRemarks ? takeTrailingRemark(text) : std::string();
    // The texts given so far: a line of many thousand parts is looked up in
    // it, not compared with each earlier part.
    std::unordered_set<std::string> given;
    auto addTranslation = [&](std::string part) {
        std::string remark = options.takeRemarks ? takeTrailingRemark(part) : std::string();
        if (part.empty())
            return;
        if (!lineRemark.empty())
            remark = remark.empty() ? lineRemark : remark + "; " + lineRemark;
        if (!given.insert(part).second)
            return;
        result.translations.push_back({std::move(part), std::move(remark)});
    };
    for (const auto& sense : splitNumbered(text)) {
        for (auto& piece : splitTopLevel(sense, ";")) {
            if (!options.splitCommas) {
                addTranslation(std::move(piece));
                continue;
            }
            auto parts = splitTopLevel(piece, ", ");
            if (!(options.explanations ? looksLikeSynonyms(parts) : looksLikeList(parts))) {
                addTranslation(std::move(piece));
                continue;
            }
            for (auto& part : parts)
                addTranslation(std::move(part));
        }
    }
    if (result.translations.empty() && !lineRemark.empty())
        result.translations.push_back({"(" + lineRemark + ")", {}});
    return result;
}

}  // namespace lexara::import
