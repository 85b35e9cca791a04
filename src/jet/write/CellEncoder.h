#pragma once
// A value given as text (as the tools, the importer and the editor have
// them) to the stored cell of one column. Texts and memos are stored as
// given; numbers, Yes/No, currency, dates, GUIDs and Decimals are parsed
// strictly (Decimals at their column's precision and scale, DecimalText.h);
// binary and OLE data are kept as the given bytes.

#include "jet/format/LongValueStore.h"
#include "jet/format/RowImage.h"

#include <optional>
#include <string>

namespace jet::writer {

// text: nullopt stores a null. Throws an Error for the user naming the column.
Cell encodeCell(const TableDef& table, const Column& column, const WriteFormat& f,
                const std::optional<std::string>& text, LongValueStore& longValues);

// The stored bytes of a text or memo value, before any long-value handling.
std::vector<std::uint8_t> encodeText(const Column& column, const WriteFormat& f, const std::string& text);

} // namespace jet::writer
