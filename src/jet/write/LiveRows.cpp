/*
 * Finds a table's live rows inside a write transaction. resolveRow checks that a row id names an
 * undeleted slot on a data page the table owns. When the slot holds an overflow pointer, it
 * follows it with the reader's locateRow over the transaction's pages. forEachRow walks the pages
 * in the table's usage map, skipping pages the table does not own and deleted slots, and resolves
 * moved rows the same way.
 */
#include "jet/write/LiveRows.h"

#include "jet/base/LittleEndian.h"
#include "jet/storage/PageTransaction.h"
#include "jet/storage/Pager.h"
#include "jet/read/RowScanner.h"
#include "jet/format/RowSlots.h"
#include "jet/storage/TransactionSource.h"
#include "jet/format/UsageMapWriter.h"
#include "jet/base/Error.h"

#include <memory>

namespace jet::writer {
namespace {

// A data page (type byte 0x01) whose owner is this table's definition page. Pages past the end
// count as not owned instead of being read.
bool ownedDataPage(PageTransaction& tx, std::uint32_t page, std::uint32_t tdef)
{
    if (page >= tx.pageCount())
        return false;
    const std::uint8_t* p = tx.read(page);
    return p[0] == 0x01 && datapage::owner(p) == tdef;
}

std::string rowId(RowId p) { return std::to_string(p.page) + ":" + std::to_string(p.row); }

} // namespace

LiveRow resolveRow(PageTransaction& tx, const WriteFormat& f, const TableDef& table, RowId home)
{
    if (!ownedDataPage(tx, home.page, table.page))
        throw Error::forUser("row " + rowId(home) + " is not a row of table " + table.name);
    datapage::Slot s = datapage::slot(tx.read(home.page), f, home.row);
    if (s.flags & datapage::kDeleted)
        throw Error::forUser("row " + rowId(home) + " of table " + table.name + " has been deleted");
    LiveRow row{home, home, std::move(s.bytes)};
    if (s.flags & datapage::kPointer) {
        // The reader follows the moved row, reading pages as the writer does.
        const std::string damaged =
            "row " + rowId(home) + " of table " + table.name + " has a damaged overflow pointer";
        // A checked TransactionSource lets the reader see the transaction's own changes and check
        // pages as the writer does.
        Pager pager(std::make_unique<TransactionSource>(tx, table.name, true));
        pager.setPageSize(f.pageSize);
        PageRef holder;
        ByteSpan bytes;
        try {
            // locateRow records in row.at where the bytes were found, while home stays the row's
            // identity.
            if (!locateRow(pager, f.format(), table.page, home, holder, bytes, &row.at))
                throw Error::forUser(damaged, ErrorKind::Damaged);
        } catch (const Error& e) {
            // User errors pass through unchanged; any other error from the reader becomes the
            // damaged-pointer message.
            if (e.isForUser())
                throw;
            throw Error::forUser(damaged, ErrorKind::Damaged);
        }
        row.bytes.assign(bytes.begin(), bytes.end());
    }
    return row;
}

void forEachRow(PageTransaction& tx, const WriteFormat& f, const TableDef& table,
                const std::function<bool(const LiveRow&)>& visit)
{
    UsageMap map(tx, f, table.usageMap);
    for (std::uint32_t page : map.pages()) {
        if (!ownedDataPage(tx, page, table.page))
            continue;
        auto slots = datapage::slots(tx.read(page), f);
        for (std::uint32_t r = 0; r < slots.size(); ++r) {
            if (slots[r].flags & datapage::kDeleted)
                continue;
            const RowId id{page, std::uint16_t(r)};
            // Moved rows go through resolveRow, which reads the home page again; other rows use
            // the slot bytes already read.
            LiveRow row = (slots[r].flags & datapage::kPointer) ? resolveRow(tx, f, table, id)
                                                               : LiveRow{id, id, slots[r].bytes};
            if (!visit(row))
                return;
        }
    }
}

} // namespace jet::writer
