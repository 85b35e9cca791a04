#pragma once
// UTF-8, the one text encoding inside the program: reading and writing one
// code point, checking a text, and its length in the UTF-16 units that
// Access and Qt count. Malformed bytes read as U+FFFD, one byte at a time,
// so a damaged text never stops a walk.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text::utf8 {

// The code point at text[pos]; pos moves past it. pos must be < text.size().
char32_t next(std::string_view text, std::size_t& pos);

// The code point at text[pos] into c, giving its length in bytes, or
// nothing when the bytes there are not well-formed UTF-8.
std::optional<std::size_t> decode(std::string_view text, std::size_t pos, char32_t& c);

void append(std::string& out, char32_t cp);
// Writes cp at p (room for 4 bytes) and gives the end of what it wrote.
char* write(char* p, char32_t cp);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValid(std::string_view text);

// Length in UTF-16 code units, which is how an Access Text column counts.
std::size_t utf16Length(std::string_view text);

} // namespace text::utf8
