#include "jet/TableLayout.h"

#include "jet/Error.h"
#include "jet/LittleEndian.h"
#include "jet/PageTransaction.h"
#include "jet/TableDef.h"
#include "jet/TextEncoder.h"
#include "jet/WriteError.h"

#include <algorithm>

namespace jet::writer {
namespace {

// The definition's bytes, continuing pages appended without their 8-byte
// header, and the numbers of the pages they came from.
std::vector<std::uint8_t> readChain(PageTransaction& tx, const WriteFormat& f, std::uint32_t page,
                                    std::vector<std::uint32_t>& pages)
{
    std::vector<std::uint8_t> out;
    std::size_t guard = 0;
    while (page != 0) {
        if (++guard > 64)
            throw WriteError("a table definition runs over too many pages", ErrorKind::Damaged);
        const std::uint8_t* p = tx.read(page);
        if (p[0] != 0x02)
            throw WriteError("page " + std::to_string(page) + " is not a table definition", ErrorKind::Damaged);
        pages.push_back(page);
        if (out.empty())
            out.assign(p, p + f.pageSize);
        else
            out.insert(out.end(), p + 8, p + f.pageSize);
        page = bytes::get32(p + 4);
    }
    return out;
}

ColumnLayout columnFrom(const Column& c)
{
    ColumnLayout col;
    col.name = c.name;
    col.type = coltype::of(c.type);
    col.number = c.number;
    col.varIndex = c.varIndex;
    col.fixedOffset = c.fixedOffset;
    col.length = c.length;
    col.flags = c.flags;
    col.extraFlags = c.miscFlags;
    return col;
}

RealIndexLayout realIndexFrom(const RealIndex& index)
{
    RealIndexLayout ix;
    for (const IndexColumn& c : index.columns)
        ix.columns.push_back({c.column, c.order});
    ix.usedPages = rowIdFromPointer(index.usageMap);
    ix.firstPage = index.firstPage;
    ix.flags = index.flags;
    ix.uniqueCountAt = index.entryOffset + 4;
    return ix;
}

} // namespace

const ColumnLayout* TableLayout::column(const std::string& want) const
{
    for (const auto& c : columns)
        if (equalNamesIgnoringCase(c.name, want))
            return &c;
    return nullptr;
}

std::size_t TableLayout::fixedAreaSize() const
{
    std::size_t end = 0;
    for (const auto& c : columns)
        if (c.fixed() && c.type != coltype::Bool)
            end = std::max<std::size_t>(end, std::size_t(c.fixedOffset) + c.length);
    return end;
}

std::uint16_t TableLayout::rowVarCount() const
{
    std::uint16_t n = 0;
    for (const auto& c : columns)
        if (!c.fixed())
            n = std::max<std::uint16_t>(n, std::uint16_t(c.varIndex + 1));
    return n;
}

std::uint16_t TableLayout::rowColumnCount() const
{
    std::uint16_t n = maxColumns;
    for (const auto& c : columns)
        n = std::max<std::uint16_t>(n, std::uint16_t(c.number + 1));
    return n;
}

TableLayout TableLayout::read(PageTransaction& tx, const WriteFormat& f, std::uint32_t tdefPage)
{
    const std::string damaged = "the definition of table page " + std::to_string(tdefPage) + " is damaged";
    std::vector<std::uint32_t> pages;
    std::vector<std::uint8_t> chain = readChain(tx, f, tdefPage, pages);
    TableDef def;
    try {
        def = parseTableDef(std::move(chain), std::move(pages), f.format(), f.codePage, std::string());
    } catch (const Error&) {
        throw WriteError(damaged, ErrorKind::Damaged);
    }
    if (def.logicalIndexes.size() > 1000 || def.realIndexes.size() > 1000)
        throw WriteError(damaged, ErrorKind::Damaged);

    TableLayout t;
    t.tdefPage = tdefPage;
    t.rowCount = def.rowCount;
    t.autonumber = def.autoNumber;
    t.maxColumns = def.maxColumns;
    t.varColumns = def.varColumnCount;
    t.indexCount = std::uint32_t(def.logicalIndexes.size());
    t.realIndexCount = std::uint32_t(def.realIndexes.size());
    t.usedMap = rowIdFromPointer(bytes::get32(&def.raw[def.layout.usageMap]));
    t.freeMap = rowIdFromPointer(bytes::get32(&def.raw[def.layout.freeMap]));
    for (const Column& c : def.columns)
        t.columns.push_back(columnFrom(c));
    for (const RealIndex& index : def.realIndexes)
        t.realIndexes.push_back(realIndexFrom(index));
    for (const LogicalIndex& index : def.logicalIndexes) {
        // The related table's page is 0 unless the index serves a relationship (kind 2).
        if (index.relatedTablePage != 0 || index.kind == 2)
            t.inRelationship = true;
        t.indexNames.push_back(index.name);
    }
    t.def = std::make_shared<const TableDef>(def);

    if (f.jet4) {
        // Long-value columns' own usage maps, ended by 0xFFFF.
        const std::vector<std::uint8_t>& b = def.raw;
        std::size_t at = def.layout.end;
        while (at + 2 <= b.size()) {
            std::uint16_t num = bytes::get16(&b[at]);
            if (num == 0xFFFF || at + 10 > b.size())
                break;
            for (auto& col : t.columns)
                if (col.number == num)
                    col.lvUsedMap = rowIdFromPointer(bytes::get32(&b[at + 2]));
            at += 10;
        }
    }
    return t;
}

void TableLayout::store(PageTransaction& tx, const WriteFormat& f) const
{
    const Format& o = f.format();
    std::uint8_t* p = tx.modify(tdefPage);
    bytes::put32(p + o.tdefRowCountOffset, rowCount);
    bytes::put32(p + o.tdefAutoNumberOffset, autonumber);
}

} // namespace jet::writer
