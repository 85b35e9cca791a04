/*
 * Database owns one Pager, plus copies of the header and the catalogue taken when it was built.
 * Each method that reads pages first takes the pager's shared read hold, and does its work inside
 * named(), so an Error without a file name is thrown again naming this database. tableDef looks
 * the table up in the cached catalogue. tableDefAt then reads the definition from its page and
 * fills in the result types of calculated columns from the catalogue's property blobs.
 */
#include "jet/read/Database.h"
#include "text/Names.h"

#include "jet/format/ColumnProperties.h"
#include "jet/format/TextCodec.h"

#include "jet/format/DataPage.h"

namespace jet {

Database Database::open(const std::string& path)
{
    return Database(std::make_unique<FileSource>(path));
}

Database Database::openMemory(std::vector<std::uint8_t> bytes, std::string name)
{
    return Database(std::make_unique<MemorySource>(std::move(name), std::move(bytes)));
}

Database::Database(std::unique_ptr<PageSource> source) : pager_(std::make_unique<Pager>(std::move(source)))
{
    // Header, code page and catalogue are read under one hold, so the catalogue matches the header
    // it was read with.
    named([&] {
        auto hold = pager_->holdForReading();
        header_ = readHeader(*pager_);
        // A code page number this engine does not know leaves the Windows-1252 default in place.
        if (auto cp = text::codePageFromNumber(header_.codePage))
            codePage_ = *cp;
        // format() comes from header_, so this step must follow readHeader.
        catalog_ = readCatalog(*pager_, format(), codePage_);
    });
}

Pager::ReadHold Database::reading() { return pager_->holdForReading(); }

void Database::reloadCatalog()
{
    named([&] {
        auto hold = pager_->holdForReading();
        catalog_ = readCatalog(*pager_, format(), codePage_);
    });
}

std::vector<std::string> Database::tableNames() const
{
    std::vector<std::string> names;
    for (const auto& e : catalog_)
        if (e.isUserTable())
            names.push_back(e.name);
    return names;
}

std::optional<CatalogEntry> Database::findTable(std::string_view tableName) const
{
    for (const auto& e : catalog_)
        if (e.isTable() && text::sameName(e.name, tableName))
            return e;
    return std::nullopt;
}

TableDef Database::tableDef(std::string_view tableName)
{
    // The hold is taken before the catalogue lookup and lasts through the nested tableDefAt call.
    auto hold = named([&] { return reading(); });
    const auto entry = findTable(tableName);
    if (!entry)
        throw Error(name(), "has no table named \"" + std::string(tableName) + "\"");
    // The catalogue's own spelling of the name is passed on, not the caller's, which may differ in
    // case.
    return tableDefAt(entry->tableDefPage(), entry->name);
}

TableDef Database::tableDefAt(std::uint32_t page, std::string tableName)
{
    return named([&] {
        auto hold = reading();
        TableDef def = readTableDef(*pager_, format(), codePage_, page, std::move(tableName));
        applyResultTypes(def);
        return def;
    });
}

// A calculated column (Access 2010 and later) keeps the type of its result
// in its "ResultType" property; the type in its definition is the one it
// had before. Without the property the column keeps that type. Its
// "Expression" property is kept too.
void Database::applyResultTypes(TableDef& def)
{
    // A table with no calculated column, or the catalogue itself, never causes the second read of
    // the catalogue below.
    bool calculated = false;
    for (const auto& c : def.columns)
        calculated = calculated || c.isCalculated();
    if (!calculated || def.page == kCatalogPage)
        return;
    // The rows are read from the pages here, not from catalog_, because CatalogEntry keeps no
    // LvProp field.
    const TableDef objects = readTableDef(*pager_, format(), codePage_, kCatalogPage, "MSysObjects");
    const int idAt = objects.columnIndex("Id");
    const int propAt = objects.columnIndex("LvProp");
    // Without an Id or LvProp column, every column keeps the type from its definition.
    if (idAt < 0 || propAt < 0)
        return;
    RowScanner scanner(*pager_, format(), objects, codePage_);
    while (scanner.next()) {
        const auto& values = scanner.values();
        const auto* id = std::get_if<std::int32_t>(&values[std::size_t(idAt)]);
        const auto* blob = std::get_if<Bytes>(&values[std::size_t(propAt)]);
        // The low 24 bits of Id name the definition page, as in CatalogEntry::tableDefPage. For
        // example, id 0x0100007B matches the table on page 123.
        if (!id || !blob || (std::uint32_t(*id) & 0x00FFFFFFu) != def.page)
            continue;
        for (auto& c : def.columns) {
            if (!c.isCalculated())
                continue;
            const auto type = findProperty(*blob, c.name, "ResultType");
            // Only a one-byte property is taken as a type code; any other size leaves the column's
            // type as it was.
            if (type && type->size() == 1)
                c.type = static_cast<ColumnType>((*type)[0]);
            if (const auto expression = findProperty(*blob, c.name, "Expression"))
                c.expression = decodeJet4Text(ByteSpan(*expression));
        }
        // Only the first matching catalogue row is used; the scan stops there.
        return;
    }
}

RowScanner Database::scan(const TableDef& table)
{
    return named([&] {
        auto hold = reading();
        // The hold covers only building the scanner, which reads the map of data pages. Later
        // next() calls run without it.
        return RowScanner(*pager_, format(), table, codePage_);
    });
}

void Database::forEachRow(const TableDef& table, const RowVisitor& visit)
{
    // forEachRow goes through walkRows, so both run under the same single hold.
    walkRows(table, [&](RowScanner& scanner) { visit(scanner.rowId(), scanner.values()); });
}

void Database::walkRows(const TableDef& table, const ScanVisitor& visit)
{
    named([&] {
        // The hold lasts the whole walk, including every visit call.
        auto hold = reading();
        RowScanner scanner(*pager_, format(), table, codePage_);
        while (scanner.next())
            visit(scanner);
    });
}

bool Database::readRow(const TableDef& table, RowId id, std::vector<Value>& values)
{
    return named([&] {
        auto hold = reading();
        PageRef holder;
        ByteSpan bytes;
        // Returns false only when the starting slot is deleted. A moved row is followed to where
        // it now lives.
        if (!locateRow(*pager_, format(), table.page, id, holder, bytes))
            return false;
        RowCodec codec(format(), table, codePage_);
        std::vector<FieldRef> fields;
        codec.split(bytes, fields);
        // values is sized to the column count, and each field that split produced is decoded into
        // the matching place.
        values.resize(table.columns.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            codec.decode(*pager_, i, bytes, fields[i], values[i]);
        return true;
    });
}

} // namespace jet
