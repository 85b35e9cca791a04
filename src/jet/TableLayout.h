#pragma once
// A table definition as the writer needs it: where each column lives in a
// row, the usage maps, the row count and the autonumber counter, and what
// indexes the table has. Parsed from the table's definition pages inside a
// write transaction, and written back by setRowCount()/setAutonumber().

#include "jet/ColumnType.h"
#include "jet/RowId.h"
#include "jet/TableDef.h"
#include "jet/WriteFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jet::writer {

class PageTransaction;

// The column types as the bytes the writer compares and stores.
namespace coltype {
constexpr std::uint8_t of(ColumnType t) { return static_cast<std::uint8_t>(t); }
constexpr std::uint8_t Bool = of(ColumnType::Boolean), Byte = of(ColumnType::Byte), Int = of(ColumnType::Integer),
                       Long = of(ColumnType::Long), Money = of(ColumnType::Currency), Float = of(ColumnType::Single),
                       Double = of(ColumnType::Double), DateTime = of(ColumnType::DateTime),
                       Binary = of(ColumnType::Binary), Text = of(ColumnType::Text), Ole = of(ColumnType::Ole),
                       Memo = of(ColumnType::Memo), Guid = of(ColumnType::Guid), Numeric = of(ColumnType::Numeric);
} // namespace coltype

struct ColumnLayout {
    std::string name; // UTF-8
    std::uint8_t type = 0;
    std::uint16_t number = 0;   // position in the row's null mask
    std::uint16_t varIndex = 0; // slot among variable columns
    std::uint16_t fixedOffset = 0;
    std::uint16_t length = 0;
    std::uint8_t flags = 0;
    std::uint8_t extraFlags = 0;

    bool fixed() const { return flags & 0x01; }
    bool autonumber() const { return flags & 0x04; }
    bool compressedText() const { return extraFlags & 0x01; }
    bool longValue() const { return type == coltype::Memo || type == coltype::Ole; }
    std::optional<RowId> lvUsedMap; // Jet 4: the column's own map of long-value pages
};

// An index's storage ("real index"): its key columns, the first page of its
// tree, its flags, and where the definition keeps its count of unique keys.
struct RealIndexLayout {
    std::vector<std::pair<std::uint16_t, std::uint8_t>> columns; // column number, order (1: ascending)
    std::uint32_t firstPage = 0;
    RowId usedPages; // the map of the pages its tree owns
    std::uint8_t flags = 0;
    std::size_t uniqueCountAt = 0; // offset in the first definition page
};

struct TableLayout {
    std::uint32_t tdefPage = 0;
    std::string name;
    std::uint32_t rowCount = 0;
    std::uint32_t autonumber = 0;
    std::uint16_t maxColumns = 0;
    std::uint16_t varColumns = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t realIndexCount = 0;
    std::vector<std::string> indexNames;
    std::vector<RealIndexLayout> realIndexes;
    bool inRelationship = false; // some index is one side of a relationship (foreign key)
    RowId usedMap;
    RowId freeMap;
    std::vector<ColumnLayout> columns; // in column-number order
    std::shared_ptr<const TableDef> def; // the definition as parsed (read() sets it), for index keys

    const ColumnLayout* column(const std::string& name) const;
    std::size_t fixedAreaSize() const;
    std::uint16_t rowVarCount() const;
    std::uint16_t rowColumnCount() const;

    // Reads the definition starting at tdefPage (following its page chain).
    static TableLayout read(PageTransaction& tx, const WriteFormat& fmt, std::uint32_t tdefPage);
    void store(PageTransaction& tx, const WriteFormat& fmt) const; // row count and autonumber
};

} // namespace jet::writer
