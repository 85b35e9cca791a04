#include "dictionary/TextFolding.h"

#include "dictionary/LatinLetters.h"
#include "dictionary/Utf8.h"

namespace dictionary {

void appendFolded(std::string& out, std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) { // the common case, without decoding
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
            ++pos;
            continue;
        }
        const char32_t cp = utf8::next(text, pos);
        LatinLetter letter;
        if (latinLetter(cp, letter))
            out += letter.base;
        else if (isCombiningMark(cp))
            continue;
        else if (cp == 0x2019 || cp == 0x2018)
            out += '\'';
        else
            utf8::append(out, lowerOtherScript(cp));
    }
}

} // namespace dictionary
