#pragma once
// Texts as stored in a database to UTF-8: Jet 4 keeps UCS-2, optionally in
// its compressed form; Jet 3 keeps 8-bit texts in the database's code page.
// The append forms add to the end of a string, reusing its storage.

#include <string>

#include "jet/base/ByteSpan.h"
#include "text/CodePage.h"
#include "jet/format/Format.h"

namespace jet {

// Little-endian UTF-16 to UTF-8; a lone surrogate becomes U+FFFD and an odd
// trailing byte is dropped.
std::string utf16leToUtf8(ByteSpan bytes);
void appendUtf16le(std::string& out, ByteSpan bytes);

// A Jet 4 text value: UCS-2, or the compressed form that starts with FF FE,
// where each run of characters is one byte a character or two, and a zero
// byte switches between the two.
std::string decodeJet4Text(ByteSpan bytes);
void appendJet4Text(std::string& out, ByteSpan bytes);

// An 8-bit text in a code page (Jet 3).
void appendCodePageText(std::string& out, text::CodePage codePage, ByteSpan bytes);

// The same two written at p, which must have the room the first function
// gives for the stored bytes; the second gives the end of what it wrote.
constexpr std::size_t jet4TextRoom(std::size_t bytes) { return 2 * bytes; }
char* writeJet4Text(char* p, ByteSpan bytes);
constexpr std::size_t codePageTextRoom(std::size_t bytes) { return 3 * bytes; }
char* writeCodePageText(char* p, text::CodePage codePage, ByteSpan bytes);

// A text value of either format.
std::string decodeText(const Format& format, text::CodePage codePage, ByteSpan bytes);

} // namespace jet
