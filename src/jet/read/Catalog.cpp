/*
 * Reads the catalogue table's definition from its fixed page and makes sure the five columns it
 * needs are there. It then walks every row with a RowScanner and copies the name, id, parent, type
 * and flags into one CatalogEntry per row, in row order. Integer columns may come back as 32-, 16-
 * or 8-bit values, so asInteger widens whichever one is present.
 */
#include "jet/read/Catalog.h"

#include "jet/base/Error.h"
#include "jet/read/RowScanner.h"
#include "jet/format/TableDef.h"

namespace jet {

namespace {

// Any other alternative the Value holds gives 0, so a row whose id or flags field is not an
// integer gets 0 there.
std::int64_t asInteger(const Value& v)
{
    if (auto p = std::get_if<std::int32_t>(&v))
        return *p;
    if (auto p = std::get_if<std::int16_t>(&v))
        return *p;
    if (auto p = std::get_if<std::uint8_t>(&v))
        return *p;
    return 0;
}

int requireColumn(const TableDef& def, const char* name)
{
    const int i = def.columnIndex(name);
    // The error carries no file name; Database runs readCatalog inside named(), which adds it.
    if (i < 0)
        throw Error(std::string("the catalogue of objects has no column \"") + name + "\"");
    return i;
}

} // namespace

std::vector<CatalogEntry> readCatalog(Pager& pager, const Format& format, text::CodePage codePage)
{
    const TableDef def = readTableDef(pager, format, codePage, kCatalogPage, "MSysObjects");
    const auto idColumn = static_cast<std::size_t>(requireColumn(def, "Id"));
    const auto parentColumn = static_cast<std::size_t>(requireColumn(def, "ParentId"));
    const auto nameColumn = static_cast<std::size_t>(requireColumn(def, "Name"));
    const auto typeColumn = static_cast<std::size_t>(requireColumn(def, "Type"));
    const auto flagsColumn = static_cast<std::size_t>(requireColumn(def, "Flags"));

    std::vector<CatalogEntry> entries;
    RowScanner scan(pager, format, def, codePage);
    while (scan.next()) {
        CatalogEntry e;
        // A row whose name field is not a text keeps an empty name.
        if (auto name = std::get_if<std::string>(&scan.value(nameColumn)))
            e.name = *name;
        e.id = static_cast<std::int32_t>(asInteger(scan.value(idColumn)));
        e.parentId = static_cast<std::int32_t>(asInteger(scan.value(parentColumn)));
        e.type = static_cast<std::int16_t>(asInteger(scan.value(typeColumn)));
        // Going through int64 keeps the bit pattern: a flags field stored as the int32 -2147483646
        // becomes 0x80000002.
        e.flags = static_cast<std::uint32_t>(asInteger(scan.value(flagsColumn)));
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace jet
