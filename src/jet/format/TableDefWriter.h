#pragma once
// A table's definition inside a write transaction: parsed by the reader's
// parser (TableDef.h) from the transaction's own pages, and the two counters
// the writer changes, the row count and the next autonumber, written back.

#include "jet/format/TableDef.h"
#include "jet/format/WriteFormat.h"

#include <cstdint>
#include <string>

namespace jet::writer {

class PageTransaction;

// The definition starting on page `page` (following its page chain). Throws an
// Error for the user (kind Damaged) for a definition that does not hold
// together.
TableDef readTable(PageTransaction& tx, const WriteFormat& f, std::uint32_t page, std::string name = {});
// Writes table.rowCount and table.autoNumber to its first definition page.
void storeCounts(PageTransaction& tx, const WriteFormat& f, const TableDef& table);

} // namespace jet::writer
