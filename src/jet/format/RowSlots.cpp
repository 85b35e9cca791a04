/*
 * Reads and rewrites the slot table of a data page, taking page size and table offsets from
 * WriteFormat and the slot decoding from the reader's pageRowCount and pageRowSlot. slots() copies
 * each slot's flags and bytes out of the page; a caller edits that list and passes it to store(),
 * which packs all the bytes again from the page end downwards and rewrites the offsets, the row
 * count and the free-space word. init() prepares an empty page for store() to fill, and
 * hasRoomFor() tells whether one more row fits. A damaged slot table becomes an Error for the user
 * of kind Damaged.
 */
#include "jet/format/RowSlots.h"

#include "jet/format/DataPage.h"
#include "jet/base/LittleEndian.h"
#include "jet/base/Error.h"

#include <cstring>
#include <string>

namespace jet::writer::datapage {

std::size_t rowCount(const std::uint8_t* page, const WriteFormat& f)
{
    try {
        return pageRowCount(f.format(), ByteSpan(page, f.pageSize));
    } catch (const Error&) {
        throw Error::forUser("a data page has a damaged row table", ErrorKind::Damaged);
    }
}

// The free-space word sits at byte 2; init() and store() keep it current.
std::size_t freeSpace(const std::uint8_t* page) { return bytes::get16(page + 2); }

std::vector<Slot> slots(const std::uint8_t* page, const WriteFormat& f)
{
    // The reader's slot table decoding; a deleted slot's bytes are kept too
    // (store() lays them out again), so its offsets must fit as well.
    const Format& format = f.format();
    const ByteSpan bytes(page, f.pageSize);
    std::uint16_t n = 0;
    try {
        n = pageRowCount(format, bytes);
    } catch (const Error&) {
        throw Error::forUser("a data page has a damaged row table", ErrorKind::Damaged);
    }
    std::vector<Slot> out(n);
    for (std::uint16_t i = 0; i < n; ++i) {
        RowSlot s;
        bool fits = false;
        try {
            // Errors from pageRowSlot are swallowed, so a thrown error and a slot reaching outside
            // the page give the same damaged-offset message.
            s = pageRowSlot(format, bytes, i);
            fits = slotFits(format, bytes, s);
        } catch (const Error&) {
        }
        if (!fits)
            throw Error::forUser("a data page has a damaged row offset", ErrorKind::Damaged);
        out[i].flags = std::uint16_t((s.deleted ? kDeleted : 0) | (s.overflow ? kPointer : 0));
        out[i].bytes.assign(page + s.start, page + s.end);
    }
    return out;
}

Slot slot(const std::uint8_t* page, const WriteFormat& f, std::uint32_t row)
{
    // Decodes the whole table on each call, so fetching one row costs as much as reading every
    // slot.
    auto all = slots(page, f);
    if (row >= all.size())
        throw Error::forUser("row " + std::to_string(row) + " does not exist on its page");
    return all[row];
}

bool hasRoomFor(const std::uint8_t* page, const WriteFormat& f, std::size_t size)
{
    // The 2 extra bytes pay for the new row's offset word; with 100 bytes free, a row of at most
    // 98 bytes fits.
    return rowCount(page, f) < kMaxRows && freeSpace(page) >= size + 2;
}

bool store(std::uint8_t* page, const WriteFormat& f, const std::vector<Slot>& s)
{
    // Total is the header up to the slot table, one 2-byte word per slot and all row bytes; were
    // the table at offset 14, three 100-byte slots give 14 + 6 + 300 = 320.
    std::size_t total = f.rowTableAt() + 2 * s.size();
    for (const Slot& slot : s)
        total += slot.bytes.size();
    // Both checks run before any write, which is what lets a false return leave the page
    // untouched.
    if (total > f.pageSize || s.size() > kMaxRows)
        return false;
    std::size_t end = f.pageSize;
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::size_t start = end - s[i].bytes.size();
        if (!s[i].bytes.empty())
            std::memcpy(page + start, s[i].bytes.data(), s[i].bytes.size());
        // The flags are ORed onto the start offset in one word, so page offsets must stay clear of
        // the flag bits.
        bytes::put16(page + f.rowTableAt() + 2 * i, std::uint32_t(start) | s[i].flags);
        end = start;
    }
    // Zeroes the gap between the slot table and the lowest row, so bytes of dropped or moved rows
    // do not linger.
    std::memset(page + f.rowTableAt() + 2 * s.size(), 0, end - (f.rowTableAt() + 2 * s.size()));
    bytes::put16(page + f.rowCountAt(), std::uint32_t(s.size()));
    bytes::put16(page + 2, std::uint32_t(f.pageSize - total));
    return true;
}

void init(std::uint8_t* page, const WriteFormat& f, std::uint32_t ownerPage, bool longValues)
{
    std::memset(page, 0, f.pageSize);
    page[0] = 0x01;
    page[1] = 0x01;
    // An empty page has everything after the slot table free, the same figure store() computes for
    // zero slots.
    bytes::put16(page + 2, std::uint32_t(f.pageSize - f.rowTableAt()));
    if (longValues)
        std::memcpy(page + 4, "LVAL", 4);
    else
        bytes::put32(page + 4, ownerPage);
}

std::uint32_t owner(const std::uint8_t* page) { return pageOwner(page); }

bool isLongValuePage(const std::uint8_t* page) { return page[0] == 0x01 && std::memcmp(page + 4, "LVAL", 4) == 0; }

} // namespace jet::writer::datapage
