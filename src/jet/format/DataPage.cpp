/*
 * Reads a data page's row count and checks that its table of 2-byte row offsets fits on the page
 * before slots are looked up. The one-argument lookups read that count and pass it to overloads
 * that take it.
 */
#include "jet/format/DataPage.h"

#include <string>

namespace jet {

std::uint16_t pageRowCount(const Format& format, ByteSpan page)
{
    const std::uint16_t count = get16(page, format.dataRowCountOffset);
    // Count plus its 2-byte field plus two bytes per row; for 5 rows the table ends 12 bytes past
    // the count's offset.
    const std::size_t tableEnd = format.dataRowCountOffset + 2 + 2 * static_cast<std::size_t>(count);
    if (tableEnd > page.size())
        throw Error("a data page claims " + std::to_string(count) + " rows, more than fit on it");
    return count;
}

bool slotFits(const Format& format, ByteSpan page, const RowSlot& slot)
{
    return slotFitsAfter(format, page, slot, pageRowCount(format, page));
}

RowSlot pageRowSlot(const Format& format, ByteSpan page, std::uint16_t row)
{
    return pageRowSlot(format, page, row, pageRowCount(format, page));
}

// Kept out of line so the callers' fast paths stay small; the message gives the row and the page's
// count.
void throwNoSuchRow(std::uint16_t row, std::uint16_t count)
{
    throw Error("row " + std::to_string(row) + " does not exist on its page (" + std::to_string(count) + " rows)");
}

void throwSlotOutside(std::uint16_t row, const RowSlot& slot)
{
    throw Error("row " + std::to_string(row) + " has offsets " + std::to_string(slot.start) + ".." +
                std::to_string(slot.end) + " outside its page");
}

} // namespace jet
