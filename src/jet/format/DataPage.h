#pragma once
// The page kinds and the row slots of a data page. Rows fill a data page from
// its end backwards; the slot table after the header gives each row's start,
// and a row ends where the row before it starts (row 0 at the page end).

#include <cstdint>

#include "jet/base/ByteSpan.h"
#include "jet/format/Format.h"

namespace jet {

inline constexpr std::uint8_t kPageDatabase = 0x00;
inline constexpr std::uint8_t kPageData = 0x01;
inline constexpr std::uint8_t kPageTableDef = 0x02;
inline constexpr std::uint8_t kPageIndexNode = 0x03;
inline constexpr std::uint8_t kPageIndexLeaf = 0x04;
inline constexpr std::uint8_t kPageUsageMap = 0x05;

inline constexpr std::size_t kDataPageOwnerOffset = 4; // the table definition page, or "LVAL"

inline constexpr std::uint16_t kRowDeleted = 0x8000;
inline constexpr std::uint16_t kRowOverflow = 0x4000; // the row holds a pointer to where it lives now
inline constexpr std::uint16_t kRowOffsetMask = 0x1FFF;

struct RowSlot {
    std::uint16_t start = 0; // offset of the row's first byte in the page
    std::uint16_t end = 0;   // offset just past its last byte
    bool deleted = false;
    bool overflow = false;
    std::size_t size() const { return end - start; }
};

std::uint16_t pageRowCount(const Format& format, ByteSpan page);

// The slot of row `row`; throws jet::Error when the row number or the offsets
// do not fit the page. A deleted row's offsets are not checked.
RowSlot pageRowSlot(const Format& format, ByteSpan page, std::uint16_t row);
// Whether the slot's offsets lie inside the row area of the page.
bool slotFits(const Format& format, ByteSpan page, const RowSlot& slot);

// The same, given the count pageRowCount gave for this page: a walk over its
// rows reads the count once, and finds each slot here, inline.
[[noreturn]] void throwNoSuchRow(std::uint16_t row, std::uint16_t count);
[[noreturn]] void throwSlotOutside(std::uint16_t row, const RowSlot& slot);
inline bool slotFitsAfter(const Format& format, ByteSpan page, const RowSlot& slot, std::uint16_t count)
{
    const std::size_t tableEnd = format.dataRowCountOffset + 2 + 2 * static_cast<std::size_t>(count);
    return slot.start >= tableEnd && slot.start <= slot.end && slot.end <= page.size();
}
inline RowSlot pageRowSlot(const Format& format, ByteSpan page, std::uint16_t row, std::uint16_t count)
{
    if (row >= count)
        throwNoSuchRow(row, count);
    // pageRowCount found the slot table inside the page.
    const std::uint8_t* slots = page.data() + format.dataRowCountOffset + 2;
    const std::uint16_t raw = static_cast<std::uint16_t>(slots[2 * row] | slots[2 * row + 1] << 8);
    RowSlot slot;
    slot.deleted = (raw & kRowDeleted) != 0;
    slot.overflow = (raw & kRowOverflow) != 0;
    slot.start = raw & kRowOffsetMask;
    slot.end = row == 0 ? static_cast<std::uint16_t>(page.size())
                        : static_cast<std::uint16_t>((slots[2 * row - 2] | slots[2 * row - 1] << 8) & kRowOffsetMask);
    if (!slot.deleted && !slotFitsAfter(format, page, slot, count))
        throwSlotOutside(row, slot);
    return slot;
}

// The table definition page that owns a data page (long-value pages hold
// "LVAL" there instead).
inline std::uint32_t pageOwner(const std::uint8_t* page)
{
    const std::uint8_t* p = page + kDataPageOwnerOffset;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

inline ByteSpan slotBytes(ByteSpan page, const RowSlot& slot)
{
    return page.subspan(slot.start, slot.size());
}

} // namespace jet
