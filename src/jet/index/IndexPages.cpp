/*
 * Reads an index's B-tree to check it, gathering entries and faults into an IndexWalk instead of
 * throwing. walkIndex has a Walker descend from the root: each page's entries are cut out at the
 * bitmap's set bits, later entries get the shared prefix of the first put back, and every child
 * named by an intermediate entry is walked, then the tail page. The leaves are recorded in the
 * order reached. Then the Walker follows the next links from the first of those leaves and
 * compares that chain with the tree, so the descent must come first.
 */
#include "jet/index/IndexPages.h"

#include <algorithm>
#include <optional>
#include <set>

#include "jet/base/Error.h"

namespace jet {

// Offsets in the order prev, next, tail, prefix, bitmap, entries. Wide pages hold a two-byte
// prefix length and start entries at 0x1E0; Jet 3 pages a one-byte length and entries at 0xF8.
IndexPageLayout indexPageLayout(const Format& f)
{
    if (f.wide)
        return {12, 16, 20, 24, 27, 0x1E0};
    return {8, 12, 16, 20, 22, 0xF8};
}

namespace {

std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
// Child page numbers at the end of intermediate entries are big-endian; header fields use le32.
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

using Entry = std::vector<std::uint8_t>;

class Walker {
public:
    Walker(Pager& pager, const Format& f, const TableDef& table, IndexWalk& out, bool keepPages)
        : pager_(pager), f_(f), l_(indexPageLayout(f)), table_(table), out_(out), keepPages_(keepPages)
    {
    }

    struct Page {
        PageRef data;
        bool leaf = false;
        std::size_t prefix = 0;
        // Bytes from the start of the entries to the end of the last one.
        std::size_t used = 0;
        std::vector<Entry> entries;
    };

    std::optional<Page> read(std::uint32_t n)
    {
        if (!pager_.contains(n)) {
            fault("page " + std::to_string(n) + " lies past the end of the file");
            return std::nullopt;
        }
        Page page;
        try {
            page.data = pager_.page(n);
        } catch (const Error& e) {
            fault("page " + std::to_string(n) + ": " + e.reason());
            return std::nullopt;
        }
        const std::uint8_t* p = page.data->data();
        // Byte 0 must be 3 or 4, and the field at offset 4 must name the table's page.
        if ((p[0] != 0x03 && p[0] != 0x04) || le32(p + 4) != table_.page) {
            fault("page " + std::to_string(n) + " is not an index page of the table");
            return std::nullopt;
        }
        page.leaf = p[0] == 0x04;
        // Jet 3 keeps the shared length in one byte, Jet 4 in two.
        const std::size_t prefix = f_.wide ? std::size_t(p[l_.prefix] | p[l_.prefix + 1] << 8) : p[l_.prefix];
        page.prefix = prefix;
        const std::size_t room = f_.pageSize - l_.entries;
        std::size_t start = 0;
        // A set bit at position bit ends an entry at entries+bit, and the next entry starts there:
        // bits 10 and 25 give bytes 0–9 and 10–24. Scanning stops past room so no entry runs off
        // the page.
        for (std::size_t bit = 0; bit < (l_.entries - l_.bitmap) * 8 && bit <= room; ++bit) {
            if (!(p[l_.bitmap + bit / 8] >> (bit % 8) & 1))
                continue;
            Entry e;
            if (!page.entries.empty()) {
                if (prefix > page.entries[0].size()) {
                    fault("page " + std::to_string(n) + " shares more bytes than its first entry has");
                    return std::nullopt;
                }
                e.assign(page.entries[0].begin(), page.entries[0].begin() + prefix);
            }
            e.insert(e.end(), p + l_.entries + start, p + l_.entries + bit);
            // A leaf entry holds a 4-byte row pointer after its key and an intermediate one a
            // 4-byte child number as well, so shorter entries cannot hold a key byte.
            if (e.size() < (page.leaf ? 5u : 9u)) {
                fault("page " + std::to_string(n) + " has an entry of " + std::to_string(e.size()) + " bytes");
                return std::nullopt;
            }
            page.entries.push_back(std::move(e));
            start = bit;
        }
        // The free-space count in bytes 2–3 must equal what is left after the last entry; a
        // mismatch is recorded but the page is still returned.
        if (std::size_t(p[2] | p[3] << 8) != room - start)
            fault("page " + std::to_string(n) + " states " + std::to_string(p[2] | p[3] << 8) +
                  " bytes free, not " + std::to_string(room - start));
        page.used = start;
        return page;
    }

    // Walks the subtree at page n; gives its last leaf entry.
    Entry walk(std::uint32_t n, std::size_t depth)
    {
        out_.depth = std::max(out_.depth, depth + 1);
        // met_ spans the whole walk, so a page reached a second time, by a loop or by two parents,
        // stops that branch; more than 17 levels stop it too.
        if (depth > 16 || !met_.insert(n).second) {
            fault("the tree meets page " + std::to_string(n) + " twice or is too deep");
            return {};
        }
        auto page = read(n);
        if (!page)
            return {};
        ++out_.pages;
        const std::uint8_t* p = page->data->data();
        if (keepPages_)
            out_.pagesMet.push_back(IndexPageRead{n, page->leaf, le32(p + l_.prev), le32(p + l_.next),
                                                  le32(p + l_.tail), page->prefix, page->used, page->entries});
        if (page->leaf) {
            leaves_.push_back(n);
            out_.fromRoot.insert(out_.fromRoot.end(), page->entries.begin(), page->entries.end());
            return page->entries.empty() ? Entry{} : page->entries.back();
        }
        Entry last;
        for (const auto& e : page->entries) {
            // The child's page number is the entry's last 4 bytes; the rest must equal the child's
            // last leaf entry byte for byte.
            last = walk(be32(e.data() + e.size() - 4), depth + 1);
            if (last.size() + 4 != e.size() || !std::equal(last.begin(), last.end(), e.begin()))
                fault("an entry of intermediate page " + std::to_string(n) +
                      " is not the last leaf entry below its child");
        }
        // A tail of 0 means none. The tail is walked after the entries and holds the rightmost
        // leaves, so its last entry is the subtree's result.
        if (const std::uint32_t tail = le32(p + l_.tail))
            last = walk(tail, depth + 1);
        return last;
    }

    void chain()
    {
        if (leaves_.empty())
            return;
        // A set of its own, because met_ already holds every leaf from the descent.
        std::set<std::uint32_t> met;
        std::uint32_t prev = 0;
        for (std::uint32_t n = leaves_.front(); n != 0;) {
            if (!met.insert(n).second) {
                fault("the leaf links loop at page " + std::to_string(n));
                return;
            }
            auto page = read(n);
            if (!page)
                return;
            if (!page->leaf) {
                fault("the leaf links lead to intermediate page " + std::to_string(n));
                return;
            }
            const std::uint8_t* p = page->data->data();
            if (le32(p + l_.prev) != prev)
                fault("leaf " + std::to_string(n) + " names " + std::to_string(le32(p + l_.prev)) +
                      " as the leaf before it, not " + std::to_string(prev));
            out_.fromLeaves.insert(out_.fromLeaves.end(), page->entries.begin(), page->entries.end());
            prev = n;
            n = le32(p + l_.next);
        }
        // The chain must end at the last leaf the descent reached.
        if (prev != leaves_.back())
            fault("the leaf links end at page " + std::to_string(prev) + ", the tree at " +
                  std::to_string(leaves_.back()));
    }

    void fault(std::string what) { out_.faults.push_back(std::move(what)); }

private:
    Pager& pager_;
    const Format& f_;
    IndexPageLayout l_;
    const TableDef& table_;
    IndexWalk& out_;
    bool keepPages_;
    std::set<std::uint32_t> met_;
    std::vector<std::uint32_t> leaves_;
};

} // namespace

IndexWalk walkIndex(Pager& pager, const Format& format, const TableDef& table, const RealIndex& index,
                    bool keepPages)
{
    IndexWalk out;
    Walker w(pager, format, table, out, keepPages);
    w.walk(index.firstPage, 0);
    w.chain();
    return out;
}

} // namespace jet
