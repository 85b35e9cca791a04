#pragma once
// One row as raw cells, one per column, and back to the row's bytes. Cells
// keep the stored bytes of each value untouched, so an update rewrites only
// the columns it changes, whatever their types.
//
// Jet 4 row: column count (2), fixed area, variable data, then from the end:
// null mask, variable column count (2), variable offsets (2 each, first
// column nearest the count, end-of-data last). Jet 3 uses one byte for the
// counts and offsets, with a jump table for rows longer than 256 bytes.

#include "jet/format/TableDef.h"
#include "jet/format/WriteFormat.h"

#include <cstdint>
#include <vector>

namespace jet::writer {

struct Cell {
    bool present = false; // false: the value is null; for Yes/No columns, the value
    std::vector<std::uint8_t> bytes;
};

// Cells indexed like table.columns. Throws an Error for the user on a damaged
// row.
std::vector<Cell> splitRow(const TableDef& table, const WriteFormat& f, const std::vector<std::uint8_t>& row);
// Throws an Error for the user when the row is too large for a page.
std::vector<std::uint8_t> joinRow(const TableDef& table, const WriteFormat& f, const std::vector<Cell>& cells);

} // namespace jet::writer
