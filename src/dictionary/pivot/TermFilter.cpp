/*
 * Filters dictionary terms before they are linked. wordCount splits on spaces and hyphens.
 * isUsableTerm rejects empty or long terms, abbreviations, word parts, terms with certain
 * punctuation or digits, and ones holding placeholder words. englishKey builds on it, folding
 * case, removing one leading "to" or article, and rejecting function words. looksInflected flags
 * untagged English ending in "ed" or "ing".
 */
#include "TermFilter.h"

#include "dictionary/import/Utf8Text.h"

#include <array>
#include <cctype>

namespace lexara::pivot {
namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Splits on space, period, comma, slash and parentheses, comparing each piece with the list. "jdm
// etw geben" matches at "jdm". The caller passes folded text.
bool hasPlaceholder(std::string_view text) {
    static constexpr std::array<std::string_view, 32> kWords{
        "jdn", "jdm", "jds", "jd", "etw", "sb", "sth", "so", "sby", "smb", "smth", "qn", "qc", "qqn", "qqch",
        "qch", "algo", "alguien", "alg", "qlcu", "qlco", "někoho", "něco", "něčeho", "něčím", "někomu", "někým",
        "něčemu", "oneself", "one's", "someone", "something"};
    std::string word;
    auto check = [&]() {
        for (auto w : kWords)
            if (word == w)
                return true;
        return false;
    };
    for (char c : text) {
        if (c == ' ' || c == '.' || c == ',' || c == '/' || c == '(' || c == ')') {
            if (!word.empty() && check())
                return true;
            word.clear();
        } else {
            word += c;
        }
    }
    return !word.empty() && check();
}

}  // namespace

// Spaces and hyphens both separate words: "well-known word" counts 3, and blanks alone count 0.
std::size_t wordCount(std::string_view text) {
    std::size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool blank = c == ' ' || c == '-';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

bool isUsableTerm(const Term& term) {
    const std::string_view t = term.text;
    if (t.empty() || wordCount(t) > kMaxWords)
        return false;
    // Abbreviations are always rejected; a plural passes only when it is also a noun.
    if (term.pos & (kAbbreviation | kPlural)) {
        // "<pl, n>": a noun that has only a plural is a word of its own.
        if (!((term.pos & kPlural) && (term.pos & kNoun)) || (term.pos & kAbbreviation))
            return false;
    }
    if (t.find("\xE2\x80\xA6") != std::string_view::npos || t.find("..") != std::string_view::npos)
        return false;
    for (char c : t)
        if (c == '!' || c == '?' || c == '/' || c == '=' || c == '"' || c == '+' || c == '&' || c == ':' ||
            std::isdigit(static_cast<unsigned char>(c)))
            return false;
    if (t.back() == '.' || t.front() == '-' || t.back() == '-')
        return false;   // "z. B.", "Abk.", "-heit": abbreviations and word parts
    // "EU", "USA": a word in capitals is an abbreviation.
    std::size_t upper = 0, letters = 0;
    for (char c : t) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            ++letters;
            upper += std::isupper(static_cast<unsigned char>(c)) != 0;
        }
    }
    if (letters >= 2 && upper == letters)
        return false;
    return !hasPlaceholder(import::foldCase(t));
}

std::optional<std::string> englishKey(const Term& term) {
    if (!isUsableTerm(term))
        return std::nullopt;
    std::string key = import::foldCase(term.text);
    // At most one prefix goes, and only when text follows it: "to the point" becomes "the point".
    for (std::string_view prefix : {"to ", "a ", "an ", "the "}) {
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0) {
            key.erase(0, prefix.size());
            break;
        }
    }
    if (key.empty())
        return std::nullopt;
    // Articles, pronouns and prepositions link everything with everything.
    static constexpr std::string_view kFunctionWords[] = {
        "the", "a", "an", "that", "this", "these", "those", "it", "its", "you", "thee", "thou", "he", "she", "we",
        "they", "him", "her", "us", "them", "all", "by", "for", "upon", "on", "at", "in", "of", "to", "with",
        "from", "per", "after", "as", "so", "and", "or", "but", "if", "yet", "there", "here", "then", "than"};
    // Catches bare words like "the" and keys left as function words after stripping, such as "to
    // it" → "it".
    for (auto w : kFunctionWords)
        if (key == w)
            return std::nullopt;
    return key;
}

// A word class given on either side always clears the word. "running" with pos 0 is flagged, with
// a verb bit it is not.
bool looksInflected(std::string_view englishKey, unsigned pos) {
    if (pos & kWordClasses)
        return false;
    return endsWith(englishKey, "ed") || endsWith(englishKey, "ing");
}

}  // namespace lexara::pivot
