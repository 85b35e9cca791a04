#pragma once
// Before a transaction writes to a table, the reader reads what the write
// will meet, through the transaction's own pages and with its checked code:
// the header (password, encryption, version), the catalogue, the table's
// definition and every row of the table with its long values. A file the
// reader would refuse is refused for writing with the reader's reason, before
// any page changes. System tables (MSys*) are refused too, unless the caller
// is the one internal path that fills the catalogue of a new file.

#include "jet/TableLayout.h"

#include <string>

namespace jet::writer {

enum class SystemTables { Refuse, AllowForNewFile };

struct CheckedTable {
    std::string name;         // as the catalogue spells it
    std::uint32_t tdefPage = 0;
};

// Throws WriteError: kind Refused for a system table or a protected file,
// the reader's kind and reason for anything the reader turns away.
CheckedTable checkTableForWriting(PageTransaction& tx, const std::string& path, const std::string& table,
                                  SystemTables system);

// Whether a name is that of a system table (MSys...).
bool isSystemTableName(const std::string& name);

} // namespace jet::writer
