#pragma once
// The definition page of a new Jet 4 table without indexes: its columns in
// number order, fixed columns packed first to last, variable columns
// numbered in order, and for each memo or OLE column its own pair of usage
// maps, as Access 2000 lays them out.

#include "jet/format/TableDef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet::writer {

struct NewColumn {
    std::string name;
    ColumnType type = ColumnType::Text;
    std::uint16_t length = 0; // Text: characters; Binary: bytes; others: from the type
    bool autonumber = false;
    std::uint8_t precision = 18; // Decimal: digits in all
    std::uint8_t scale = 0;      // Decimal: digits after the decimal point
};

struct NewTable {
    std::string name;
    std::vector<NewColumn> columns;
};

struct TableMaps {
    RowId used, free;
    std::vector<std::pair<RowId, RowId>> longValueMaps; // one pair per memo/OLE column, in order
};

// Fixed storage size of a column type; 0 for variable-length types.
std::uint16_t fixedSizeOf(std::uint8_t type);

// Throws an Error for the user when the design has no columns, duplicate names
// or an unsupported type. Texts sort in the General order of the version given
// (0: Access 2000-2007, 1: Access 2010 and later).
std::vector<std::uint8_t> buildJet4TableDefinition(const NewTable& design, bool system, const TableMaps& maps,
                                                   std::uint8_t textOrderVersion = 0);

} // namespace jet::writer
