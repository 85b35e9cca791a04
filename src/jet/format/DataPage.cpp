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

bool slotFits(const Format& format, ByteSpan page, const RowSlot& slot)
{
    const std::size_t tableEnd =
        format.dataRowCountOffset + 2 + 2 * static_cast<std::size_t>(pageRowCount(format, page));
    return slot.start >= tableEnd && slot.start <= slot.end && slot.end <= page.size();
}

RowSlot pageRowSlot(const Format& format, ByteSpan page, std::uint16_t row)
{
    const std::uint16_t count = pageRowCount(format, page);
    if (row >= count)
        throw Error("row " + std::to_string(row) + " does not exist on its page (" + std::to_string(count) +
                    " rows)");
    const std::size_t table = format.dataRowCountOffset + 2;
    const std::uint16_t raw = get16(page, table + 2 * static_cast<std::size_t>(row));

    RowSlot slot;
    slot.deleted = (raw & kRowDeleted) != 0;
    slot.overflow = (raw & kRowOverflow) != 0;
    slot.start = raw & kRowOffsetMask;
    slot.end = row == 0 ? static_cast<std::uint16_t>(page.size())
                        : static_cast<std::uint16_t>(get16(page, table + 2 * (static_cast<std::size_t>(row) - 1)) &
                                                     kRowOffsetMask);
    if (slot.deleted)
        return slot;
    if (!slotFits(format, page, slot))
        throw Error("row " + std::to_string(row) + " has offsets " + std::to_string(slot.start) + ".." +
                    std::to_string(slot.end) + " outside its page");
    return slot;
}

} // namespace jet
