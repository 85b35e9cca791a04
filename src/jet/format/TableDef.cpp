/*
 * Reads a table's definition. readChain follows the definition pages through their next-page links
 * and joins them into one buffer; parseTableDef walks that buffer in a set order (header fields,
 * physical index entries, column entries, column names, physical index definitions, logical index
 * definitions and names, then Jet 4 long-value maps), noting in DefinitionOffsets where each part
 * sits so a writer can patch it later. Every offset and size comes from Format, so one walk serves
 * Jet 3 and Jet 4. readTableDef wraps any Error with the table and file names.
 */
#include "jet/format/TableDef.h"
#include "text/Names.h"

#include <algorithm>
#include <unordered_set>

#include "jet/base/ByteSpan.h"
#include "jet/format/DataPage.h"
#include "jet/storage/Pager.h"
#include "jet/format/TextCodec.h"

namespace jet {

namespace {

constexpr std::size_t kNextPageOffset = 4;
// The first page is kept whole and later pages lose these 8 bytes, so raw offsets within the first
// page match the page itself.
constexpr std::size_t kContinuationHeader = 8;
// Each physical index definition reserves 10 column slots of 3 bytes: a column number and an order
// byte.
constexpr std::size_t kIndexColumnSlots = 10;
constexpr std::uint16_t kNoColumn = 0xFFFF;

// Joins the chain of definition pages, refusing loops and foreign pages.
void readChain(Pager& pager, std::uint32_t first, const std::string& name, std::vector<std::uint32_t>& pages,
               std::vector<std::uint8_t>& raw)
{
    // A page met twice means the chain loops; without this set such a chain would never end.
    std::unordered_set<std::uint32_t> seen;
    std::uint32_t next = first;
    while (next != 0) {
        if (!seen.insert(next).second)
            throw Error("the definition of table \"" + name + "\" loops back to page " + std::to_string(next));
        PageRef page = pager.page(next);
        if ((*page)[0] != kPageTableDef)
            throw Error("page " + std::to_string(next) + " should hold the definition of table \"" + name +
                        "\" but is of kind " + std::to_string((*page)[0]));
        pages.push_back(next);
        if (raw.empty())
            raw.assign(page->begin(), page->end());
        else
            raw.insert(raw.end(), page->begin() + kContinuationHeader, page->end());
        // A next-page value of 0 ends the chain.
        next = get32(*page, kNextPageOffset);
    }
}

void checkCount(std::uint64_t count, std::size_t entrySize, std::size_t available, const char* what)
{
    // Dividing the room instead of multiplying the count cannot overflow; with 40 bytes left and
    // 18-byte entries, 2 fit, so a claim of 3 throws.
    if (entrySize == 0 || count > available / entrySize)
        throw Error(std::string("the table definition claims ") + std::to_string(count) + " " + what +
                    ", more than it has room for");
}

// One name: an 8-bit string with a 1-byte length (Jet 3) or UCS-2 with a
// 2-byte length in bytes (Jet 4). Advances pos past it.
std::string readName(const Format& f, text::CodePage cp, ByteSpan raw, std::size_t& pos)
{
    // Jet 4 lengths count bytes, not characters.
    const std::size_t length = f.nameLengthSize == 1 ? get8(raw, pos) : get16(raw, pos);
    pos += f.nameLengthSize;
    std::string name = decodeText(f, cp, sub(raw, pos, length));
    pos += length;
    return name;
}

} // namespace

unsigned Column::fixedSize() const
{
    const unsigned size = fixedSizeOf(type);
    // A type with no size of its own takes the stored length; Boolean keeps 0, as its value is not
    // stored in the fixed area.
    return size != 0 ? size : (type == ColumnType::Boolean ? 0u : length);
}

const Column* TableDef::findColumn(std::string_view columnName) const
{
    const int i = columnIndex(columnName);
    return i < 0 ? nullptr : &columns[static_cast<std::size_t>(i)];
}

int TableDef::columnIndex(std::string_view columnName) const
{
    // A linear scan; when two names compare equal, the first one wins.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (text::sameName(columns[i].name, columnName))
            return static_cast<int>(i);
    return -1;
}

bool TableDef::inRelationship() const
{
    // The related table's page is 0 unless the index serves a relationship (kind 2).
    for (const LogicalIndex& index : logicalIndexes)
        if (index.relatedTablePage != 0 || index.kind == 2)
            return true;
    return false;
}

std::size_t TableDef::fixedAreaSize() const
{
    std::size_t end = 0;
    // The area ends at the furthest end of any fixed column, not their sum: columns at offset 0
    // length 4 and offset 4 length 8 give 12.
    for (const Column& c : columns)
        if (c.isFixed() && c.type != ColumnType::Boolean)
            end = std::max<std::size_t>(end, std::size_t(c.fixedOffset) + c.length);
    return end;
}

std::uint16_t TableDef::rowVarCount() const
{
    std::uint16_t n = 0;
    // The highest varIndex plus one, so gaps count: varIndex 0 and 3 give 4.
    for (const Column& c : columns)
        if (!c.isFixed())
            n = std::max<std::uint16_t>(n, std::uint16_t(c.varIndex + 1));
    return n;
}

std::uint16_t TableDef::rowColumnCount() const
{
    // Starts from the header's maxColumns, so deleted high-numbered columns still count.
    std::uint16_t n = maxColumns;
    for (const Column& c : columns)
        n = std::max<std::uint16_t>(n, std::uint16_t(c.number + 1));
    return n;
}

TableDef readTableDef(Pager& pager, const Format& format, text::CodePage codePage, std::uint32_t page, std::string name)
{
    try {
        std::vector<std::uint32_t> pages;
        std::vector<std::uint8_t> raw;
        readChain(pager, page, name, pages, raw);
        return parseTableDef(std::move(raw), std::move(pages), format, codePage, name);
    } catch (const Error& e) {
        throw e.within("the definition of table \"" + name + "\"", pager.name());
    }
}

TableDef parseTableDef(std::vector<std::uint8_t> bytes, std::vector<std::uint32_t> pages, const Format& f,
                       text::CodePage cp, std::string name)
{
    TableDef def;
    def.name = std::move(name);
    // An empty page list leaves page 0.
    def.page = pages.empty() ? 0 : pages.front();
    def.pages = std::move(pages);
    def.raw = std::move(bytes);
    const ByteSpan raw(def.raw);

    DefinitionOffsets& L = def.layout;
    L.rowCount = f.tdefRowCountOffset;
    L.autoNumber = f.tdefAutoNumberOffset;
    L.usageMap = f.tdefUsageMapOffset;
    L.freeMap = f.tdefFreeMapOffset;

    def.rowCount = get32(raw, L.rowCount);
    def.autoNumber = get32(raw, L.autoNumber);
    def.tableType = get8(raw, f.tdefTableTypeOffset);
    def.maxColumns = get16(raw, f.tdefMaxColumnsOffset);
    def.varColumnCount = get16(raw, f.tdefVarColumnsOffset);
    const std::uint16_t columnCount = get16(raw, f.tdefColumnCountOffset);
    const std::uint32_t logicalCount = get32(raw, f.tdefIndexCountOffset);
    const std::uint32_t realCount = get32(raw, f.tdefRealIndexCountOffset);
    def.usageMap = rowIdFromPointer(get32(raw, L.usageMap));
    def.freeMap = rowIdFromPointer(get32(raw, L.freeMap));

    std::size_t pos = f.tdefBlockEnd;
    // Each count is checked against the room after the header block before it sizes a vector, so a
    // damaged count cannot ask for billions of entries; names are counted at their length field's
    // size, the least room each needs.
    checkCount(realCount, f.realIndexEntrySize + f.realIndexDefSize, raw.size() - pos, "physical indexes");
    checkCount(columnCount, f.columnEntrySize + f.nameLengthSize, raw.size() - pos, "columns");
    checkCount(logicalCount, f.logicalIndexDefSize + f.nameLengthSize, raw.size() - pos, "logical indexes");

    // Per physical index: its row count.
    L.realIndexEntries = pos;
    def.realIndexes.resize(realCount);
    for (auto& index : def.realIndexes) {
        index.entryOffset = pos;
        // The row count is at byte 4 of each entry, where RealIndex::rowCountOffset() also points.
        index.rowCount = get32(raw, pos + 4);
        pos += f.realIndexEntrySize;
    }

    // Columns, then their names.
    L.columns = pos;
    def.columns.resize(columnCount);
    for (auto& c : def.columns) {
        const ByteSpan e = sub(raw, pos, f.columnEntrySize);
        c.entryOffset = pos;
        c.type = static_cast<ColumnType>(e[0]);
        c.number = get16(e, f.columnNumberOffset);
        c.varIndex = get16(e, f.columnVarIndexOffset);
        c.rowNumber = get16(e, f.columnRowNumberOffset);
        c.flags = e[f.columnFlagsOffset];
        // An offset of 0 in Format means the format has no such byte, and the flags stay 0; the
        // code page below is read the same way.
        c.miscFlags = f.columnMiscFlagsOffset ? e[f.columnMiscFlagsOffset] : 0;
        c.fixedOffset = get16(e, f.columnFixedOffsetOffset);
        c.length = get16(e, f.columnLengthOffset);
        if (c.type == ColumnType::Numeric) {
            c.precision = e[f.columnPrecisionOffset];
            c.scale = e[f.columnPrecisionOffset + 1];
        }
        if (isTextual(c.type)) {
            c.sortOrder = get16(e, f.columnSortOrderOffset);
            if (f.wide)
                c.sortOrderVersion = e[f.columnSortOrderOffset + 3];
            if (f.columnCodePageOffset)
                c.codePage = get16(e, f.columnCodePageOffset);
        }
        pos += f.columnEntrySize;
    }
    L.columnNames = pos;
    // Names follow the entries in the same order, so this second pass pairs each name with its
    // column; this must happen before the final sort.
    for (auto& c : def.columns)
        c.name = readName(f, cp, raw, pos);

    // Physical index definitions.
    L.realIndexDefs = pos;
    for (auto& index : def.realIndexes) {
        const ByteSpan d = sub(raw, pos, f.realIndexDefSize);
        index.defOffset = pos;
        std::size_t p = f.realIndexDefLead;
        // After the 10 slots, p points at the usage-map pointer, then the first page, then the
        // flags after a format-specific skip.
        for (std::size_t slot = 0; slot < kIndexColumnSlots; ++slot, p += 3) {
            const std::uint16_t column = get16(d, p);
            if (column != kNoColumn)
                index.columns.push_back(IndexColumn{column, d[p + 2] == 0x01, d[p + 2]});
        }
        index.usageMap = rowIdFromPointer(get32(d, p));
        index.firstPage = get32(d, p + 4);
        index.flags = d[p + 8 + f.realIndexFlagsSkip];
        pos += f.realIndexDefSize;
    }

    // Logical index definitions, then their names.
    L.logicalIndexDefs = pos;
    def.logicalIndexes.resize(logicalCount);
    for (auto& index : def.logicalIndexes) {
        const ByteSpan d = sub(raw, pos, f.logicalIndexDefSize);
        index.defOffset = pos;
        const std::size_t p = f.logicalIndexDefLead;
        index.number = get32(d, p);
        index.realIndex = get32(d, p + 4);
        index.relatedTableType = d[p + 8];
        index.relatedIndex = static_cast<std::int32_t>(get32(d, p + 9));
        index.relatedTablePage = get32(d, p + 13);
        index.cascadeUpdates = d[p + 17] != 0;
        index.cascadeDeletes = d[p + 18] != 0;
        index.kind = d[p + 19];
        pos += f.logicalIndexDefSize;
    }
    L.logicalIndexNames = pos;
    for (auto& index : def.logicalIndexes)
        index.name = readName(f, cp, raw, pos);
    // Names end here; in Jet 4 the long-value maps follow.
    L.end = pos;

    // Jet 4: the long-value columns' own usage maps, ended by 0xFFFF.
    if (f.wide) {
        std::size_t at = pos;
        // Each entry is 10 bytes: a column number, then a 4-byte map pointer. The loop stops
        // without error at 0xFFFF, at a cut-off entry or at the end; a number matching no column
        // is ignored.
        while (at + 2 <= raw.size()) {
            const std::uint16_t number = get16(raw, at);
            if (number == kNoColumn || at + 10 > raw.size())
                break;
            for (auto& c : def.columns)
                if (c.number == number)
                    c.longValueMap = rowIdFromPointer(get32(raw, at + 2));
            at += 10;
        }
    }

    // Sorting comes last, after names and maps were matched by entry order and number; entryOffset
    // moves with each column, so patches still find its bytes.
    std::stable_sort(def.columns.begin(), def.columns.end(),
                     [](const Column& a, const Column& b) { return a.number < b.number; });
    return def;
}

} // namespace jet
