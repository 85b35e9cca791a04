/*
 * Lets the writer use the reader's definition parser: readTable puts a Pager over the
 * transaction's own pages, parses the definition there and turns reader errors into errors for the
 * user; storeCounts writes the row count and next autonumber back to the first definition page.
 */
#include "jet/format/TableDefWriter.h"

#include "jet/base/Error.h"
#include "jet/base/LittleEndian.h"
#include "jet/storage/PageTransaction.h"
#include "jet/storage/Pager.h"
#include "jet/storage/TransactionSource.h"

#include <memory>

namespace jet::writer {

TableDef readTable(PageTransaction& tx, const WriteFormat& f, std::uint32_t page, std::string name)
{
    const std::string damaged = "the definition of table page " + std::to_string(page) + " is damaged";
    TableDef def;
    try {
        // The page size is set before reading, so the parser's offsets match the transaction's
        // pages.
        Pager pager(std::make_unique<TransactionSource>(tx, name));
        pager.setPageSize(f.pageSize);
        def = readTableDef(pager, f.format(), f.codePage, page, std::move(name));
    } catch (const Error& e) {
        // Failures other than input/output, whatever their message, collapse into one Damaged
        // error naming the page.
        if (e.kind() == ErrorKind::InputOutput)
            throw Error::forUser(e); // the disk failed, not the definition
        throw Error::forUser(damaged, ErrorKind::Damaged);
    }
    // More than 1000 indexes of either kind counts as damage even when parsing succeeded.
    if (def.logicalIndexes.size() > 1000 || def.realIndexes.size() > 1000)
        throw Error::forUser(damaged, ErrorKind::Damaged);
    return def;
}

void storeCounts(PageTransaction& tx, const WriteFormat& f, const TableDef& table)
{
    const Format& o = f.format();
    // Only the first page changes, as both counters sit in its header.
    std::uint8_t* p = tx.modify(table.page);
    bytes::put32(p + o.tdefRowCountOffset, table.rowCount);
    bytes::put32(p + o.tdefAutoNumberOffset, table.autoNumber);
}

} // namespace jet::writer
