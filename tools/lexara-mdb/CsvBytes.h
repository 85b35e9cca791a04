#pragma once
// Eight bytes of a CSV line looked at as one word: which of them would make
// their field need quotes (a comma, a quote, a carriage return, a line feed).

#include <bit>
#include <cstdint>
#include <cstring>

namespace lexara_mdb::csvbytes {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each of 8 bytes that is zero, exactly (no borrow runs
// from one byte into the next).
inline std::uint64_t zeroBytes(std::uint64_t x)
{
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The high bit of each of the bytes in `keep` (high bits) that needs quotes.
// All four such bytes lie below '-', so a group without such a byte needs no
// closer look, nor one whose only such bytes are spaces (most phrases).
inline std::uint64_t quotedBytes(std::uint64_t w, std::uint64_t keep = kHighBits)
{
    std::uint64_t candidates = ~(((w & kLow7) + kOnes * (0x80 - '-')) | w | kLow7) & keep;
    if (candidates == 0)
        return 0;
    candidates &= ~zeroBytes(w ^ (kOnes * ' '));
    if (candidates == 0)
        return 0;
    return (zeroBytes(w ^ (kOnes * ',')) | zeroBytes(w ^ (kOnes * '"')) | zeroBytes(w ^ (kOnes * '\r')) |
            zeroBytes(w ^ (kOnes * '\n'))) &
           candidates;
}

// 8 bytes with the first in the low bits, whatever the machine's order.
inline std::uint64_t load8(const char* p)
{
    std::uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&w, p, 8);
    } else {
        for (int k = 7; k >= 0; --k)
            w = w << 8 | static_cast<unsigned char>(p[k]);
    }
    return w;
}

} // namespace lexara_mdb::csvbytes
