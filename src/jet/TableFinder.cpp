#include "jet/TableFinder.h"

#include "jet/LittleEndian.h"
#include "jet/PageTransaction.h"
#include "jet/RowImage.h"
#include "jet/RowSlots.h"
#include "jet/TextEncoder.h"
#include "jet/UsageMapWriter.h"
#include "jet/WriteError.h"

namespace jet::writer {
namespace {

constexpr std::uint32_t kCatalogPage = 2;
constexpr std::uint16_t kTableType = 1;
constexpr std::uint32_t kSystemFlags = 0x80000002u;

bool ownedDataPage(PageTransaction& tx, std::uint32_t page, std::uint32_t tdef)
{
    if (page >= tx.pageCount())
        return false;
    const std::uint8_t* p = tx.read(page);
    return p[0] == 0x01 && datapage::owner(p) == tdef;
}

std::string rowId(RowPointer p) { return std::to_string(p.page) + ":" + std::to_string(p.row); }

} // namespace

LiveRow resolveRow(PageTransaction& tx, const WriteFormat& f, const TableLayout& table, RowPointer home)
{
    if (!ownedDataPage(tx, home.page, table.tdefPage))
        throw WriteError("row " + rowId(home) + " is not a row of table " + table.name);
    datapage::Slot s = datapage::slot(tx.read(home.page), f, home.row);
    if (s.flags & datapage::kDeleted)
        throw WriteError("row " + rowId(home) + " of table " + table.name + " has been deleted");
    LiveRow row{home, home, std::move(s.bytes)};
    for (int hops = 0; s.flags & datapage::kPointer; ++hops) {
        if (hops > 8 || row.bytes.size() < 4)
            throw WriteError("row " + rowId(home) + " of table " + table.name + " has a damaged overflow pointer", ErrorKind::Damaged);
        row.at = RowPointer::fromRaw(bytes::get32(row.bytes.data()));
        if (!ownedDataPage(tx, row.at.page, table.tdefPage))
            throw WriteError("row " + rowId(home) + " of table " + table.name + " has a damaged overflow pointer", ErrorKind::Damaged);
        s = datapage::slot(tx.read(row.at.page), f, row.at.row);
        row.bytes = std::move(s.bytes);
        // The moved row itself carries the deleted flag so that scans pass it by.
        if ((s.flags & (datapage::kDeleted | datapage::kPointer)) == (datapage::kDeleted | datapage::kPointer))
            throw WriteError("row " + rowId(home) + " of table " + table.name + " has been deleted");
    }
    return row;
}

void forEachRow(PageTransaction& tx, const WriteFormat& f, const TableLayout& table,
                const std::function<bool(const LiveRow&)>& visit)
{
    UsageMap map(tx, f, table.usedMap);
    for (std::uint32_t page : map.pages()) {
        if (!ownedDataPage(tx, page, table.tdefPage))
            continue;
        auto slots = datapage::slots(tx.read(page), f);
        for (std::uint32_t r = 0; r < slots.size(); ++r) {
            if (slots[r].flags & datapage::kDeleted)
                continue;
            LiveRow row = (slots[r].flags & datapage::kPointer) ? resolveRow(tx, f, table, {page, r})
                                                               : LiveRow{{page, r}, {page, r}, slots[r].bytes};
            if (!visit(row))
                return;
        }
    }
}

std::vector<TableEntry> listTables(PageTransaction& tx, const WriteFormat& f)
{
    TableLayout catalog = TableLayout::read(tx, f, kCatalogPage);
    catalog.name = "MSysObjects";
    const ColumnLayout* id = catalog.column("Id");
    const ColumnLayout* name = catalog.column("Name");
    const ColumnLayout* type = catalog.column("Type");
    const ColumnLayout* flags = catalog.column("Flags");
    if (!id || !name || !type)
        throw WriteError("the catalogue of the database is damaged", ErrorKind::Damaged);
    auto index = [&](const ColumnLayout* c) { return std::size_t(c - catalog.columns.data()); };
    std::vector<TableEntry> out;
    forEachRow(tx, f, catalog, [&](const LiveRow& row) {
        auto cells = splitRow(catalog, f, row.bytes);
        const Cell& typeCell = cells[index(type)];
        const Cell& idCell = cells[index(id)];
        const Cell& nameCell = cells[index(name)];
        if (!typeCell.present || typeCell.bytes.size() < 2 || bytes::get16(typeCell.bytes.data()) != kTableType)
            return true;
        if (!idCell.present || idCell.bytes.size() < 4 || !nameCell.present)
            return true;
        TableEntry e;
        e.tdefPage = bytes::get32(idCell.bytes.data()) & 0x00FFFFFF;
        e.name = f.jet4 ? decodeJet4Text(nameCell.bytes.data(), nameCell.bytes.size())
                        : decodeToUtf8(f.codePage, std::string_view(reinterpret_cast<const char*>(nameCell.bytes.data()),
                                                                   nameCell.bytes.size()));
        if (flags) {
            const Cell& fl = cells[index(flags)];
            e.system = fl.present && fl.bytes.size() >= 4 && (bytes::get32(fl.bytes.data()) & kSystemFlags) != 0;
        }
        out.push_back(std::move(e));
        return true;
    });
    return out;
}

TableEntry findTable(PageTransaction& tx, const WriteFormat& f, const std::string& name)
{
    for (auto& e : listTables(tx, f))
        if (equalNamesIgnoringCase(e.name, name))
            return e;
    // The catalogue is defined on page 2 even before it lists itself.
    if (equalNamesIgnoringCase(name, "MSysObjects"))
        return TableEntry{"MSysObjects", kCatalogPage, true};
    throw WriteError("the database has no table named " + name);
}

} // namespace jet::writer
