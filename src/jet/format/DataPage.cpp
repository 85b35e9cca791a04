#include "jet/format/DataPage.h"

#include <string>

namespace jet {

std::uint16_t pageRowCount(const Format& format, ByteSpan page)
{
    const std::uint16_t count = get16(page, format.dataRowCountOffset);
    const std::size_t tableEnd = format.dataRowCountOffset + 2 + 2 * static_cast<std::size_t>(count);
    if (tableEnd > page.size())
        throw Error("a data page claims " + std::to_string(count) + " rows, more than fit on it");
    return count;
}

namespace {

bool slotFitsAfter(const Format& format, ByteSpan page, const RowSlot& slot, std::uint16_t count)
{
    const std::size_t tableEnd = format.dataRowCountOffset + 2 + 2 * static_cast<std::size_t>(count);
    return slot.start >= tableEnd && slot.start <= slot.end && slot.end <= page.size();
}

} // namespace

bool slotFits(const Format& format, ByteSpan page, const RowSlot& slot)
{
    return slotFitsAfter(format, page, slot, pageRowCount(format, page));
}

RowSlot pageRowSlot(const Format& format, ByteSpan page, std::uint16_t row)
{
    return pageRowSlot(format, page, row, pageRowCount(format, page));
}

RowSlot pageRowSlot(const Format& format, ByteSpan page, std::uint16_t row, std::uint16_t count)
{
    if (row >= count)
        throw Error("row " + std::to_string(row) + " does not exist on its page (" + std::to_string(count) +
                    " rows)");
    const std::size_t table = format.dataRowCountOffset + 2;
    // pageRowCount found the slot table inside the page.
    const std::uint8_t* slots = page.data() + table;
    const std::uint16_t raw = static_cast<std::uint16_t>(slots[2 * row] | slots[2 * row + 1] << 8);

    RowSlot slot;
    slot.deleted = (raw & kRowDeleted) != 0;
    slot.overflow = (raw & kRowOverflow) != 0;
    slot.start = raw & kRowOffsetMask;
    slot.end = row == 0 ? static_cast<std::uint16_t>(page.size())
                        : static_cast<std::uint16_t>((slots[2 * row - 2] | slots[2 * row - 1] << 8) & kRowOffsetMask);
    if (slot.deleted)
        return slot;
    if (!slotFitsAfter(format, page, slot, count))
        throw Error("row " + std::to_string(row) + " has offsets " + std::to_string(slot.start) + ".." +
                    std::to_string(slot.end) + " outside its page");
    return slot;
}

} // namespace jet
