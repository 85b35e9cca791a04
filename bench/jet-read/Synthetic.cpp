#include "Synthetic.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "jet/format/DataPage.h"
#include "jet/Jet.h"
#include "jet/format/UsageMap.h"

namespace {

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

} // namespace

std::vector<std::uint8_t> makeSyntheticDatabase(const std::string& seedPath, const std::string& table,
                                                std::uint32_t extraPages)
{
    std::ifstream in(seedPath, std::ios::binary);
    std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};

    jet::Database db = jet::Database::openMemory(file, seedPath);
    const jet::Format& f = db.format();
    const std::uint32_t pageSize = f.pageSize;
    const jet::TableDef def = db.tableDef(table);

    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<std::uint32_t> pages{};
    jet::RowScanner scan = db.scan(def);
    while (scan.next()) {
        rows.emplace_back(scan.rowBytes().begin(), scan.rowBytes().end());
        pages.push_back(scan.rowId().page);
    }
    if (rows.empty())
        throw std::runtime_error("table " + table + " has no rows to copy");

    // New data pages, packed with copies of the rows in turn.
    const std::uint32_t first = db.pager().pageCount();
    file.resize(static_cast<std::size_t>(first) * pageSize);
    std::size_t next = 0;
    for (std::uint32_t p = 0; p < extraPages; ++p) {
        std::vector<std::uint8_t> page(pageSize, 0);
        page[0] = jet::kPageData;
        page[1] = 0x01;
        put32(page, jet::kDataPageOwnerOffset, def.page);
        std::size_t end = pageSize;
        std::uint16_t count = 0;
        for (;;) {
            const auto& row = rows[next % rows.size()];
            const std::size_t tableEnd = f.dataRowCountOffset + 2 + 2 * (count + 1u);
            if (end < row.size() + tableEnd || count == 255)
                break;
            end -= row.size();
            std::copy(row.begin(), row.end(), page.begin() + static_cast<std::ptrdiff_t>(end));
            put16(page, f.dataRowCountOffset + 2 + 2u * count, static_cast<std::uint32_t>(end));
            ++count;
            ++next;
        }
        put16(page, f.dataRowCountOffset, count);
        put16(page, 2, static_cast<std::uint32_t>(end - (f.dataRowCountOffset + 2 + 2u * count)));
        file.insert(file.end(), page.begin(), page.end());
    }

    // Bitmap pages for a reference map covering the old pages and the new.
    std::vector<std::uint32_t> owned = jet::readUsageMap(db.pager(), f, def.usageMap);
    for (std::uint32_t p = 0; p < extraPages; ++p)
        owned.push_back(first + p);
    const std::uint32_t bitsPerPage = (pageSize - static_cast<std::uint32_t>(jet::kMapPageBitmapOffset)) * 8;
    const std::uint32_t lastPage = first + extraPages - 1;
    const std::uint32_t mapPages = lastPage / bitsPerPage + 1;
    const std::uint32_t firstMap = static_cast<std::uint32_t>(file.size() / pageSize);
    file.resize(file.size() + static_cast<std::size_t>(mapPages) * pageSize, 0);
    for (std::uint32_t m = 0; m < mapPages; ++m) {
        const std::size_t at = static_cast<std::size_t>(firstMap + m) * pageSize;
        file[at] = jet::kPageUsageMap;
        file[at + 1] = 0x01;
    }
    for (std::uint32_t p : owned) {
        const std::size_t at = static_cast<std::size_t>(firstMap + p / bitsPerPage) * pageSize +
                               jet::kMapPageBitmapOffset + (p % bitsPerPage) / 8;
        file[at] |= static_cast<std::uint8_t>(1u << (p % 8));
    }

    // Rewrite the table's map row as a reference map.
    const jet::PageRef mapPage = db.pager().page(def.usageMap.page);
    const jet::RowSlot slot = jet::pageRowSlot(f, *mapPage, def.usageMap.row);
    if (slot.size() < 1 + 4u * mapPages)
        throw std::runtime_error("the usage map row is too small for the new map");
    const std::size_t rowAt = static_cast<std::size_t>(def.usageMap.page) * pageSize + slot.start;
    std::fill(file.begin() + static_cast<std::ptrdiff_t>(rowAt),
              file.begin() + static_cast<std::ptrdiff_t>(rowAt + slot.size()), 0);
    file[rowAt] = jet::kMapReference;
    for (std::uint32_t m = 0; m < mapPages; ++m)
        put32(file, rowAt + 1 + 4u * m, firstMap + m);
    return file;
}
