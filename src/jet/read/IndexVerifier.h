#pragma once
// Checks the indexes of a database against its rows: each index's tree must
// hold together (IndexPages.h), its entries ascend, and they must be exactly
// the keys its rows give (IndexKey.h), one per row.

#include <string>
#include <vector>

#include "jet/read/Database.h"

namespace jet {

struct IndexVerdict {
    enum class State { Consistent, Inconsistent, NotChecked };
    State state = State::NotChecked;
    std::string table;
    std::string index;  // the names of the logical indexes on it, or "#n"
    std::string detail; // consistent: the count of entries; inconsistent: the first
                        // fault or difference; not checked: why
};

// Every index of every table, the system tables among them, in catalogue order.
std::vector<IndexVerdict> verifyIndexes(Database& db);
// Every index of one table.
std::vector<IndexVerdict> verifyIndexes(Database& db, const TableDef& table);

} // namespace jet
