/*
 * Enforces the relationships listed in MSysRelationships on every insert, update and delete made
 * through a RelationshipKeeper. readRelationships gathers that table's rows, one per column pair,
 * into Relationship values, which the keeper loads once and then caches. For each change,
 * involving picks the enforced relationships in which the table is the child or the parent. The
 * RowWriter then makes the change, and the keeper reads the row back and compares keys that keyOf
 * encodes the way an index would. Referenced keys are found through a matching index or a row
 * scan. A changed or deleted parent key is either refused or cascades recursively, up to
 * kDeepestCascade levels.
 */
#include "jet/write/Relationships.h"
#include "jet/format/CellValue.h"
#include "text/Names.h"

#include "jet/read/Database.h"
#include "jet/storage/TransactionSource.h"

#include "jet/base/LittleEndian.h"
#include "jet/write/IndexKeeper.h"
#include "jet/format/RowImage.h"
#include "jet/format/TableDefWriter.h"
#include "jet/write/LiveRows.h"
#include "jet/format/TextEncoder.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <map>

namespace jet::writer {
namespace {

// Nesting limit for cascaded updates and deletes. A call at depth 65 throws, so a cycle of
// cascading relationships ends in a user error and cannot recurse without bound.
constexpr int kDeepestCascade = 64;

using Key = std::optional<std::vector<std::uint8_t>>; // nullopt: every column null


// A relationship that names a column its table lacks becomes a user error instead of a null
// dereference.
const Column& columnOf(const TableDef& t, const std::string& name)
{
    const Column* c = t.findColumn(name);
    if (!c)
        throw Error::forUser("a relationship names column " + name + ", which table " + t.name + " does not have");
    return *c;
}

// The columns' values as an index on them compares them (texts in their
// sort order, without regard to letter case), one after the other.
Key keyOf(const TableDef& t, const std::vector<std::string>& columns, const std::vector<Cell>& cells,
          const WriteFormat& f)
{
    std::vector<std::uint8_t> key;
    bool allNull = true;
    for (const auto& name : columns) {
        const Column& c = columnOf(t, name);
        // The column's position in t.columns, which is also used as the position of its cell in
        // cells.
        const std::size_t at = std::size_t(&c - t.columns.data());
        // A Boolean column never counts as null here, so a key that contains one is never nullopt.
        if (at < cells.size() && (cells[at].present || c.type == ColumnType::Boolean))
            allNull = false;
        // A throwaway one-column index, ascending (order 1, as rowsWithKey expects), lets entryFor
        // encode this one column exactly as an index stores it. RowId{} fills the trailing row
        // pointer, which is then cut off.
        RealIndex one;
        one.columns.push_back(IndexColumn{c.number, true, 0x01});
        auto entry = numindex::entryFor(t, one, cells, RowId{}, f);
        // Every entry ends in a 4-byte row pointer, so an absent entry, or one shorter than 4
        // bytes, holds no key bytes.
        if (!entry || entry->size() < 4)
            throw Error::forUser("table " + t.name + ": no key can be made of column " + c.name);
        // The per-column encodings are concatenated. For columns A and B the key is A's entry
        // minus 4 bytes, followed by B's entry minus 4 bytes.
        key.insert(key.end(), entry->begin(), entry->end() - 4); // without the row pointer
    }
    // The key is nullopt only when every column is null. One present column is enough to yield a
    // key, and requireReferenced then refuses partial nulls.
    if (allNull)
        return std::nullopt;
    return key;
}

// For messages: {"A", "B"} gives "A, B", and an empty list gives "".
std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Decodes with the file's format and code page. An absent cell yields "", so a missing name or
// table reads as empty, which readRelationships then rejects.
std::string text(const Cell& c, const WriteFormat& f)
{
    if (!c.present)
        return {};
    Value v;
    decodeTextCell(f.format(), f.codePage, ByteSpan(c.bytes), v);
    return std::get<std::string>(std::move(v));
}

// A missing cell, or one that is not exactly 4 bytes, marks MSysRelationships as damaged instead
// of being read as zero.
std::int32_t number(const Cell& c)
{
    if (!c.present || c.bytes.size() != 4)
        throw Error::forUser("MSysRelationships holds a row without its numbers", ErrorKind::Damaged);
    return std::int32_t(bytes::get32(c.bytes.data()));
}

// Used before each cascaded change, since an earlier step of the same cascade may already have
// deleted the row. Only user errors mean the row is gone; any other error propagates.
bool alive(PageTransaction& tx, const WriteFormat& f, const TableDef& t, RowId id)
{
    try {
        resolveRow(tx, f, t, id);
        return true;
    } catch (const Error& e) {
        if (!e.isForUser())
            throw;
        return false;
    }
}

} // namespace

// The catalogue is read through the transaction's own pages, so tables written earlier in this
// transaction are visible. A database without MSysRelationships has no relationships.
std::vector<Relationship> readRelationships(PageTransaction& tx, const WriteFormat& f)
{
    std::uint32_t tdef = 0;
    try {
        Database reader(std::make_unique<TransactionSource>(tx, std::string()));
        if (std::optional<CatalogEntry> e = reader.findTable("MSysRelationships"))
            tdef = e->tableDefPage();
    } catch (const Error& e) {
        // Reader failures are rethrown as user errors, as the writer reports them.
        throw Error::forUser(e);
    }
    if (!tdef)
        return {};
    TableDef t = readTable(tx, f, tdef);
    // The name is set so that errors from columnOf and keyOf name this table.
    t.name = "MSysRelationships";
    // Each needed column's position in t.columns. If a column is missing, columnOf throws, so
    // every index below is valid.
    auto at = [&](const char* name) { return std::size_t(&columnOf(t, name) - t.columns.data()); };
    const std::size_t name = at("szRelationship"), grbit = at("grbit"), count = at("ccolumn"), place = at("icolumn"),
                      object = at("szObject"), column = at("szColumn"), refObject = at("szReferencedObject"),
                      refColumn = at("szReferencedColumn");

    struct Pair {
        std::int32_t place;
        std::string column, referenced;
    };
    // Keyed by relationship name, so all rows of one relationship meet in one entry and the result
    // comes out ordered by name.
    std::map<std::string, std::pair<Relationship, std::vector<Pair>>> byName;
    std::map<std::string, std::int32_t> counts;
    forEachRow(tx, f, t, [&](const LiveRow& row) {
        const auto cells = splitRow(t, f, row.bytes);
        // The first row of a relationship creates its entry. Each later row overwrites the scalar
        // fields and adds one column pair.
        auto& [r, pairs] = byName[text(cells[name], f)];
        r.name = text(cells[name], f);
        r.flags = std::uint32_t(number(cells[grbit]));
        r.table = text(cells[object], f);
        r.referencedTable = text(cells[refObject], f);
        // The last row read decides the expected pair count, which is checked below.
        counts[r.name] = number(cells[count]);
        pairs.push_back({number(cells[place]), text(cells[column], f), text(cells[refColumn], f)});
        return true;
    });
    std::vector<Relationship> out;
    for (auto& [key, entry] : byName) {
        auto& [r, pairs] = entry;
        // Pairs are put in icolumn order. Places 1 and 0 become 0 and 1, so columns[i] lines up
        // with referencedColumns[i].
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.place < b.place; });
        // With ccolumn 2 but three rows, or with an empty table name, the relationship is reported
        // as damaged.
        if (std::int32_t(pairs.size()) != counts[key] || r.table.empty() || r.referencedTable.empty())
            throw Error::forUser("MSysRelationships holds relationship " + key + " with rows that do not fit together",
                                 ErrorKind::Damaged);
        for (const auto& p : pairs) {
            r.columns.push_back(p.column);
            r.referencedColumns.push_back(p.referenced);
        }
        out.push_back(std::move(r));
    }
    return out;
}

const std::vector<Relationship>& RelationshipKeeper::relationships()
{
    // Loaded on first use and then cached for the keeper's lifetime, so MSysRelationships is read
    // at most once per keeper.
    if (!relationships_)
        relationships_ = readRelationships(tx_, f_);
    return *relationships_;
}

std::vector<const Relationship*> RelationshipKeeper::involving(const TableDef& t, bool asChild)
{
    std::vector<const Relationship*> out;
    bool listed = false;
    for (const auto& r : relationships()) {
        const bool child = text::sameName(r.table, t.name);
        const bool parent = text::sameName(r.referencedTable, t.name);
        // Unenforced relationships count too, so a table that MSysRelationships mentions at all
        // passes the check below.
        listed = listed || child || parent;
        if (r.enforced() && (asChild ? child : parent))
            out.push_back(&r);
    }
    if (t.inRelationship() && !listed)
        throw Error::forUser("table " + t.name + " is marked as taking part in a relationship that MSysRelationships "
                             "does not list, so this engine does not write to it; the file was left unchanged");
    return out;
}

std::vector<Cell> RelationshipKeeper::cellsOf(const TableDef& t, RowId id)
{
    // resolveRow follows any overflow pointer, so these are the row's current cells wherever the
    // bytes live.
    return splitRow(t, f_, resolveRow(tx_, f_, t, id).bytes);
}

std::vector<RowId> RelationshipKeeper::rowsWithKey(TableDef& t, const std::vector<std::string>& columns,
                                                   const Key& key)
{
    std::vector<RowId> out;
    // A key that is null in every column names no row.
    if (!key)
        return out;
    // An index on exactly these columns, each ascending, holds this very key
    // in its entries (Access makes one on either side of a relationship).
    // A tree the writer would refuse (one that disagrees with the table's
    // count of rows, say) leaves the answer to the rows themselves.
    for (const RealIndex& ix : t.realIndexes) {
        bool same = ix.columns.size() == columns.size();
        for (std::size_t i = 0; same && i < columns.size(); ++i)
            same = ix.columns[i].column == columnOf(t, columns[i]).number && ix.columns[i].order == 1;
        // A tree that numindex::covers rejects is never consulted.
        if (!same || !numindex::covers(t, ix, f_))
            continue;
        try {
            // The index keeper answers from the indexes as this transaction holds them, so entries
            // not yet laid out on pages count.
            return writer_.indexes().rowsWithKey(tx_, f_, t, ix, *key);
        } catch (const Error& e) {
            if (!e.isForUser())
                throw;
            // A user error from the index ends the search for an index and falls back to the scan.
            break;
        }
    }
    forEachRow(tx_, f_, t, [&](const LiveRow& row) {
        if (keyOf(t, columns, splitRow(t, f_, row.bytes), f_) == key)
            out.push_back(RowId{row.home.page, std::uint16_t(row.home.row)});
        return true;
    });
    return out;
}

void RelationshipKeeper::requireReferenced(const TableDef& t, const Relationship& r, const std::vector<Cell>& cells)
{
    const Key key = keyOf(t, r.columns, cells, f_);
    if (!key)
        return;
    // lookup_ loads the parent table's layout, refusing system tables.
    TableDef& parent = lookup_(r.referencedTable);
    // A key with some columns null and others not names no row: as in Access
    // (since Access 95), only a key null in every column is free of the rule.
    std::string partly;
    // The key is known not to be all-null, so any non-Boolean column that is null makes it partly
    // null. For key (A, B) with only B null, partly is "B".
    for (const auto& name : r.columns) {
        const Column& c = columnOf(t, name);
        const std::size_t at = std::size_t(&c - t.columns.data());
        if (c.type != ColumnType::Boolean && (at >= cells.size() || !cells[at].present))
            partly += (partly.empty() ? "" : ", ") + c.name;
    }
    if (!partly.empty())
        throw Error::forUser("the row's " + joined(r.columns) + " in table " + t.name + " is null in " + partly +
                             " only, and names no row of table " + parent.name + " (relationship " + r.name +
                             ": a key of several columns must be null in all of them or in none), so the change was "
                             "refused; the file was left unchanged");
    // Searched by the referenced columns, in the same order as the foreign key's columns.
    if (rowsWithKey(parent, r.referencedColumns, key).empty())
        throw Error::forUser("the row's " + joined(r.columns) + " in table " + t.name + " names no row of table " +
                             parent.name + " (relationship " + r.name + "), so the change was refused; the file was "
                             "left unchanged");
}

InsertResult RelationshipKeeper::insert(TableDef& t, const RowValues& values)
{
    // The row is written first and checked afterwards from its stored cells, so defaults and
    // autonumbers count. A refusal throws, which fails the batch and drops the write with it.
    const auto children = involving(t, true);
    // Called only for its check that the table's marked relationships are listed; an insert cannot
    // break a parent side.
    involving(t, false);
    InsertResult result = writer_.insert(t, values);
    if (!children.empty()) {
        const auto cells = cellsOf(t, result.id);
        for (const Relationship* r : children)
            requireReferenced(t, *r, cells);
    }
    return result;
}

void RelationshipKeeper::update(TableDef& t, RowId id, const RowValues& values) { update(t, id, values, 0); }
void RelationshipKeeper::remove(TableDef& t, RowId id) { remove(t, id, 0); }

void RelationshipKeeper::update(TableDef& t, RowId id, const RowValues& values, int depth)
{
    // Depth grows by one per cascade level. Public callers start at 0.
    if (depth > kDeepestCascade)
        throw Error::forUser("a cascade from table " + t.name + " reaches too far; the change was refused");
    const auto children = involving(t, true);
    const auto parents = involving(t, false);
    // A table with no enforced relationships skips the two extra row reads.
    if (children.empty() && parents.empty()) {
        writer_.update(t, id, values);
        return;
    }
    // The old cells are read before the write, because the key comparisons below need both
    // versions.
    const auto old = cellsOf(t, id);
    writer_.update(t, id, values);
    const auto now = cellsOf(t, id);
    // Only a foreign key that changed is checked again; an unchanged one is left as it stands.
    for (const Relationship* r : children)
        if (keyOf(t, r->columns, old, f_) != keyOf(t, r->columns, now, f_))
            requireReferenced(t, *r, now);
    for (const Relationship* r : parents) {
        const Key was = keyOf(t, r->referencedColumns, old, f_);
        // A parent key that was null everywhere, or that did not change, has no referring rows to
        // deal with.
        if (!was || was == keyOf(t, r->referencedColumns, now, f_))
            continue;
        TableDef& child = lookup_(r->table);
        // The referring rows are found by the old key before any of them is changed.
        const auto rows = rowsWithKey(child, r->columns, was);
        if (rows.empty())
            continue;
        if (!r->cascadeUpdates())
            throw Error::forUser("rows of table " + child.name + " refer to this row of table " + t.name + " by " +
                                 joined(r->referencedColumns) + " (relationship " + r->name +
                                 ", which does not cascade updates), so its key cannot change; the file was left "
                                 "unchanged");
        // The referring rows take the new key as it was given.
        RowValues cascade;
        // Only referenced columns named in values are cascaded. For a relationship on (A, B) where
        // values set only B, each child gets just its second foreign-key column updated.
        for (std::size_t i = 0; i < r->columns.size(); ++i) {
            const ColumnValue* given = nullptr;
            for (const auto& v : values)
                if (text::sameName(v.column, r->referencedColumns[i]))
                    given = &v;
            if (given)
                cascade.push_back({r->columns[i], given->value});
        }
        // Each cascaded update runs the child's own relationship checks, one level deeper.
        for (RowId row : rows)
            if (alive(tx_, f_, child, row))
                update(child, row, cascade, depth + 1);
    }
}

void RelationshipKeeper::remove(TableDef& t, RowId id, int depth)
{
    if (depth > kDeepestCascade)
        throw Error::forUser("a cascade from table " + t.name + " reaches too far; the change was refused");
    // Called only for its check; deleting a child row cannot break a relationship.
    involving(t, true);
    const auto parents = involving(t, false);
    if (parents.empty()) {
        writer_.remove(t, id);
        return;
    }
    // The cells are read before the delete, since the row cannot be resolved afterwards.
    const auto old = cellsOf(t, id);
    writer_.remove(t, id);
    for (const Relationship* r : parents) {
        TableDef& child = lookup_(r->table);
        // If the old key was null everywhere, keyOf gives nullopt and rowsWithKey finds nothing.
        const auto rows = rowsWithKey(child, r->columns, keyOf(t, r->referencedColumns, old, f_));
        if (rows.empty())
            continue;
        // Either cascade flag lets the delete go ahead. With neither flag, any referring row
        // blocks it.
        if (!r->cascadeDeletes() && !r->cascadeToNull())
            throw Error::forUser("rows of table " + child.name + " refer to this row of table " + t.name + " by " +
                                 joined(r->referencedColumns) + " (relationship " + r->name +
                                 ", which does not cascade deletes), so it cannot be deleted; the file was left "
                                 "unchanged");
        RowValues nulls;
        for (const auto& c : r->columns)
            nulls.push_back({c, std::nullopt});
        for (RowId row : rows) {
            if (!alive(tx_, f_, child, row))
                continue;
            // When both flags are set, the referring rows are deleted rather than set to null.
            if (r->cascadeDeletes())
                remove(child, row, depth + 1);
            else
                update(child, row, nulls, depth + 1);
        }
    }
}

} // namespace jet::writer
