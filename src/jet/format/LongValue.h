#pragma once
// Memo and OLE values. In the row each has a 12-byte reference: a length with
// two flag bits, a row pointer, and 4 unknown bytes. The data follows the
// reference in the row (inline), fills one row on a long-value page, or runs
// through a chain of such rows, each led by the pointer to the next.

#include <cstdint>
#include <vector>

#include "jet/base/ByteSpan.h"
#include "jet/format/Format.h"

namespace jet {

class Pager;

inline constexpr std::size_t kLongValueHeaderSize = 12;
inline constexpr std::uint32_t kLongValueInline = 0x80000000;
inline constexpr std::uint32_t kLongValueSinglePage = 0x40000000;
inline constexpr std::uint32_t kLongValueLengthMask = 0x3FFFFFFF;

enum class LongValueKind { Inline, SinglePage, Chain };

struct LongValueRef {
    LongValueKind kind = LongValueKind::Inline;
    std::uint32_t length = 0;
    std::uint32_t pointer = 0; // row pointer of the first data row
};

// Reads the reference at the start of a memo or OLE field.
LongValueRef parseLongValueRef(ByteSpan field);

// The whole value. `field` is the column's bytes in the row (the reference and
// any inline data). Throws jet::Error for pointers out of range, loops, and
// lengths that do not agree with the data found.
void readLongValue(Pager& pager, const Format& format, ByteSpan field, std::vector<std::uint8_t>& out);

} // namespace jet
