#pragma once
// Windows single-byte code pages (the 8-bit texts of Jet 3 databases, the
// settings and the language files) to and from UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

enum class CodePage { Windows1250 = 1250, Windows1251 = 1251, Windows1252 = 1252 };

std::optional<CodePage> codePageFromNumber(int number);

// One byte to its Unicode character; U+FFFD for a byte the page leaves undefined.
char16_t decodeByte(CodePage page, unsigned char byte);
// One character to its byte, or nothing when the page cannot hold it.
std::optional<unsigned char> encodeChar(CodePage page, char32_t c);

std::string decodeToUtf8(CodePage page, std::string_view bytes);

// Appends one character as UTF-8.
void appendUtf8(std::string& out, char32_t c);

struct EncodeResult {
    bool ok = false;
    std::string bytes;
    std::size_t badOffset = 0; // byte offset in the UTF-8 input of the first failure
    char32_t badChar = 0;      // the character that the page cannot hold (0: malformed UTF-8)
};
EncodeResult encodeFromUtf8(CodePage page, std::string_view utf8);

// Decodes one UTF-8 character at pos; gives its length, or nothing when malformed.
std::optional<std::size_t> decodeUtf8Char(std::string_view s, std::size_t pos, char32_t& c);

} // namespace text
