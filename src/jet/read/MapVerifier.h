#pragma once
// Checks a table's map of data pages against the pages it names: each must lie
// inside the file and be a data page that this table owns. A reader walking the
// table follows that map, so a page of another table or a long-value page
// named there is a page other readers take for rows (and fail on).

#include <string>
#include <vector>

#include "jet/read/Database.h"

namespace jet {

struct MapVerdict {
    bool consistent = true;
    std::string table;
    std::string detail; // consistent: the count of pages; otherwise the first fault
};

// The table's map of data pages.
MapVerdict verifyDataPageMap(Database& db, const TableDef& table);
// Every table's, the system tables among them, in catalogue order.
std::vector<MapVerdict> verifyDataPageMaps(Database& db);

} // namespace jet
