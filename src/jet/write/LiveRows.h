#pragma once
// Walking or addressing the live rows of a table inside a write
// transaction, with the overflow pointers of moved rows followed. (Tables
// are found by name through the reader's catalogue.)

#include "jet/format/TableDef.h"
#include "jet/format/WriteFormat.h"

#include <functional>
#include <string>
#include <vector>

namespace jet::writer {

class PageTransaction;

struct LiveRow {
    RowId home; // the row's identity
    RowId at;   // where its bytes are now (differs once the row has moved)
    std::vector<std::uint8_t> bytes;
};

// Calls visit for every live row in page order; visit returns false to stop.
void forEachRow(PageTransaction& tx, const WriteFormat& f, const TableDef& table,
                const std::function<bool(const LiveRow&)>& visit);
// Throws an Error for the user when the row does not exist, is deleted or is
// not the table's.
LiveRow resolveRow(PageTransaction& tx, const WriteFormat& f, const TableDef& table, RowId home);

} // namespace jet::writer
