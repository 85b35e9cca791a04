#include "jet/Database.h"

#include "jet/DataPage.h"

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
    named([&] {
        auto hold = pager_->holdForReading();
        header_ = readHeader(*pager_);
        if (auto cp = codePageFromNumber(header_.codePage))
            codePage_ = *cp;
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
        if (e.isTable() && sameName(e.name, tableName))
            return e;
    return std::nullopt;
}

TableDef Database::tableDef(std::string_view tableName)
{
    auto hold = named([&] { return reading(); });
    const auto entry = findTable(tableName);
    if (!entry)
        throw Error(name(), "has no table named \"" + std::string(tableName) + "\"");
    return tableDefAt(entry->tableDefPage(), entry->name);
}

TableDef Database::tableDefAt(std::uint32_t page, std::string tableName)
{
    return named([&] {
        auto hold = reading();
        return readTableDef(*pager_, format(), codePage_, page, std::move(tableName));
    });
}

RowScanner Database::scan(const TableDef& table)
{
    return named([&] {
        auto hold = reading();
        return RowScanner(*pager_, format(), table, codePage_);
    });
}

void Database::forEachRow(const TableDef& table, const RowVisitor& visit)
{
    named([&] {
        auto hold = reading();
        RowScanner scanner(*pager_, format(), table, codePage_);
        while (scanner.next())
            visit(scanner.rowId(), scanner.values());
    });
}

bool Database::readRow(const TableDef& table, RowId id, std::vector<Value>& values)
{
    return named([&] {
        auto hold = reading();
        PageRef holder;
        ByteSpan bytes;
        if (!locateRow(*pager_, format(), table.page, id, holder, bytes))
            return false;
        RowCodec codec(format(), table, codePage_);
        std::vector<FieldRef> fields;
        codec.split(bytes, fields);
        values.resize(table.columns.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            codec.decode(*pager_, i, bytes, fields[i], values[i]);
        return true;
    });
}

} // namespace jet
