/*
 * Checks the on-disk trees of single-column, ascending Long or Integer indexes against the rows of
 * one table, reading the raw file bytes. For each such index it builds the entries the rows call
 * for and sorts them. A Walker then descends from the index's first page, collecting leaf entries
 * in tree order, and follows the next links from the first leaf it met. Both collections must be
 * strictly ascending and equal to each other and to the expected list. Each problem becomes a text
 * fault, and the report keeps the most pages and the deepest tree seen. walk must run before
 * chain, which starts from the leaves walk recorded.
 */
#include "IndexCheck.h"

#include "WriteFixture.h"
#include "jet/read/Database.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace wfix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte offsets inside an index page: the previous and next leaf links, the tail page, the
// shared-prefix length, the entry bitmap and the entry area; checkNumericIndexes picks one set per
// page size.
struct Layout {
    std::size_t pageSize, prev, next, tail, prefix, mask, entries;
};

// Little-endian is used for page header fields; be32 reads the big-endian child page number that
// ends an intermediate entry.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

class Walker {
public:
    Walker(const Bytes& file, Layout l, std::uint32_t tdef, std::size_t width, std::vector<std::string>& faults)
        : file_(file), l_(l), tdef_(tdef), width_(width), faults_(faults)
    {
    }

    // The entries on one page, the shared prefix put back; empty on a fault.
    std::optional<std::vector<Bytes>> page(std::uint32_t n, bool& leaf)
    {
        // Remembering pages in seen_ makes a cycle in the tree a fault instead of endless
        // recursion.
        if (std::size_t(n + 1) * l_.pageSize > file_.size() || !seen_.insert(n).second)
            return fault("page " + std::to_string(n) + " is outside the file or met twice");
        const std::uint8_t* p = file_.data() + std::size_t(n) * l_.pageSize;
        // Type byte 3 is an intermediate page and 4 a leaf; bytes 4 to 7 must name this table's
        // definition page.
        if ((p[0] != 3 && p[0] != 4) || le32(p + 4) != tdef_)
            return fault("page " + std::to_string(n) + " is not an index page of the table");
        leaf = p[0] == 4;
        std::vector<Bytes> out;
        std::size_t start = 0;
        // Each set bit marks where an entry ends, counted from the entry area; set bits at 10 and
        // 25 give entries covering bytes 0 to 9 and 10 to 24.
        for (std::size_t bit = 0; bit < (l_.entries - l_.mask) * 8; ++bit) {
            if (!(p[l_.mask + bit / 8] >> (bit % 8) & 1))
                continue;
            Bytes e;
            // Every entry after a page's first takes its first p[prefix] bytes from that first
            // entry.
            if (!out.empty())
                e.assign(out[0].begin(), out[0].begin() + p[l_.prefix]);
            e.insert(e.end(), p + l_.entries + start, p + l_.entries + bit);
            // A null key is one flag byte, otherwise the flag plus width; then a 4-byte row
            // pointer, plus a 4-byte child page off a leaf. A non-null Long gives 9 bytes on a
            // leaf and 13 above.
            const std::size_t want = (e.at(0) == 0 ? 1 : 1 + width_) + 4 + (leaf ? 0 : 4);
            if (e.size() != want)
                return fault("page " + std::to_string(n) + " has an entry of " + std::to_string(e.size()) + " bytes");
            out.push_back(e);
            start = bit;
        }
        // Bytes 2 and 3 must state the room left after the last entry.
        if (std::size_t(p[2] | p[3] << 8) != l_.pageSize - l_.entries - start)
            return fault("page " + std::to_string(n) + " states a wrong free space");
        return out;
    }

    // Walks from the root; returns the last leaf entry below n.
    Bytes walk(std::uint32_t n, std::size_t depth)
    {
        // Depth is recorded before the limit check, so a tree cut off at 12 levels still reports
        // its depth.
        depth_ = std::max(depth_, depth);
        bool leaf = false;
        auto entries = page(n, leaf);
        if (!entries || depth > 12)
            return {};
        const std::uint8_t* p = file_.data() + std::size_t(n) * l_.pageSize;
        if (leaf) {
            leaves_.push_back(n);
            for (auto& e : *entries)
                fromTree.push_back(e);
            return entries->empty() ? Bytes{} : entries->back();
        }
        Bytes last;
        for (const auto& e : *entries) {
            // An intermediate entry must equal the last leaf entry under its child, followed by
            // the child's 4-byte page number.
            last = walk(be32(e.data() + e.size() - 4), depth + 1);
            if (!std::equal(last.begin(), last.end(), e.begin()) || last.size() + 4 != e.size())
                fault("an intermediate entry on page " + std::to_string(n) + " is not the last entry below it");
        }
        // A nonzero tail link is a further subtree after the entries; its last leaf entry becomes
        // this page's result.
        if (le32(p + l_.tail))
            last = walk(le32(p + l_.tail), depth + 1);
        return last;
    }

    // The leaves from the first one along their next links.
    void chain()
    {
        if (leaves_.empty())
            return;
        std::uint32_t prev = 0;
        std::set<std::uint32_t> met;
        for (std::uint32_t n = leaves_.front(); n != 0;) {
            if (!met.insert(n).second || std::size_t(n + 1) * l_.pageSize > file_.size()) {
                fault("the leaf chain loops or leaves the file");
                return;
            }
            const std::uint8_t* p = file_.data() + std::size_t(n) * l_.pageSize;
            if (le32(p + l_.prev) != prev)
                fault("leaf " + std::to_string(n) + " names the wrong previous leaf");
            // Leaves met during walk are forgotten so page() accepts them again; leaves only the
            // chain reaches stay in seen_ and count toward pages().
            seen_.erase(n);
            bool leaf = false;
            auto entries = page(n, leaf);
            if (!entries || !leaf)
                return;
            fromChain.insert(fromChain.end(), entries->begin(), entries->end());
            prev = n;
            n = le32(p + l_.next);
        }
    }

    std::nullopt_t fault(const std::string& what)
    {
        faults_.push_back(what);
        return std::nullopt;
    }

    std::vector<Bytes> fromTree, fromChain;
    std::size_t pages() const { return seen_.size(); }
    // Counts levels, so a tree that is only a root leaf has depth 1.
    std::size_t depth() const { return depth_ + 1; }

private:
    const Bytes& file_;
    Layout l_;
    std::uint32_t tdef_;
    std::size_t width_;
    std::vector<std::string>& faults_;
    std::set<std::uint32_t> seen_;
    std::vector<std::uint32_t> leaves_;
    std::size_t depth_ = 0;
};

// The key of a number as the index sorts it: flag, big-endian, sign bit flipped.
Bytes keyOf(std::optional<std::int64_t> v, std::size_t width)
{
    // A null sorts first as the lone byte 0x00, below the 0x7F flag of every number.
    if (!v)
        return {0x00};
    Bytes k{0x7F};
    for (std::size_t i = width; i-- > 0;)
        k.push_back(std::uint8_t(std::uint64_t(*v) >> (8 * i)));
    // Flipping the top bit puts negatives before positives: -1 gives 7F 7F FF FF FF and 1 gives 7F
    // 80 00 00 01 for a Long.
    k[1] ^= 0x80;
    return k;
}

} // namespace

IndexReport checkNumericIndexes(const std::string& path, const std::string& tableName)
{
    IndexReport report;
    auto db = jet::Database::open(path);
    const jet::TableDef def = db.tableDef(tableName);
    // Any page size other than 4096 gets the 2048-byte layout.
    const bool jet4 = db.format().pageSize == 4096;
    const Layout l = jet4 ? Layout{4096, 12, 16, 20, 24, 27, 0x1E0} : Layout{2048, 8, 12, 16, 20, 22, 0xF8};
    const Bytes file = fileBytes(path);
    for (const auto& ix : def.realIndexes) {
        if (ix.columns.size() != 1 || !ix.columns[0].ascending)
            continue;
        std::size_t at = def.columns.size();
        for (std::size_t i = 0; i < def.columns.size(); ++i)
            if (def.columns[i].number == ix.columns[0].column)
                at = i;
        if (at == def.columns.size())
            continue;
        const auto type = def.columns[at].type;
        const std::size_t width = type == jet::ColumnType::Long ? 4 : type == jet::ColumnType::Integer ? 2 : 0;
        if (width == 0)
            continue;
        ++report.indexes;
        const std::string name = "index on " + def.columns[at].name + ": ";
        std::vector<std::string> faults;

        // What the rows say the entries must be.
        std::vector<Bytes> expected;
        db.forEachRow(def, [&](jet::RowId id, const std::vector<jet::Value>& values) {
            std::optional<std::int64_t> v;
            if (auto* x = std::get_if<std::int32_t>(&values[at]))
                v = *x;
            if (auto* x = std::get_if<std::int16_t>(&values[at]))
                v = *x;
            // When flag bit 0x02 is set, rows whose value is null get no entry.
            if (!v && (ix.flags & 0x02))
                return;
            Bytes e = keyOf(v, width);
            // The row pointer is the page number as three big-endian bytes, then the row byte.
            e.insert(e.end(), {std::uint8_t(id.page >> 16), std::uint8_t(id.page >> 8), std::uint8_t(id.page),
                               std::uint8_t(id.row)});
            expected.push_back(e);
        });
        // Bytewise sorting gives the order the leaves must hold them in, so the vectors can be
        // compared directly.
        std::sort(expected.begin(), expected.end());

        Walker w(file, l, def.page, width, faults);
        w.walk(ix.firstPage, 0);
        w.chain();
        if (!std::is_sorted(w.fromTree.begin(), w.fromTree.end()) ||
            std::adjacent_find(w.fromTree.begin(), w.fromTree.end()) != w.fromTree.end())
            faults.push_back("entries are not strictly ascending");
        if (w.fromTree != w.fromChain)
            faults.push_back("the leaf chain holds other entries than the tree");
        if (w.fromTree != expected)
            faults.push_back("holds " + std::to_string(w.fromTree.size()) + " entries, not the " +
                             std::to_string(expected.size()) + " the rows call for");
        for (const auto& f : faults)
            report.faults.push_back(name + f);
        report.maxPages = std::max(report.maxPages, w.pages());
        report.maxDepth = std::max(report.maxDepth, w.depth());
    }
    return report;
}

} // namespace wfix
