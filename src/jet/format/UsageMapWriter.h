#pragma once
// A usage map: the set of pages a table (or one of its long-value columns)
// owns, or has free space on. It is a row on a data page: either inline (a
// start page and a bitmap) or by reference (pointers to bitmap pages).
// Page 1 row 0 is the database's map of free pages.

#include "jet/format/TableDef.h"
#include "jet/format/WriteFormat.h"

#include <cstdint>
#include <vector>

namespace jet::writer {

class PageTransaction;

class UsageMap {
public:
    UsageMap(PageTransaction& tx, const WriteFormat& f, RowId where);

    std::vector<std::uint32_t> pages() const;
    bool contains(std::uint32_t page) const;
    void add(std::uint32_t page);
    // Adds a page to a table's map of data pages (owner: its definition page)
    // or to a column's map of long-value pages (owner: 0), after checking
    // that the page is inside the file and is what the map must name: a data
    // page of that table, or a long-value page. Other readers walk these maps
    // and take each page for what the map says it is.
    void addOwned(std::uint32_t page, std::uint32_t owner);
    void remove(std::uint32_t page);

private:
    std::vector<std::uint8_t> load() const;
    std::vector<std::uint32_t> decode(const std::vector<std::uint8_t>& row) const;
    void save(const std::vector<std::uint8_t>& row);
    void setBit(std::vector<std::uint8_t>& row, std::uint32_t page, bool on);

    PageTransaction& tx_;
    WriteFormat f_;
    RowId where_;
};

// A page for new use: a freed page the database's free-page map lists, or
// else one appended to the file; either way it leaves the free-page map.
std::uint32_t allocatePage(PageTransaction& tx, const WriteFormat& f);
// Zeroes a page no longer used and lists it in the free-page map.
void releasePage(PageTransaction& tx, const WriteFormat& f, std::uint32_t page);

} // namespace jet::writer
