#pragma once
// A reading of an index's B-tree, for checking it: from the root down, and
// along the links between its leaves.
//
// Index pages are leaves (0x04) and intermediate pages (0x03). A page's
// entries follow a bitmap with a bit set where each one ends; entries after
// the first leave out the bytes they share with the page's first entry,
// whose count the header gives. A leaf entry is a key and a row pointer; an
// intermediate entry is the last leaf entry below one child and the child's
// page number (4 bytes, big-endian). Leaves are linked both ways; the tail
// page of an intermediate page is its rightmost child, named by no entry.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "jet/format/Format.h"
#include "jet/storage/Pager.h"
#include "jet/format/TableDef.h"

namespace jet {

// Where the parts of an index page lie: the links to the previous and next
// page and the tail page, the length of the shared prefix, the bitmap of
// entry ends, and the entries.
struct IndexPageLayout {
    std::size_t prev, next, tail, prefix, bitmap, entries;
};
IndexPageLayout indexPageLayout(const Format& f);

// One page of the tree as read, for a writer that lays the tree out again.
struct IndexPageRead {
    std::uint32_t number = 0;
    bool leaf = false;
    std::uint32_t prev = 0, next = 0, tail = 0; // the links in its header
    std::size_t prefix = 0;  // bytes its entries share with the first
    std::size_t used = 0;    // bytes of entries after the bitmap
    std::vector<std::vector<std::uint8_t>> entries; // whole, the shared bytes put back
};

struct IndexWalk {
    std::vector<std::vector<std::uint8_t>> fromRoot;  // the leaf entries met from the root down
    std::vector<std::vector<std::uint8_t>> fromLeaves; // the leaf entries along the leaf links
    std::vector<std::string> faults; // what does not hold together, in the order found
    std::size_t pages = 0;
    std::size_t depth = 0; // levels; 1: the root is a leaf
    std::vector<IndexPageRead> pagesMet; // with keepPages: every page met from the root down, in order
};

// Reads the tree of an index of table; never throws for what the pages hold.
IndexWalk walkIndex(Pager& pager, const Format& format, const TableDef& table, const RealIndex& index,
                    bool keepPages = false);

} // namespace jet
