/*
 * Turns the bytes of a cell stored in the row into a typed Value. Each fixed type is first checked
 * for enough bytes, then read little-endian into its own alternative. Text follows the file's
 * format, and any other type is kept as raw bytes.
 */
#include "jet/format/CellValue.h"

#include <algorithm>
#include <string>

#include "jet/format/DecimalText.h"
#include "jet/format/ExtendedDateTime.h"
#include "jet/format/TextCodec.h"

namespace jet {

// Going through holdAs lets a Value that already holds a string keep its storage between calls.
// The wide flag picks Jet 4 UTF-16 decoding over the code page.
void decodeTextCell(const Format& format, text::CodePage codePage, ByteSpan bytes, Value& out)
{
    std::string& s = holdAs<std::string>(out);
    s.clear();
    if (format.wide)
        appendJet4Text(s, bytes);
    else
        appendCodePageText(s, codePage, bytes);
}

void decodeInlineCell(const Format& format, text::CodePage codePage, const Column& c, ByteSpan b, Value& out)
{
    // The error names the column and the byte count found, for example "holds 2 bytes" for a Long.
    auto need = [&](std::size_t size) {
        if (b.size() < size)
            throw Error("column \"" + c.name + "\" holds " + std::to_string(b.size()) + " bytes, too few for its type");
    };
    switch (c.type) {
    case ColumnType::Byte: need(1); out = b[0]; return;
    case ColumnType::Integer: need(2); out = static_cast<std::int16_t>(get16(b, 0)); return;
    case ColumnType::Long:
    case ColumnType::Complex: need(4); out = static_cast<std::int32_t>(get32(b, 0)); return;
    case ColumnType::BigInt: need(8); out = static_cast<std::int64_t>(get64(b, 0)); return;
    case ColumnType::Currency: need(8); out = Currency{static_cast<std::int64_t>(get64(b, 0))}; return;
    case ColumnType::Single: need(4); out = getFloat(b, 0); return;
    case ColumnType::Double: need(8); out = getDouble(b, 0); return;
    case ColumnType::DateTime: need(8); out = DateTime{getDouble(b, 0)}; return;
    // No length check here; a value that decodeExtendedDateTime cannot read, returning nothing, is
    // reported as not in Access's layout.
    case ColumnType::ExtendedDateTime: {
        const auto value = decodeExtendedDateTime(b);
        if (!value)
            throw Error("column \"" + c.name + "\" holds a Date/Time Extended value not in Access's layout");
        out = *value;
        return;
    }
    case ColumnType::Guid: {
        need(16);
        Guid g;
        std::copy(b.begin(), b.begin() + 16, g.bytes.begin());
        out = g;
        return;
    }
    // Seventeen bytes are needed; precision and scale come from the column definition, not from
    // the cell.
    case ColumnType::Numeric:
        need(17);
        out = decimalFromCell(b.data(), c.precision, c.scale);
        return;
    case ColumnType::Text: decodeTextCell(format, codePage, b, out); return;
    // Binary and every type not listed above are copied as raw bytes, reusing any Bytes the Value
    // already holds.
    default: {
        Bytes& bytes = holdAs<Bytes>(out);
        bytes.assign(b.begin(), b.end());
        return;
    }
    }
}

} // namespace jet
