#pragma once
// Texts as the two formats store them. Jet 4 keeps UTF-16, or the
// "compressed" form (0xFF 0xFE, then one byte per character) when every
// character fits in one byte; Jet 3 keeps 8-bit texts in the database's code page.

#include "text/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jet::writer {

// UTF-8 to UTF-16 code units; throws an Error for the user on malformed UTF-8.
std::u16string utf8ToUtf16(std::string_view utf8);

// compress: the column allows the compressed form.
std::vector<std::uint8_t> encodeJet4Text(std::string_view utf8, bool compress);

// Throws an Error for the user naming the character and the column when the
// code page cannot hold it.
std::vector<std::uint8_t> encodeJet3Text(text::CodePage page, std::string_view utf8, const std::string& column);

} // namespace jet::writer
