#pragma once
// The key an index gives a row, byte for byte as Access writes it.
//
// A key is, for each of the index's columns in turn, a flag byte (0x7F a
// value, 0x00 null; 0x80 and 0xFF in a descending column) and, unless null,
// the value's bytes: numbers (and the key of a complex column's values)
// big-endian with their order made bytewise
// (integers with the sign bit flipped; floating point with the sign bit
// flipped, or all bits inverted when negative), a Byte as it is, Yes/No as
// 00 (yes) or FF (no) and never null, binary data and GUIDs in 8-byte
// groups each followed by a count, texts in their sort order
// (GeneralSortOrder.h), Decimals as DecimalText.h says (Access 2000 and later
// files). A descending column inverts its value's bytes. A
// leaf entry adds the row's page (3 bytes, big-endian) and row number.

#include <cstdint>
#include <string>
#include <vector>

#include "text/CodePage.h"
#include "jet/format/Format.h"
#include "jet/format/RowId.h"
#include "jet/format/TableDef.h"
#include "jet/format/Value.h"

namespace jet {

using IndexKeyBytes = std::vector<std::uint8_t>;

// Why this engine cannot make the keys of this index (a column type or a
// sort order it does not know), or empty when it can.
std::string indexKeyProblem(const Format& format, text::CodePage codePage, const TableDef& table, const RealIndex& index);

// The row's key; values in the order of table.columns. Call only when
// indexKeyProblem() is empty; throws jet::Error for a value that does not
// fit its column.
IndexKeyBytes indexKey(const Format& format, text::CodePage codePage, const TableDef& table, const RealIndex& index,
                       const std::vector<Value>& values);

// The key and the row pointer: a whole leaf entry.
IndexKeyBytes leafEntry(IndexKeyBytes key, RowId row);

// Whether the row's key holds no value in any column (an index that
// ignores nulls leaves such rows out).
bool allNull(const TableDef& table, const RealIndex& index, const std::vector<Value>& values);

} // namespace jet
