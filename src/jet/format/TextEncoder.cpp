/*
 * Converts UTF-8 input into the byte forms the two formats store: UTF-16 code units for Jet 4,
 * optionally packed into the compressed one-byte form, or code-page bytes for Jet 3 through the
 * text library. Malformed input or a character the code page lacks becomes an Error for the user,
 * and describe names the character.
 */
#include "jet/format/TextEncoder.h"

#include "jet/format/TextCodec.h"
#include "jet/base/Error.h"
#include "text/CodePage.h"

#include <cstdio>

namespace jet::writer {
namespace {

std::string describe(char32_t c)
{
    char buf[16];
    // %04X pads to four digits but allows more, so U+E9 prints as U+00E9 and U+1F600 keeps all
    // five.
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    std::string s;
    text::appendUtf8(s, c);
    return "'" + s + "' (" + buf + ")";
}

} // namespace

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = 0;
        auto len = text::decodeUtf8Char(utf8, pos, c);
        if (!len)
            throw Error::forUser("the text is not valid UTF-8 (at byte " + std::to_string(pos) + ")");
        pos += *len;
        // A character beyond the BMP becomes a surrogate pair: U+1F600 leaves 0xF600, giving
        // 0xD800+0x3D = D83D and 0xDC00+0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::vector<std::uint8_t> encodeJet4Text(std::string_view utf8, bool compress)
{
    std::u16string units = utf8ToUtf16(utf8);
    // The compressed form needs every unit in 1..0xFF. A zero unit is excluded because a zero byte
    // switches runs in that form, and empty text stays uncompressed, so it stores no bytes at all.
    bool oneByte = compress && !units.empty();
    for (char16_t u : units)
        if (u == 0 || u > 0xFF)
            oneByte = false;
    std::vector<std::uint8_t> out;
    if (oneByte) {
        out.reserve(units.size() + 2);
        out.push_back(0xFF);
        out.push_back(0xFE);
        for (char16_t u : units)
            out.push_back(std::uint8_t(u));
    } else {
        out.reserve(units.size() * 2);
        for (char16_t u : units) {
            out.push_back(std::uint8_t(u));
            out.push_back(std::uint8_t(u >> 8));
        }
    }
    return out;
}

std::vector<std::uint8_t> encodeJet3Text(text::CodePage page, std::string_view utf8, const std::string& column)
{
    text::EncodeResult r = text::encodeFromUtf8(page, utf8);
    if (!r.ok) {
        if (r.badChar == 0)
            throw Error::forUser("the text for column " + column + " is not valid UTF-8");
        throw Error::forUser("the character " + describe(r.badChar) + " in column " + column +
                             " cannot be stored in this database's code page (Windows-" +
                             std::to_string(int(page)) + ")");
    }
    return std::vector<std::uint8_t>(r.bytes.begin(), r.bytes.end());
}

} // namespace jet::writer
