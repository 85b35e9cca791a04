#pragma once
// Calculated columns (Access 2010 and later) store the result of their
// expression with each row: 16 zero bytes, the result's length (4 bytes),
// the result as a column of its type stores it, then 3 zero bytes; a null
// result is those 23 bytes with length 0. This engine works out one kind of
// expression only, the one whose result needs no evaluation: a reference to
// another column of the row, "[Name]", whose type is the result's type and
// whose values are stored in the row (numbers, dates, texts). Every other
// expression is Access's to work out, and a table that has one is not
// written to.

#include "jet/format/RowImage.h"
#include "jet/format/TableDef.h"

#include <cstddef>
#include <optional>

namespace jet::writer {

// The column whose value is the result of calculated column c, or nothing
// when its expression is of another kind.
std::optional<std::size_t> copiedColumn(const TableDef& table, const Column& c);

// The cell of a calculated column whose result is the value of `source`.
Cell calculatedCell(const Cell& source);

} // namespace jet::writer
