#include "dictionary/search/TextFolding.h"

#include "dictionary/search/LatinLetters.h"
#include "text/Utf8.h"

#include <algorithm>

namespace dictionary {

void appendFolded(std::string& out, std::string_view text, std::size_t limit)
{
    // A byte of the text gives at most 3 bytes of key (a malformed byte
    // becomes U+FFFD), and a limit stops at most 4 bytes past itself.
    const std::size_t start = out.size();
    const std::size_t room = std::min(3 * text.size(), limit < text.size() ? limit + 4 : std::string::npos);
    out.resize(start + room);
    char* const first = out.data() + start;
    char* const stop = first + std::min(limit, room);
    char* p = first;
    std::size_t pos = 0;
    while (pos < text.size() && p < stop) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) { // the common case, without decoding
            *p++ = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
            ++pos;
            continue;
        }
        const char32_t cp = text::utf8::next(text, pos);
        LatinLetter letter;
        if (latinLetter(cp, letter)) {
            *p++ = letter.base[0];
            if (letter.base[1])
                *p++ = letter.base[1];
        } else if (isCombiningMark(cp)) {
            continue;
        } else if (cp == 0x2019 || cp == 0x2018) {
            *p++ = '\'';
        } else {
            p = text::utf8::write(p, lowerOtherScript(cp));
        }
    }
    out.resize(start + static_cast<std::size_t>(p - first));
}

} // namespace dictionary
