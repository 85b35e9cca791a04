/*
 * Turns GUID text into the 16 bytes as stored, and makes random version 4 GUIDs in the same stored
 * order.
 */
#include "jet/format/GuidText.h"

#include <random>

namespace jet::writer {
namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::array<std::uint8_t, 16>> parseGuid(std::string_view t)
{
    if (t.size() == 38 && t.front() == '{' && t.back() == '}')
        t = t.substr(1, 36);
    if (t.size() != 36 || t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-')
        return std::nullopt;
    std::array<std::uint8_t, 16> text{}; // in the order written
    std::size_t n = 0;
    // Reads two hex digits per byte and skips the dashes. Every group has an even length, so a
    // pair never straddles a dash.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            continue;
        const int hi = hexDigit(t[i]), lo = hexDigit(t[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        text[n++] = std::uint8_t(hi << 4 | lo);
        ++i;
    }
    // Stored: the first group of 4 bytes and the two groups of 2 reversed.
    static constexpr int from[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::array<std::uint8_t, 16> out{};
    // Example: text beginning 01234567-89AB-CDEF is stored as 67 45 23 01 AB 89 EF CD, with the
    // last eight bytes unchanged.
    for (int i = 0; i < 16; ++i)
        out[i] = text[from[i]];
    return out;
}

std::array<std::uint8_t, 16> newGuid()
{
    // One generator per thread, seeded once on first use, so threads share no generator state.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::array<std::uint8_t, 16> g{};
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t r = random();
        for (int j = 0; j < 8; ++j)
            g[i + j] = std::uint8_t(r >> (8 * j));
    }
    g[7] = std::uint8_t((g[7] & 0x0F) | 0x40); // version 4 (the third group, stored little-endian)
    g[8] = std::uint8_t((g[8] & 0x3F) | 0x80); // the variant
    return g;
}

} // namespace jet::writer
