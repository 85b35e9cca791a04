#pragma once
// A table's definition as its definition pages hold it: columns, indexes,
// usage maps, and where each of these sits in the pages, for a writer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/CodePage.h"
#include "jet/format/ColumnType.h"
#include "jet/format/Format.h"
#include "jet/format/RowId.h"

namespace jet {

class Pager;

inline constexpr std::uint8_t kColumnFixed = 0x01;
// Access sets 0x02 on ordinary columns and leaves it off autonumbers; it is
// read as "may be null" here, though Access keeps "Required" elsewhere.
inline constexpr std::uint8_t kColumnNullable = 0x02;
inline constexpr std::uint8_t kColumnAutoNumber = 0x04;
inline constexpr std::uint8_t kColumnReplication = 0x10;
inline constexpr std::uint8_t kColumnAutoGuid = 0x40;  // on a Replication ID only: a GUID autonumber
inline constexpr std::uint8_t kColumnHyperlink = 0x80; // on a memo only

inline constexpr std::uint8_t kTableUser = 0x4E;
inline constexpr std::uint8_t kTableSystem = 0x53;

struct Column {
    std::string name;
    ColumnType type = ColumnType::Text;
    std::uint16_t number = 0;      // its bit in the null mask; counts deleted columns
    std::uint16_t rowNumber = 0;
    std::uint16_t varIndex = 0;    // its slot in a row's variable-column table
    std::uint16_t fixedOffset = 0; // where a fixed column starts, after the column count
    std::uint16_t length = 0;      // bytes (texts: 2 a character in Jet 4); 0 for memo and OLE
    std::uint8_t flags = 0;
    std::uint8_t miscFlags = 0;    // Jet 4: 0x01 compressed texts, 0xC0 calculated
    std::uint8_t precision = 0;    // Decimal
    std::uint8_t scale = 0;        // Decimal
    std::uint16_t sortOrder = 0;   // texts: the locale of their collating order (0x0409 General)
    std::uint8_t sortOrderVersion = 0; // Jet 4 texts: which General order (0 Access 2000-2007, 1 Access 2010)
    std::uint16_t codePage = 0;    // Jet 3 texts
    std::size_t entryOffset = 0;   // its entry in TableDef::raw
    std::optional<RowId> longValueMap; // Jet 4 memo and OLE: the column's own map of long-value pages
    std::string expression;        // a calculated column: its "Expression" property, when the reader found it

    bool isFixed() const { return (flags & kColumnFixed) != 0; }
    bool isNullable() const { return (flags & kColumnNullable) != 0; }
    bool isAutoNumber() const { return (flags & kColumnAutoNumber) != 0; }
    bool isCompressedText() const { return (miscFlags & 0x01) != 0; }
    bool isLongValue() const { return jet::isLongValue(type); }
    // Access 2010 and later: a calculated column, which stores its last
    // result wrapped (RowCodec.cpp).
    bool isCalculated() const { return (miscFlags & 0xC0) != 0; }
    // The bytes a fixed column takes in a row.
    unsigned fixedSize() const;
};

struct IndexColumn {
    std::uint16_t column = 0; // Column::number
    bool ascending = true;
    std::uint8_t order = 0x01; // the byte as stored: 0x01 ascending
};

// A physical index: its B-tree.
struct RealIndex {
    std::uint32_t rowCount = 0;       // as the definition keeps it: the unique keys it has been given
    std::vector<IndexColumn> columns; // at most 10
    RowId usageMap;                   // the map of the pages its tree owns
    std::uint32_t firstPage = 0;      // root page of the tree
    std::uint8_t flags = 0;           // 0x01 unique, 0x02 ignore nulls, 0x08 required, 0x80 seen on all
    std::size_t entryOffset = 0;      // its row count entry in TableDef::raw
    std::size_t defOffset = 0;        // its definition in TableDef::raw

    // Where rowCount sits in TableDef::raw.
    std::size_t rowCountOffset() const { return entryOffset + 4; }
};

// A logical index: a name on a physical index (several may share one).
struct LogicalIndex {
    std::string name;
    std::uint32_t number = 0;
    std::uint32_t realIndex = 0;
    std::uint8_t relatedTableType = 0;
    std::int32_t relatedIndex = -1;
    std::uint32_t relatedTablePage = 0;
    bool cascadeUpdates = false;
    bool cascadeDeletes = false;
    std::uint8_t kind = 0; // 0x01 primary key, 0x02 foreign key
    std::size_t defOffset = 0;
};

// Offsets of the definition's parts in TableDef::raw.
struct DefinitionOffsets {
    std::size_t rowCount = 0;
    std::size_t autoNumber = 0;
    std::size_t usageMap = 0;
    std::size_t freeMap = 0;
    std::size_t realIndexEntries = 0;
    std::size_t columns = 0;
    std::size_t columnNames = 0;
    std::size_t realIndexDefs = 0;
    std::size_t logicalIndexDefs = 0;
    std::size_t logicalIndexNames = 0;
    std::size_t end = 0; // after the index names: the long-value column maps follow
};

struct TableDef {
    std::string name;
    std::uint32_t page = 0;           // the first definition page
    std::vector<std::uint32_t> pages; // every definition page, in order
    // The definition pages joined: the first page whole, each further page
    // without its 8-byte header. Offset o >= pageSize lies on pages[1 + (o - pageSize) / (pageSize - 8)].
    std::vector<std::uint8_t> raw;
    DefinitionOffsets layout;

    std::uint32_t rowCount = 0;
    std::uint32_t autoNumber = 0; // the next autonumber value
    std::uint8_t tableType = 0;
    std::uint16_t maxColumns = 0;
    std::uint16_t varColumnCount = 0;
    RowId usageMap;               // the map of the table's data pages
    RowId freeMap;                // the map of its pages with free space
    std::vector<Column> columns;  // in column-number order
    std::vector<RealIndex> realIndexes;
    std::vector<LogicalIndex> logicalIndexes;

    // The column of that name (ASCII letters compared without case), or null.
    const Column* findColumn(std::string_view columnName) const;
    int columnIndex(std::string_view columnName) const; // -1 when absent

    // Some index is one side of a relationship.
    bool inRelationship() const;
    // The bytes of a row's fixed area, the variable columns and the columns
    // (deleted ones included) a row of this table records.
    std::size_t fixedAreaSize() const;
    std::uint16_t rowVarCount() const;
    std::uint16_t rowColumnCount() const;
};

// Reads the definition that starts on page `page`. Throws jet::Error for a
// page that is no table definition or a definition that does not hold together.
TableDef readTableDef(Pager& pager, const Format& format, text::CodePage codePage, std::uint32_t page,
                      std::string name);

// Parses a definition already read: `raw` is its pages joined as
// TableDef::raw describes, `pages` their numbers in order. Throws jet::Error
// for a definition that does not hold together; the caller names the table.
TableDef parseTableDef(std::vector<std::uint8_t> raw, std::vector<std::uint32_t> pages, const Format& format,
                       text::CodePage codePage, std::string name);

} // namespace jet
