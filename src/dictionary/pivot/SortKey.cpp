/*
 * Builds an alphabetical key. The text is case-folded, then walked by UTF-8 sequence, with each
 * accented Latin letter in a fixed table replaced by its plain ASCII letter. All other characters
 * are copied unchanged. The table is built once, on first use.
 */
#include "SortKey.h"

#include "dictionary/import/Utf8Text.h"

#include <unordered_map>

namespace lexara::pivot {
namespace {

const std::unordered_map<char32_t, char>& baseLetters() {
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> t;
        const std::pair<char, std::u32string_view> groups[] = {
            {'a', U"àáâãäåāăą"}, {'c', U"çćĉċč"}, {'d', U"ďđ"},      {'e', U"èéêëēĕėęě"},
            {'g', U"ĝğġģ"},      {'i', U"ìíîïĩīĭįı"}, {'n', U"ñńņňŉ"}, {'o', U"òóôõöøōŏő"},
            {'r', U"ŕŗř"},       {'s', U"śŝşšß"}, {'t', U"ţťŧ"},      {'u', U"ùúûüũūŭůűų"},
            {'y', U"ýÿŷ"},       {'z', U"źżž"},  {'l', U"ĺļľŀł"}};
        for (const auto& [base, letters] : groups)
            for (char32_t c : letters)
                t[c] = base;
        return t;
    }();
    return table;
}

}  // namespace

// The lead byte gives the length: 0xF0 and up 4, 0xE0 and up 3, else 2. "é" is C3 A9: (0x03 << 6)
// | 0x29 = 0xE9, found under 'e', so "école" becomes "ecole".
std::string sortKey(std::string_view text) {
    const std::string folded = import::foldCase(text);
    std::string out;
    for (std::size_t i = 0; i < folded.size();) {
        const unsigned char b = static_cast<unsigned char>(folded[i]);
        if (b < 0x80) {
            out += folded[i++];
            continue;
        }
        const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        // The i + k bound stops decoding at the string's end.
        for (std::size_t k = 1; k < len && i + k < folded.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(folded[i + k]) & 0x3F);
        const auto it = baseLetters().find(cp);
        if (it != baseLetters().end())
            out += it->second;
        else
            out.append(folded, i, len);
        i += len;
    }
    return out;
}

}  // namespace lexara::pivot
