#pragma once
// The B-tree of an index, page by page.
//
// Index pages are leaves (0x04) and intermediate pages (0x03). A page's
// entries follow a bitmap that marks where each one ends; entries after the
// first leave out the bytes they share with the page's common prefix, whose
// length the header gives. Leaves are linked to their neighbours; an
// intermediate entry repeats the last leaf entry below one child and adds
// the child's page number (4 bytes, big-endian), and on the tree's right
// edge the last child of a page is its tail page and has no entry.

#include "jet/format/TableDef.h"
#include "jet/format/WriteFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet::writer {
class PageTransaction;
}

namespace jet::writer::numindex {

using Entry = std::vector<std::uint8_t>; // a whole leaf entry: key, then the row's page and row

struct TreeShape {
    std::vector<Entry> entries;                // every leaf entry, in order
    std::vector<std::uint32_t> leaves, nodes;  // the pages, in the order met
};

// Reads the tree and proves it understood it: every page encodes again to
// its own bytes, entries ascend, leaves are linked in order, each
// intermediate entry names the last entry below it, and the index's map of
// pages lists every page. Throws an Error for the user otherwise.
TreeShape readTree(PageTransaction& tx, const WriteFormat& f, const TableDef& table, const RealIndex& index);

// Lays entries out as a fresh tree: the root on the index's first page,
// the others on `pages` in order, then on pages taken from the file; pages
// left over go back to the file. Pages whose bytes stay the same are not touched.
void writeTree(PageTransaction& tx, const WriteFormat& f, const TableDef& table, const RealIndex& index,
               std::vector<std::uint32_t> pages, const std::vector<Entry>& entries);

// The length of a leaf entry's key: all of it but the row pointer.
std::size_t keyLength(const Entry& e);

[[noreturn]] void refuse(const TableDef& table, const std::string& why);

} // namespace jet::writer::numindex
