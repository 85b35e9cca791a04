/*
 * Reads a table's usage map of data pages, loads each page it names, and requires each to be a
 * data page whose owner is this table's definition page. The first page that fails gives an
 * inconsistent verdict whose detail says what that page is instead. A map that cannot be read is
 * reported the same way rather than thrown.
 */
#include "jet/read/MapVerifier.h"

#include <cstring>
#include <string>

#include "jet/format/DataPage.h"
#include "jet/format/UsageMap.h"

namespace jet {

namespace {

// Describes the wrong page: another kind by its kind byte, a page with "LVAL" in the owner field,
// or another table's data page.
std::string pageKind(ByteSpan page)
{
    if (page[0] != kPageData)
        return "a page of kind " + std::to_string(page[0]);
    if (std::memcmp(page.data() + kDataPageOwnerOffset, "LVAL", 4) == 0)
        return "a long-value page";
    return "a data page of the table defined on page " + std::to_string(pageOwner(page.data()));
}

} // namespace

MapVerdict verifyDataPageMap(Database& db, const TableDef& table)
{
    MapVerdict v;
    v.table = table.name;
    std::vector<std::uint32_t> pages;
    try {
        // readUsageMap's Error is turned into a verdict so that verifyDataPageMaps can go on to
        // the next table.
        pages = readUsageMap(db.pager(), db.format(), table.usageMap);
    } catch (const Error& e) {
        v.consistent = false;
        v.detail = std::string("the map of data pages cannot be read: ") + e.what();
        return v;
    }
    // Checking stops at the first page that fails; the count in the detail is reached only when
    // every page passes.
    for (std::uint32_t number : pages) {
        PageRef page = db.pager().page(number);
        if ((*page)[0] == kPageData && pageOwner(page->data()) == table.page)
            continue;
        v.consistent = false;
        v.detail = "the map of data pages names page " + std::to_string(number) + ", which is " + pageKind(*page);
        return v;
    }
    v.detail = std::to_string(pages.size()) + " pages";
    return v;
}

std::vector<MapVerdict> verifyDataPageMaps(Database& db)
{
    std::vector<MapVerdict> out;
    for (const auto& entry : db.catalog()) {
        if (!entry.isTable())
            continue;
        // System tables are included, in catalogue order, and each definition is read again
        // through tableDefAt.
        const TableDef def = db.tableDefAt(entry.tableDefPage(), entry.name);
        out.push_back(verifyDataPageMap(db, def));
    }
    return out;
}

} // namespace jet
