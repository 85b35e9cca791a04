#pragma once
// A row's address: its data page and its slot on that page. It stays the
// same for the life of the row (a row moved to another page leaves a pointer
// behind in its slot), so it serves as a bookmark.

#include <compare>
#include <cstdint>

namespace jet {

struct RowId {
    std::uint32_t page = 0;
    std::uint16_t row = 0;
    auto operator<=>(const RowId&) const = default;
};

// The 4-byte row pointer of the file: the slot in the low byte, the page above.
inline RowId rowIdFromPointer(std::uint32_t pointer)
{
    return RowId{pointer >> 8, static_cast<std::uint16_t>(pointer & 0xFF)};
}

inline std::uint32_t pointerFromRowId(RowId id)
{
    return (id.page << 8) | (id.row & 0xFFu);
}

} // namespace jet
