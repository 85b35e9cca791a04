/*
 * Builds the one-page Jet 4 definition of a new table with no indexes. It checks the design,
 * writes a 63-byte head, then one 25-byte entry per column in column order, then each column's
 * name as UTF-16, then one record per memo or OLE column pointing at its usage maps, then a 0xFFFF
 * end mark. Finally it records the used size and free space and pads the page to 4096 bytes. The
 * caller's TableMaps must hold exactly one long-value map pair per memo or OLE column, in the same
 * order as those columns.
 */
#include "jet/create/TableBuilder.h"
#include "text/Names.h"

#include "jet/base/LittleEndian.h"
#include "jet/format/TextEncoder.h"
#include "jet/base/Error.h"

namespace jet::writer {
namespace {

constexpr std::uint32_t kPageSize = 4096;
constexpr std::uint32_t kTableMagic = 1625; // stamped into Jet 4 definitions and column entries
constexpr std::uint16_t kGeneralSortOrder = 0x0409;
constexpr std::uint8_t kFixed = 0x01, kUpdatable = 0x02, kAutonumber = 0x04, kSystemColumn = 0x10;
constexpr std::uint8_t kCompressedUnicode = 0x01;

void append16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void append32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    append16(b, v);
    append16(b, v >> 16);
}

} // namespace

// A Yes/No keeps its value in the null mask but its definition says one
// byte; tables made here have no GUID, complex or 64-bit columns.
std::uint16_t newFixedSize(ColumnType type)
{
    switch (type) {
    case ColumnType::Boolean: return 1;
    case ColumnType::Guid:
    case ColumnType::Complex:
    case ColumnType::BigInt: return 0;
    default: return std::uint16_t(fixedSizeOf(type));
    }
}

std::vector<std::uint8_t> buildJet4TableDefinition(const NewTable& design, bool system, const TableMaps& maps,
                                                   std::uint8_t textOrderVersion)
{
    if (design.columns.empty() || design.columns.size() > 255)
        throw Error::forUser("a table needs from 1 to 255 columns");
    // Compares each name with every earlier name, so a clash is reported at its second occurrence.
    // With at most 255 columns, this stays under about 32,000 comparisons.
    for (std::size_t i = 0; i < design.columns.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (text::sameName(design.columns[i].name, design.columns[j].name))
                throw Error::forUser("column " + design.columns[i].name + " is named twice");

    std::vector<std::uint8_t> b(63, 0);
    b[0] = 0x02;
    b[1] = 0x01;
    bytes::put32(&b[12], kTableMagic);
    bytes::put32(&b[24], 1);
    b[40] = system ? 0x53 : 0x4E;

    // varCount counts the variable-length columns seen so far. fixedOffset is where the next fixed
    // column starts in the row. For the columns Long, Text, Double, Yes/No: the Long gets offset
    // 0, the Text makes varCount 1, the Double gets offset 4 with 1 at e+7, and the Yes/No gets no
    // offset.
    std::uint16_t varCount = 0, fixedOffset = 0;
    std::size_t longValues = 0;
    std::vector<std::uint8_t> entries;
    for (std::size_t n = 0; n < design.columns.size(); ++n) {
        const NewColumn& c = design.columns[n];
        const std::uint16_t size = newFixedSize(c.type);
        const bool fixed = size > 0;
        std::uint16_t length = size;
        std::uint8_t extra = 0;
        switch (c.type) {
        case ColumnType::Text:
            if (c.length == 0 || c.length > 255)
                throw Error::forUser("text column " + c.name + " must hold from 1 to 255 characters");
            // Stored length is in bytes, two per UTF-16 character, so 255 characters give 510.
            length = std::uint16_t(c.length * 2);
            // Only user tables get compressed Unicode; system tables keep text uncompressed.
            extra = system ? 0 : kCompressedUnicode;
            break;
        case ColumnType::Binary:
            if (c.length == 0 || c.length > 510)
                throw Error::forUser("binary column " + c.name + " must hold from 1 to 510 bytes");
            length = c.length;
            break;
        case ColumnType::Memo:
            extra = system ? 0 : kCompressedUnicode;
            ++longValues;
            break;
        case ColumnType::Ole:
            ++longValues;
            break;
        case ColumnType::Numeric:
            if (c.precision == 0 || c.precision > 28 || c.scale > c.precision)
                throw Error::forUser("Decimal column " + c.name + " must have a precision from 1 to 28 and a scale "
                                     "no larger");
            break;
        default:
            // Reached by the types with no case above, for example Guid, Complex and BigInt, whose
            // size newFixedSize gives as 0; those are refused.
            if (!fixed)
                throw Error::forUser("column " + c.name + " has a type new tables cannot have");
        }
        if (c.autonumber && c.type != ColumnType::Long)
            throw Error::forUser("autonumber column " + c.name + " must be a Long");
        std::uint8_t flags = std::uint8_t((fixed ? kFixed : 0) | kUpdatable | (system ? kSystemColumn : 0) |
                                          (c.autonumber ? kAutonumber : 0));
        std::uint8_t e[25] = {};
        e[0] = std::uint8_t(c.type);
        bytes::put32(e + 1, kTableMagic);
        bytes::put16(e + 5, std::uint32_t(n));
        bytes::put16(e + 7, varCount); // fixed columns: the variable columns before them
        bytes::put16(e + 9, std::uint32_t(n));
        if (c.type == ColumnType::Numeric) { // precision and scale where texts keep their sort order
            e[11] = c.precision;
            e[12] = c.scale;
        } else {
            bytes::put16(e + 11, kGeneralSortOrder);
            e[14] = textOrderVersion;
        }
        e[15] = flags;
        e[16] = extra;
        // A Yes/No keeps its value in the null mask, so it takes no row bytes and does not move
        // fixedOffset.
        if (fixed && c.type != ColumnType::Boolean) {
            bytes::put16(e + 21, fixedOffset);
            fixedOffset = std::uint16_t(fixedOffset + size);
        }
        bytes::put16(e + 23, length);
        if (!fixed)
            ++varCount;
        entries.insert(entries.end(), e, e + 25);
    }
    // Checked only after every column has been counted, since memo and OLE columns can appear
    // anywhere in the design.
    if (maps.longValueMaps.size() != longValues)
        throw Error::forUser("internal: long-value maps do not match the columns");

    bytes::put16(&b[41], std::uint32_t(design.columns.size()));
    bytes::put16(&b[43], varCount);
    bytes::put16(&b[45], std::uint32_t(design.columns.size()));
    bytes::put32(&b[55], pointerFromRowId(maps.used));
    bytes::put32(&b[59], pointerFromRowId(maps.free));
    b.insert(b.end(), entries.begin(), entries.end());
    // Names follow all the entries, each as a 2-byte byte count and then its UTF-16 units; a name
    // of "ID" adds 2 + 4 bytes.
    for (const NewColumn& c : design.columns) {
        std::u16string name = utf8ToUtf16(c.name);
        if (name.empty() || name.size() > 64)
            throw Error::forUser("a column name must have from 1 to 64 characters");
        append16(b, std::uint32_t(name.size() * 2));
        for (char16_t u : name)
            append16(b, u);
    }
    // k steps through maps.longValueMaps in step with the memo and OLE columns, which is why the
    // pairs must be in column order.
    std::size_t k = 0;
    for (std::size_t n = 0; n < design.columns.size(); ++n) {
        const ColumnType t = design.columns[n].type;
        if (t != ColumnType::Memo && t != ColumnType::Ole)
            continue;
        append16(b, std::uint32_t(n));
        append32(b, pointerFromRowId(maps.longValueMaps[k].first));
        append32(b, pointerFromRowId(maps.longValueMaps[k].second));
        ++k;
    }
    append16(b, 0xFFFF);
    // The size includes the end mark and is checked before padding. A single Long column named
    // "ID" gives 63 + 25 + 6 + 2 = 96 bytes.
    if (b.size() > kPageSize)
        throw Error::forUser("the table definition does not fit one page");
    bytes::put32(&b[8], std::uint32_t(b.size()));
    // Free space is the page less the used bytes and 8 more; for 96 used bytes this is 4096 - 96 -
    // 8 = 3992.
    bytes::put16(&b[2], std::uint32_t(kPageSize - b.size() - 8));
    b.resize(kPageSize, 0);
    return b;
}

} // namespace jet::writer
