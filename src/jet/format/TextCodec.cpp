#include "jet/format/TextCodec.h"

#include <cstdint>
#include <cstring>

namespace jet {

namespace {

// Texts are decoded straight into the output string: room for the longest
// outcome is made once, the bytes are written through a pointer, and the
// string is cut back to what was written.
char* makeRoom(std::string& out, std::size_t bytes)
{
    const std::size_t old = out.size();
    out.resize(old + bytes);
    return out.data() + old;
}

void cutAt(std::string& out, const char* end)
{
    out.resize(static_cast<std::size_t>(end - out.data()));
}

char* putUtf8(char* p, char32_t c)
{
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether the 8 bytes at b are all ASCII and none of them zero.
bool plainAscii8(const std::uint8_t* b)
{
    std::uint64_t w;
    std::memcpy(&w, b, 8);
    // A byte of 0x80 or more has its high bit set; subtracting 1 sets the
    // high bit of a zero byte (and borrows only from a zero byte).
    return ((w | (w - kOnes)) & kHighBits) == 0;
}

// Copies the leading run of plain ASCII (no zero byte); gives its length.
// Eight bytes at a time, then byte by byte: dictionary words are short, and
// most of them would otherwise leave the fast path after their first group.
std::size_t copyAscii(char* p, const std::uint8_t* b, std::size_t n)
{
    std::size_t i = 0;
    while (i + 8 <= n && plainAscii8(b + i)) {
        std::memcpy(p + i, b + i, 8);
        i += 8;
    }
    while (i < n && static_cast<std::uint8_t>(b[i] - 1) < 0x7F) {
        p[i] = static_cast<char>(b[i]);
        ++i;
    }
    return i;
}

// Little-endian UTF-16 units; a lone surrogate becomes U+FFFD. Writes at
// most 3 bytes a unit, and may touch one byte past what it gives back.
char* putUtf16le(char* p, const std::uint8_t* b, std::size_t units)
{
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = static_cast<char32_t>(b[2 * i] | (b[2 * i + 1] << 8));
        if (c < 0x800) {
            // ASCII, Latin, Greek, Cyrillic: one byte or two, without a
            // branch on which (words mix them). The second byte is written
            // either way; the next character overwrites it.
            const bool two = c >= 0x80;
            p[0] = static_cast<char>(two ? (0xC0 | (c >> 6)) : c);
            p[1] = static_cast<char>(0x80 | (c & 0x3F));
            p += 1 + two;
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const char32_t low = static_cast<char32_t>(b[2 * i + 2] | (b[2 * i + 3] << 8));
            if (low >= 0xDC00 && low < 0xE000) {
                p = putUtf8(p, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        p = putUtf8(p, c);
    }
    return p;
}

} // namespace

void appendUtf16le(std::string& out, ByteSpan bytes)
{
    const std::size_t units = bytes.size() / 2;
    char* p = makeRoom(out, 3 * units);
    cutAt(out, putUtf16le(p, bytes.data(), units));
}

std::string utf16leToUtf8(ByteSpan bytes)
{
    std::string out;
    appendUtf16le(out, bytes);
    return out;
}

std::string decodeJet4Text(ByteSpan bytes)
{
    std::string out;
    appendJet4Text(out, bytes);
    return out;
}

void appendJet4Text(std::string& out, ByteSpan bytes)
{
    char* p = makeRoom(out, jet4TextRoom(bytes.size()));
    cutAt(out, writeJet4Text(p, bytes));
}

char* writeJet4Text(char* p, ByteSpan bytes)
{
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE)
        return putUtf16le(p, bytes.data(), bytes.size() / 2); // 3 bytes a unit: within 2 a byte
    // A byte gives at most 2 bytes of UTF-8 (a one-byte character above
    // 0x7F), two bytes at most 3.
    const std::uint8_t* b = bytes.data();
    const std::size_t n = bytes.size();
    bool oneByte = true;
    std::size_t i = 2;
    while (i < n) {
        if (oneByte) {
            const std::size_t ascii = copyAscii(p, b + i, n - i);
            p += ascii;
            i += ascii;
            if (i == n)
                break;
            const std::uint8_t c = b[i++];
            if (c == 0) {
                oneByte = false;
            } else { // a Latin-1 letter: two bytes of UTF-8
                *p++ = static_cast<char>(0xC0 | (c >> 6));
                *p++ = static_cast<char>(0x80 | (c & 0x3F));
            }
        } else if (b[i] == 0) {
            oneByte = true;
            ++i;
        } else {
            if (i + 1 >= n)
                break; // a cut-off two-byte character is dropped
            // A run of two-byte characters goes on until a character whose
            // first byte is zero: that byte switches back.
            std::size_t end = i;
            while (end + 1 < n && b[end] != 0)
                end += 2;
            p = putUtf16le(p, b + i, (end - i) / 2);
            i = end;
        }
    }
    return p;
}

void appendCodePageText(std::string& out, text::CodePage codePage, ByteSpan bytes)
{
    char* p = makeRoom(out, codePageTextRoom(bytes.size()));
    cutAt(out, writeCodePageText(p, codePage, bytes));
}

char* writeCodePageText(char* p, text::CodePage codePage, ByteSpan bytes)
{
    // A code page's character lies in the Basic Multilingual Plane: 3 bytes at most.
    const std::uint8_t* b = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t ascii = copyAscii(p, b + i, n - i);
        p += ascii;
        i += ascii;
        if (i == n)
            break;
        const std::uint8_t c = b[i++];
        p = putUtf8(p, text::decodeByte(codePage, c)); // ASCII (a zero, say) maps to itself
    }
    return p;
}

std::string decodeText(const Format& format, text::CodePage codePage, ByteSpan bytes)
{
    std::string out;
    if (format.wide)
        appendJet4Text(out, bytes);
    else
        appendCodePageText(out, codePage, bytes);
    return out;
}

} // namespace jet
