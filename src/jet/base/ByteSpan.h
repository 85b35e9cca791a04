#pragma once
// Bounds-checked little-endian reads from a byte span. Every read that would
// pass the end of the span throws jet::Error instead of touching memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "jet/base/Error.h"

namespace jet {

using ByteSpan = std::span<const std::uint8_t>;

[[noreturn]] inline void throwOutOfBounds(std::size_t offset, std::size_t length, std::size_t size)
{
    throw Error("a field at offset " + std::to_string(offset) + " (" + std::to_string(length) +
                " bytes) lies past the end of its block of " + std::to_string(size) + " bytes");
}

inline void checkRange(ByteSpan b, std::size_t offset, std::size_t length)
{
    if (offset > b.size() || length > b.size() - offset)
        throwOutOfBounds(offset, length, b.size());
}

inline ByteSpan sub(ByteSpan b, std::size_t offset, std::size_t length)
{
    checkRange(b, offset, length);
    return b.subspan(offset, length);
}

inline std::uint8_t get8(ByteSpan b, std::size_t offset)
{
    checkRange(b, offset, 1);
    return b[offset];
}

inline std::uint16_t get16(ByteSpan b, std::size_t offset)
{
    checkRange(b, offset, 2);
    return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

inline std::uint32_t get24(ByteSpan b, std::size_t offset)
{
    checkRange(b, offset, 3);
    return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(b[offset + 2]) << 16);
}

inline std::uint32_t get32(ByteSpan b, std::size_t offset)
{
    checkRange(b, offset, 4);
    return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(b[offset + 2]) << 16) | (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

inline std::uint64_t get64(ByteSpan b, std::size_t offset)
{
    return static_cast<std::uint64_t>(get32(b, offset)) | (static_cast<std::uint64_t>(get32(b, offset + 4)) << 32);
}

inline float getFloat(ByteSpan b, std::size_t offset)
{
    std::uint32_t bits = get32(b, offset);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline double getDouble(ByteSpan b, std::size_t offset)
{
    std::uint64_t bits = get64(b, offset);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

} // namespace jet
