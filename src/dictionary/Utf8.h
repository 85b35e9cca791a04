#pragma once
// The few UTF-8 steps the search index needs: reading one code point and
// writing one. Malformed bytes read as U+FFFD, one byte at a time, so a
// damaged text never stops a walk.

#include <cstddef>
#include <string>
#include <string_view>

namespace dictionary::utf8 {

// The code point at text[pos]; pos moves past it. pos must be < text.size().
char32_t next(std::string_view text, std::size_t& pos);

void append(std::string& out, char32_t cp);
// Writes cp at p (room for 4 bytes) and gives the end of what it wrote.
char* write(char* p, char32_t cp);

} // namespace dictionary::utf8
