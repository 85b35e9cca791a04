#pragma once
// Keeps an index exact at any size of its B-tree (IndexTree.h): one or
// several columns, ascending or descending, of every type whose keys
// IndexKey.h makes (texts in the General sort order among them; not memos).
// A leaf entry is the key and the row's page (3 bytes, big-endian) and row
// number.
//
// A transaction reads and checks each tree it changes once, edits its list
// of entries in memory, and lays the tree out afresh over its own pages
// before commit: the root stays where the table definition points. Anything
// unexpected is refused, and the transaction with it.

#include "jet/index/IndexTree.h"
#include "jet/format/RowImage.h"
#include "jet/format/TableDef.h"
#include "jet/format/WriteFormat.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace jet::writer {
class PageTransaction;
}

namespace jet::writer::numindex {

// Whether this index is of a kind kept here.
bool covers(const TableDef& table, const RealIndex& index, const WriteFormat& f);

// The row's leaf entry; nullopt when the index leaves the row out (a null key
// in an index that ignores nulls). Throws an Error for the user for a null key
// in an index that requires one.
std::optional<Entry> entryFor(const TableDef& table, const RealIndex& index, const std::vector<Cell>& cells,
                              RowId row, const WriteFormat& f);

// The indexes one transaction changes. Each tree is read and checked the
// first time the transaction changes it; the changes gather in memory, and
// write() lays every changed tree out on its pages once, before commit.
class IndexKeeper {
public:
    // Takes gone out of the index and puts added in (either may be absent).
    // Throws an Error for the user when the tree is not understood, gone is
    // missing or added would break a unique index.
    void change(PageTransaction& tx, const WriteFormat& f, const TableDef& table, const RealIndex& index,
                const std::optional<Entry>& gone, const std::optional<Entry>& added);
    void write(PageTransaction& tx, const WriteFormat& f);

    // The rows whose entries hold exactly this key (an entry without its row
    // pointer), as the index stands in this transaction, changes included.
    // The tree is read and checked once, as change() does; a tree only
    // looked into is not written again.
    std::vector<RowId> rowsWithKey(PageTransaction& tx, const WriteFormat& f, const TableDef& table,
                                   const RealIndex& index, const std::vector<std::uint8_t>& key);

private:
    struct Tree {
        TableDef table;
        RealIndex index;
        std::vector<Entry> entries;
        std::vector<std::uint32_t> pages; // its pages but the root, leaves first
        bool changed = false;
    };
    Tree& tree(PageTransaction& tx, const WriteFormat& f, const TableDef& table, const RealIndex& index);
    std::map<std::pair<std::uint32_t, std::uint32_t>, Tree> trees_; // by definition and root page
};

// Every leaf entry in order, after the same checks as change() (for tests
// and tools that verify a file).
std::vector<Entry> entries(PageTransaction& tx, const WriteFormat& f, const TableDef& table,
                           const RealIndex& index);

} // namespace jet::writer::numindex
