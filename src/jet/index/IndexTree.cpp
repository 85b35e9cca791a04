#include "jet/index/IndexTree.h"

#include "jet/index/IndexPages.h"
#include "jet/base/LittleEndian.h"
#include "jet/storage/PageTransaction.h"
#include "jet/storage/Pager.h"
#include "jet/storage/TransactionSource.h"
#include "jet/format/UsageMapWriter.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <cstring>

namespace jet::writer::numindex {
namespace {

constexpr std::uint8_t kNodePage = 0x03, kLeafPage = 0x04;
// The first byte of a key: its first column's flag (a value or null,
// ascending or descending).
bool keyFlag(std::uint8_t b) { return b == 0x7F || b == 0x00 || b == 0x80 || b == 0xFF; }
constexpr std::size_t kPointerSize = 4, kChildSize = 4;

IndexPageLayout geometry(const WriteFormat& f) { return indexPageLayout(f.format()); }

// The page's body as the format lays it out; false when it does not fit.
bool encodeBody(std::uint8_t* page, const WriteFormat& f, const std::vector<Entry>& entries, std::size_t prefix)
{
    const IndexPageLayout g = geometry(f);
    std::vector<std::uint8_t> body;
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        body.insert(body.end(), entries[i].begin() + long(i == 0 ? 0 : prefix), entries[i].end());
        ends.push_back(body.size());
    }
    if (g.entries + body.size() > f.pageSize || body.size() >= (g.entries - g.bitmap) * 8)
        return false;
    std::memset(page + g.bitmap, 0, f.pageSize - g.bitmap);
    for (std::size_t e : ends)
        page[g.bitmap + e / 8] |= std::uint8_t(1 << (e % 8));
    if (!body.empty())
        std::memcpy(page + g.entries, body.data(), body.size());
    page[g.prefix] = std::uint8_t(prefix);
    bytes::put16(page + 2, std::uint32_t(f.pageSize - g.entries - body.size()));
    return true;
}

std::size_t commonPrefix(const Entry& a, const Entry& b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// The prefix a page of these entries shares: never more than the first key
// (entries of intermediate pages end in a child's page number besides the
// row pointer), and at most what its one byte can count.
std::size_t sharedPrefix(const Entry& first, const Entry& last, bool leaf)
{
    const std::size_t key = first.size() - kPointerSize - (leaf ? 0 : kChildSize);
    return std::min({commonPrefix(first, last), key, std::size_t(255)});
}

// The tree as the reader's index walk decodes it, with what a writer needs
// on top: every page must encode again to its own bytes (so that laying the
// tree out again changes nothing it did not mean to), keys must start with a
// column flag and ascend, the leaves must be linked in order and the index's
// map of pages must list every page.
class TreeReader {
public:
    TreeReader(PageTransaction& tx, const WriteFormat& f, const TableDef& t, const RealIndex& ix)
        : tx_(tx), f_(f), t_(t), ix_(ix)
    {
    }

    void read()
    {
        if (ix_.firstPage == 0 || ix_.firstPage >= tx_.pageCount())
            refuse(t_, "points outside the file");
        Pager pager(std::make_unique<TransactionSource>(tx_, t_.name, true));
        pager.setPageSize(f_.pageSize);
        const IndexWalk walk = walkIndex(pager, f_.format(), t_, ix_, true);
        if (!walk.faults.empty())
            refuse(t_, "has a damaged tree (" + walk.faults.front() + ")");
        std::vector<const IndexPageRead*> leafPages;
        for (const IndexPageRead& page : walk.pagesMet) {
            check(page);
            if (page.leaf) {
                for (const Entry& e : page.entries) {
                    if (!entries.empty() && !(entries.back() < e))
                        refuse(t_, "has entries out of order");
                    entries.push_back(e);
                }
                leaves.push_back(page.number);
                leafPages.push_back(&page);
            } else {
                nodes.push_back(page.number);
            }
        }
        for (std::size_t i = 0; i < leafPages.size(); ++i)
            if (leafPages[i]->prev != (i == 0 ? 0 : leaves[i - 1]) ||
                leafPages[i]->next != (i + 1 == leaves.size() ? 0 : leaves[i + 1]))
                refuse(t_, "has leaf pages that are not linked in order");
        UsageMap owned(tx_, f_, ix_.usageMap);
        for (const IndexPageRead& page : walk.pagesMet)
            if (!owned.contains(page.number))
                refuse(t_, "has a page that its map of pages does not list");
    }

    std::vector<std::uint32_t> leaves, nodes; // in the order met
    std::vector<Entry> entries;

private:
    void check(const IndexPageRead& page)
    {
        if (page.leaf ? page.tail != 0 || (page.entries.empty() && page.number != ix_.firstPage)
                      : page.entries.empty() && page.tail == 0)
            refuse(t_, "has a layout this engine does not know (page " + std::to_string(page.number) + ")");
        for (const Entry& e : page.entries)
            if (!keyFlag(e[0]))
                refuse(t_, "has a layout this engine does not know (page " + std::to_string(page.number) + ")");
        // The decoding is right only if it gives the page back byte for byte
        // (past the last entry a page may hold stale bytes).
        const IndexPageLayout g = geometry(f_);
        const std::uint8_t* p = tx_.read(page.number);
        std::vector<std::uint8_t> again(p, p + f_.pageSize);
        if (page.prefix > 255 || !encodeBody(again.data(), f_, page.entries, page.prefix) ||
            !std::equal(again.begin() + long(g.prefix), again.begin() + long(g.entries + page.used),
                        p + g.prefix))
            refuse(t_, "has a layout this engine does not know (page " + std::to_string(page.number) + ")");
    }

    PageTransaction& tx_;
    const WriteFormat& f_;
    const TableDef& t_;
    const RealIndex& ix_;
};

std::vector<std::vector<Entry>> pack(const std::vector<Entry>& entries, const WriteFormat& f, bool leaf)
{
    const IndexPageLayout g = geometry(f);
    const std::size_t room = std::min<std::size_t>(f.pageSize - g.entries, (g.entries - g.bitmap) * 8 - 1);
    std::vector<std::vector<Entry>> pages(1);
    std::size_t sum = 0;
    for (const auto& e : entries) {
        auto& cur = pages.back();
        if (!cur.empty()) {
            const std::size_t prefix = sharedPrefix(cur.front(), e, leaf);
            if (sum + e.size() - cur.size() * prefix <= room) {
                cur.push_back(e);
                sum += e.size();
                continue;
            }
            pages.emplace_back();
            sum = 0;
        }
        pages.back().push_back(e);
        sum += e.size();
    }
    return pages;
}

class TreeWriter {
public:
    TreeWriter(PageTransaction& tx, const WriteFormat& f, const TableDef& t, const RealIndex& ix,
               std::vector<std::uint32_t> pool)
        : tx_(tx), f_(f), t_(t), ix_(ix), pool_(std::move(pool))
    {
    }

    void write(const std::vector<Entry>& entries)
    {
        // Leaves, then each level of intermediate pages, until one page is left: the root.
        std::vector<std::vector<Entry>> groups = pack(entries, f_, true);
        bool leaf = true;
        while (true) {
            const bool root = groups.size() == 1;
            std::vector<std::uint32_t> numbers;
            for (std::size_t i = 0; i < groups.size(); ++i)
                numbers.push_back(root ? ix_.firstPage : take());
            std::vector<Entry> up;
            for (std::size_t i = 0; i < groups.size(); ++i) {
                std::vector<Entry> own = groups[i];
                std::uint32_t tail = 0;
                if (!leaf && i + 1 == groups.size()) {
                    // The right edge: the last child is the tail page and has no entry.
                    const Entry& e = own.back();
                    const std::uint8_t* c = e.data() + e.size() - kChildSize;
                    tail = std::uint32_t(c[0]) << 24 | std::uint32_t(c[1]) << 16 | std::uint32_t(c[2]) << 8 | c[3];
                    own.pop_back();
                }
                put(numbers[i], leaf, own, i == 0 ? 0 : numbers[i - 1], i + 1 == groups.size() ? 0 : numbers[i + 1],
                    tail);
                if (!root) {
                    Entry e = groups[i].back();
                    if (!leaf)
                        e.resize(e.size() - kChildSize); // the last leaf entry below
                    for (int s = 24; s >= 0; s -= 8)
                        e.push_back(std::uint8_t(numbers[i] >> s));
                    up.push_back(std::move(e));
                }
            }
            if (root)
                break;
            groups = pack(up, f_, false);
            // A right-edge page of a single child would have no entry at all.
            if (groups.size() > 1 && groups.back().size() == 1) {
                groups.back().insert(groups.back().begin(), groups[groups.size() - 2].back());
                groups[groups.size() - 2].pop_back();
            }
            leaf = false;
        }
        for (std::size_t i = next_; i < pool_.size(); ++i)
            release(pool_[i]);
    }

private:
    std::uint32_t take()
    {
        if (next_ < pool_.size())
            return pool_[next_++];
        const std::uint32_t page = allocatePage(tx_, f_);
        UsageMap(tx_, f_, ix_.usageMap).add(page);
        return page;
    }

    // A page the tree no longer needs goes back to the file's free pages.
    void release(std::uint32_t page)
    {
        UsageMap(tx_, f_, ix_.usageMap).remove(page);
        releasePage(tx_, f_, page);
    }

    void put(std::uint32_t number, bool leaf, const std::vector<Entry>& own, std::uint32_t prev, std::uint32_t next,
             std::uint32_t tail)
    {
        const IndexPageLayout g = geometry(f_);
        const std::uint8_t* old = tx_.read(number);
        std::vector<std::uint8_t> page(old, old + f_.pageSize);
        if (old[0] != kLeafPage && old[0] != kNodePage)
            std::fill(page.begin(), page.end(), 0); // a fresh page
        page[0] = leaf ? kLeafPage : kNodePage;
        page[1] = 0x01;
        bytes::put32(page.data() + 4, t_.page);
        bytes::put32(page.data() + g.prev, prev);
        bytes::put32(page.data() + g.next, next);
        bytes::put32(page.data() + g.tail, tail);
        const std::size_t prefix = own.empty() ? 0 : sharedPrefix(own.front(), own.back(), leaf);
        if (!encodeBody(page.data(), f_, own, prefix))
            refuse(t_, "does not fit its pages"); // pack() leaves room, so this is a fault of ours
        if (!std::equal(page.begin(), page.end(), old))
            std::memcpy(tx_.modify(number), page.data(), f_.pageSize);
    }

    PageTransaction& tx_;
    const WriteFormat& f_;
    const TableDef& t_;
    const RealIndex& ix_;
    std::vector<std::uint32_t> pool_;
    std::size_t next_ = 0;
};

} // namespace

void refuse(const TableDef& t, const std::string& why)
{
    throw Error::forUser("an index of table " + t.name + " " + why + "; nothing was written");
}

std::size_t keyLength(const Entry& e) { return e.size() - kPointerSize; }

TreeShape readTree(PageTransaction& tx, const WriteFormat& f, const TableDef& t, const RealIndex& ix)
{
    TreeReader reader(tx, f, t, ix);
    reader.read();
    return TreeShape{std::move(reader.entries), std::move(reader.leaves), std::move(reader.nodes)};
}

void writeTree(PageTransaction& tx, const WriteFormat& f, const TableDef& t, const RealIndex& ix,
               std::vector<std::uint32_t> pages, const std::vector<Entry>& entries)
{
    TreeWriter(tx, f, t, ix, std::move(pages)).write(entries);
}

} // namespace jet::writer::numindex
