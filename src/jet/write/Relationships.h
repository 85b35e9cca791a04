#pragma once
// Relationships between tables, kept as Access keeps them.
//
// MSysRelationships holds one row per column pair of a relationship: its
// name, its flags (grbit), the table holding the foreign key (szObject) and
// its column, the referenced table and column. Unless a relationship's
// flags say it is not enforced, a row whose foreign key names no row of the
// referenced table is refused (a key null in all its columns names nothing
// and is allowed; one null in some of its columns only is refused, as Access
// refuses it); a key change or a delete of a referenced row is refused, or
// cascades to the rows that refer to it where the flags say so: the new key
// is written into them, they are deleted, or their foreign key is set to
// null. Keys are looked up through an index on exactly the key's columns,
// ascending (Access makes one on either side); a table without one is read
// row by row.
//
// A RelationshipKeeper runs every change of one write transaction, so a
// cascade, however far it reaches, is written with the change or not at all.

#include "jet/write/RowWriter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jet::writer {

class PageTransaction;

namespace relflag {
constexpr std::uint32_t OneToOne = 0x00000001;
constexpr std::uint32_t NotEnforced = 0x00000002;
constexpr std::uint32_t CascadeUpdates = 0x00000100;
constexpr std::uint32_t CascadeDeletes = 0x00001000;
constexpr std::uint32_t CascadeToNull = 0x00002000;
} // namespace relflag

struct Relationship {
    std::string name;
    std::uint32_t flags = 0;
    std::string table;                        // holds the foreign key
    std::vector<std::string> columns;         // the foreign key's columns, in order
    std::string referencedTable;              // holds the referenced key
    std::vector<std::string> referencedColumns;

    bool enforced() const { return !(flags & relflag::NotEnforced); }
    bool cascadeUpdates() const { return flags & relflag::CascadeUpdates; }
    bool cascadeDeletes() const { return flags & relflag::CascadeDeletes; }
    bool cascadeToNull() const { return flags & relflag::CascadeToNull; }
};

// The rows of MSysRelationships, grouped by relationship. Throws an Error for
// the user on rows that do not fit together.
std::vector<Relationship> readRelationships(PageTransaction& tx, const WriteFormat& f);

class RelationshipKeeper {
public:
    // Gives the layout of a table of this transaction by name (refusing system tables).
    using TableLookup = std::function<TableDef&(const std::string&)>;

    RelationshipKeeper(PageTransaction& tx, const WriteFormat& f, RowWriter& writer, TableLookup lookup)
        : tx_(tx), f_(f), writer_(writer), lookup_(std::move(lookup))
    {
    }

    InsertResult insert(TableDef& table, const RowValues& values);
    void update(TableDef& table, RowId id, const RowValues& values);
    void remove(TableDef& table, RowId id);

private:
    const std::vector<Relationship>& relationships();
    // The enforced relationships in which the table holds the foreign key
    // (asChild) or the referenced key; refuses a table whose definition marks
    // a relationship that MSysRelationships does not list.
    std::vector<const Relationship*> involving(const TableDef& table, bool asChild);
    std::vector<Cell> cellsOf(const TableDef& table, RowId id);
    // The rows of table whose columns hold key (as an index compares them).
    std::vector<RowId> rowsWithKey(TableDef& table, const std::vector<std::string>& columns,
                                   const std::optional<std::vector<std::uint8_t>>& key);
    void requireReferenced(const TableDef& table, const Relationship& r, const std::vector<Cell>& cells);
    void update(TableDef& table, RowId id, const RowValues& values, int depth);
    void remove(TableDef& table, RowId id, int depth);

    PageTransaction& tx_;
    WriteFormat f_;
    RowWriter& writer_;
    TableLookup lookup_;
    std::optional<std::vector<Relationship>> relationships_;
};

} // namespace jet::writer
