/*
 * Keeps index B-trees in step with row writes. keyProblem decides whether an index's keys can be
 * built. entryFor turns a row's cells into a leaf entry: the key bytes, then a 4-byte row pointer.
 * IndexKeeper caches each touched tree's sorted entry list for the transaction, keyed by
 * definition page and root page. change() edits that list by binary search, enforces uniqueness
 * and counts new keys in the definition. write() lays out every changed tree and empties the
 * cache, so trees touched after it are read again.
 */
#include "jet/write/IndexKeeper.h"
#include "jet/format/ExtendedDateTime.h"

#include "text/CodePage.h"
#include "jet/format/CellValue.h"
#include "jet/format/DecimalText.h"
#include "jet/index/IndexKey.h"
#include "jet/format/TextCodec.h"

#include "jet/base/LittleEndian.h"
#include "jet/storage/PageTransaction.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <cstring>

namespace jet::writer::numindex {
namespace {

// Index flag bits as tested below: unique, ignore nulls, required.
constexpr std::uint8_t kUnique = 0x01, kIgnoreNulls = 0x02, kRequired = 0x08;

// A linear search by stored column number, not by position; nullptr when no column has it.
const Column* columnNumbered(const TableDef& t, std::uint16_t number)
{
    for (const auto& c : t.columns)
        if (c.number == number)
            return &c;
    return nullptr;
}

// Why the keys of this index cannot be made, or empty. Memo keys would need
// the long values read; they are not kept.
std::string keyProblem(const TableDef& t, const RealIndex& ix, const WriteFormat& f)
{
    // These checks run before indexKeyProblem, so a missing column or a memo is reported first.
    if (ix.columns.empty())
        return "has no columns";
    for (const IndexColumn& k : ix.columns) {
        const Column* c = columnNumbered(t, k.column);
        if (!c)
            return "names a column the table does not have";
        if (c->type == ColumnType::Memo)
            return "has a memo column in its key";
    }
    return indexKeyProblem(f.format(), f.codePage, t, ix);
}

// A cell as the reader would give it.
Value valueOf(const TableDef& t, const Column& c, const Cell& cell, const WriteFormat& f)
{
    const auto type = static_cast<ColumnType>(c.type);
    // Yes/No has no null: present is the value itself, so it is tested before the null check.
    if (type == ColumnType::Boolean)
        return cell.present;
    if (!cell.present)
        return Null{};
    // Fixed types must have their exact size, so a short cell is refused rather than decoded. Text
    // and Binary keep 0 and are not size-checked.
    std::size_t size = 0; // the size the type must have; 0 for texts and binaries
    switch (type) {
    case ColumnType::Byte: size = 1; break;
    case ColumnType::Integer: size = 2; break;
    case ColumnType::Long:
    case ColumnType::Single: size = 4; break;
    case ColumnType::Currency:
    case ColumnType::Double:
    case ColumnType::DateTime:
    case ColumnType::BigInt: size = 8; break;
    case ColumnType::Guid: size = 16; break;
    case ColumnType::Numeric: size = 17; break;
    case ColumnType::ExtendedDateTime: size = kExtendedDateTimeSize; break;
    case ColumnType::Text:
    case ColumnType::Binary: break;
    default: refuse(t, "meets a column whose key it cannot make");
    }
    if (size != 0 && cell.bytes.size() != size)
        refuse(t, "meets a row whose key it cannot read");
    Value v;
    decodeInlineCell(f.format(), f.codePage, c, ByteSpan(cell.bytes), v);
    return v;
}

// Whether a unique index lets this key repeat: a null in an index on one
// column (null is no value). Keys of several columns are held unique
// whatever they hold, which refuses rather than risks a duplicate.
bool nullKey(const RealIndex& ix, const Entry& e)
{
    // A single-column key whose first byte is 0x00 or 0xFF counts as null.
    return ix.columns.size() == 1 && (e[0] == 0x00 || e[0] == 0xFF);
}

// The tree, checked also against the table's count of rows.
TreeShape countedTree(PageTransaction& tx, const WriteFormat& f, const TableDef& t, const RealIndex& ix)
{
    if (const std::string why = keyProblem(t, ix, f); !why.empty())
        refuse(t, why);
    TreeShape tree = readTree(tx, f, t, ix);
    // Only indexes that keep nulls must hold one entry per row. With kIgnoreNulls, rows with
    // all-null keys are left out, so the counts are not compared.
    if (!(ix.flags & kIgnoreNulls) && tree.entries.size() != t.rowCount)
        refuse(t, "holds " + std::to_string(tree.entries.size()) + " entries for " + std::to_string(t.rowCount) +
                      " rows (it disagrees with the table)");
    return tree;
}

} // namespace

bool covers(const TableDef& t, const RealIndex& ix, const WriteFormat& f)
{
    return keyProblem(t, ix, f).empty();
}

std::optional<Entry> entryFor(const TableDef& t, const RealIndex& ix, const std::vector<Cell>& cells,
                              RowId row, const WriteFormat& f)
{
    // Passing keyProblem means every key column exists, so columnNumbered below finds each one.
    if (const std::string why = keyProblem(t, ix, f); !why.empty())
        refuse(t, why);
    // Values in the order of the parsed definition's columns.
    std::vector<Value> values(t.columns.size());
    bool anyNull = false, allNull = true;
    for (const IndexColumn& k : ix.columns) {
        const std::uint16_t column = k.column;
        const Column* c = columnNumbered(t, column);
        // at is the column's position in t.columns and so its position in cells. A shorter cells
        // vector reads as the default, absent cell.
        const std::size_t at = std::size_t(c - t.columns.data());
        const Cell none;
        const Value v = valueOf(t, *c, at < cells.size() ? cells[at] : none, f);
        // Every slot with that column number gets the value; slots of columns outside the key stay
        // default.
        for (std::size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].number == column)
                values[i] = v;
        anyNull = anyNull || isNull(v);
        allNull = allNull && isNull(v);
        // A required index refuses a null in any key column, even when the other columns hold
        // values.
        if (isNull(v) && (ix.flags & kRequired))
            refuse(t, "requires a value in column " + c->name);
    }
    // An ignore-nulls index leaves the row out only when every key column is null; a partly null
    // key is still entered.
    if (allNull && (ix.flags & kIgnoreNulls))
        return std::nullopt;
    (void)anyNull;
    Entry e;
    try {
        e = indexKey(f.format(), f.codePage, t, ix, values);
    } catch (const Error& err) {
        // Errors from indexKey become a refusal for this table and keep their reason.
        refuse(t, err.reason());
    }
    // The row pointer follows the key: the page as 3 big-endian bytes, then the row number. Page
    // 0x012345, row 7 gives 01 23 45 07.
    e.push_back(std::uint8_t(row.page >> 16));
    e.push_back(std::uint8_t(row.page >> 8));
    e.push_back(std::uint8_t(row.page));
    e.push_back(std::uint8_t(row.row));
    return e;
}

IndexKeeper::Tree& IndexKeeper::tree(PageTransaction& tx, const WriteFormat& f, const TableDef& t,
                                      const RealIndex& ix)
{
    // The cache key is the definition page and root page, so each index is read from the file once
    // per transaction until write().
    auto found = trees_.find({t.page, ix.firstPage});
    if (found == trees_.end()) {
        TreeShape reader = countedTree(tx, f, t, ix);
        Tree tree{t, ix, std::move(reader.entries), {}};
        // Leaves in their order first, so that pages whose entries stay put
        // are left as they are.
        for (std::uint32_t p : reader.leaves)
            if (p != ix.firstPage)
                tree.pages.push_back(p);
        for (std::uint32_t p : reader.nodes)
            if (p != ix.firstPage)
                tree.pages.push_back(p);
        // The key count sits at rowCountOffset in the definition page, and change() writes it
        // there, so it must fit within the page.
        if (ix.rowCountOffset() + 4 > f.pageSize)
            refuse(t, "has a layout this engine does not know");
        found = trees_.emplace(std::make_pair(t.page, ix.firstPage), std::move(tree)).first;
    }
    return found->second;
}

void IndexKeeper::change(PageTransaction& tx, const WriteFormat& f, const TableDef& t, const RealIndex& ix,
                         const std::optional<Entry>& gone, const std::optional<Entry>& added)
{
    // Equal gone and added, both absent included, change nothing, and the tree is not even loaded.
    if (gone == added)
        return;
    Tree& tree = this->tree(tx, f, t, ix);
    tree.changed = true;
    std::vector<Entry>& list = tree.entries;
    bool newKey = false;
    if (gone) {
        // Entries are kept sorted by byte comparison of the whole entry (key, then row pointer),
        // so lower_bound finds an exact match.
        auto at = std::lower_bound(list.begin(), list.end(), *gone);
        if (at == list.end() || *at != *gone)
            refuse(t, "has no entry for the row (it disagrees with the table)");
        list.erase(at);
    }
    if (added) {
        auto at = std::lower_bound(list.begin(), list.end(), *added);
        // keyLength gives the key part without the row pointer. In the sorted list, only the
        // neighbours of the insertion point can share the key.
        const std::size_t k = keyLength(*added);
        auto sameKey = [&](const Entry& e) {
            return keyLength(e) == k && std::equal(e.begin(), e.begin() + long(k), added->begin());
        };
        if (at != list.end() && *at == *added)
            refuse(t, "already has an entry for the row");
        // newKey holds when neither the entry after nor the one before the insertion point has the
        // same key. Adding key K for row 5 between K at row 3 and L at row 1 finds K before it, so
        // newKey is false.
        newKey = !(at != list.end() && sameKey(*at)) && !(at != list.begin() && sameKey(*(at - 1)));
        // A null single-column key may repeat in a unique index; any other repeated key is
        // refused.
        if ((ix.flags & kUnique) && !nullKey(ix, *added) && !newKey)
            refuse(t, "is unique and already holds that value");
        list.insert(at, *added);
    }
    // The definition counts the keys the index has been given; as in files
    // Access made, a key that goes is not counted down.
    if (newKey) {
        // Only a key value not already in the list adds to the definition's count; a second row
        // with an existing key leaves the count alone.
        std::uint8_t* def = tx.modify(t.page);
        bytes::put32(def + ix.rowCountOffset(), bytes::get32(def + ix.rowCountOffset()) + 1);
    }
}

void IndexKeeper::write(PageTransaction& tx, const WriteFormat& f)
{
    // Trees only looked into through rowsWithKey are not changed and are not rewritten. pages is
    // moved out because the cache is cleared right after.
    for (auto& [key, tree] : trees_)
        if (tree.changed)
            writeTree(tx, f, tree.table, tree.index, std::move(tree.pages), tree.entries);
    trees_.clear();
}

std::vector<RowId> IndexKeeper::rowsWithKey(PageTransaction& tx, const WriteFormat& f, const TableDef& t,
                                            const RealIndex& ix, const std::vector<std::uint8_t>& key)
{
    const std::vector<Entry>& list = tree(tx, f, t, ix).entries;
    std::vector<RowId> out;
    // Entries that begin with the key sort together from lower_bound on, and the walk stops at the
    // first entry that does not.
    for (auto at = std::lower_bound(list.begin(), list.end(), key); at != list.end(); ++at) {
        if (at->size() < key.size() || !std::equal(key.begin(), key.end(), at->begin()))
            break;
        const Entry& e = *at;
        // Equal keyLength rules out longer keys that merely begin with the same bytes. The four
        // bytes after the key are then decoded as 3 big-endian page bytes and the row number.
        if (keyLength(e) == key.size())
            out.push_back(RowId{std::uint32_t(e[key.size()]) << 16 | std::uint32_t(e[key.size() + 1]) << 8 |
                                    e[key.size() + 2],
                                e[key.size() + 3]});
    }
    return out;
}

std::vector<Entry> entries(PageTransaction& tx, const WriteFormat& f, const TableDef& t,
                           const RealIndex& ix)
{
    // Reads and checks the tree from the transaction's pages on each call; it does not use an
    // IndexKeeper cache.
    return countedTree(tx, f, t, ix).entries;
}

} // namespace jet::writer::numindex
