#include "jet/format/UsageMapWriter.h"

#include "jet/format/DataPage.h"
#include "jet/base/LittleEndian.h"
#include "jet/format/RowSlots.h"
#include "jet/storage/PageTransaction.h"
#include "jet/format/UsageMap.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <cstring>

namespace jet::writer {
namespace {

// A bitmap page of a reference map; anything else means a damaged map, and
// the writer must not set bits in it.
const std::uint8_t* mapPageBytes(PageTransaction& tx, std::uint32_t page)
{
    if (page >= tx.pageCount() || tx.read(page)[0] != kPageUsageMap)
        throw Error::forUser("a usage map points to page " + std::to_string(page) + ", which is not a map page", ErrorKind::Damaged);
    return tx.read(page);
}

} // namespace

UsageMap::UsageMap(PageTransaction& tx, const WriteFormat& f, RowId where) : tx_(tx), f_(f), where_(where) {}

std::vector<std::uint8_t> UsageMap::load() const
{
    if (where_.page >= tx_.pageCount() || tx_.read(where_.page)[0] != 0x01)
        throw Error::forUser("a usage map is said to lie on page " + std::to_string(where_.page) +
                             ", which is not a data page");
    auto s = datapage::slot(tx_.read(where_.page), f_, where_.row);
    if (s.bytes.size() < 5 || (s.bytes[0] != kMapInline && s.bytes[0] != kMapReference))
        throw Error::forUser("a usage map on page " + std::to_string(where_.page) + " is damaged", ErrorKind::Damaged);
    return s.bytes;
}

void UsageMap::save(const std::vector<std::uint8_t>& row)
{
    const std::uint8_t* page = tx_.read(where_.page);
    auto all = datapage::slots(page, f_);
    all[where_.row].bytes = row;
    if (!datapage::store(tx_.modify(where_.page), f_, all))
        throw Error::forUser("a usage map no longer fits its page");
}

// The reader's decoding of the map's row (UsageMap.h). The database's map of
// free pages marks pages past the end of the file, so no limit applies.
std::vector<std::uint32_t> UsageMap::decode(const std::vector<std::uint8_t>& row) const
{
    try {
        return usageMapPages(
            f_.format(), ByteSpan(row),
            [&](std::uint32_t page) { return ByteSpan(mapPageBytes(tx_, page), f_.pageSize); },
            std::uint64_t(1) << 32);
    } catch (const Error& e) {
        if (e.isForUser())
            throw;
        throw Error::forUser("a usage map on page " + std::to_string(where_.page) + " is damaged", ErrorKind::Damaged);
    }
}

std::vector<std::uint32_t> UsageMap::pages() const { return decode(load()); }

bool UsageMap::contains(std::uint32_t page) const
{
    const std::vector<std::uint32_t> all = pages();
    return std::binary_search(all.begin(), all.end(), page);
}

void UsageMap::setBit(std::vector<std::uint8_t>& row, std::uint32_t page, bool on)
{
    if (row[0] == kMapInline) {
        std::uint32_t start = bytes::get32(&row[1]);
        const std::uint32_t span = std::uint32_t(row.size() - 5) * 8;
        bool empty = true;
        for (std::size_t i = 5; i < row.size(); ++i)
            if (row[i])
                empty = false;
        if (on && empty && (page < start || page - start >= span)) {
            start = page - page % 8;
            bytes::put32(&row[1], start);
        }
        if (page >= start && page - start < span) {
            std::uint32_t bit = page - start;
            if (on)
                row[5 + bit / 8] |= std::uint8_t(1 << (bit % 8));
            else
                row[5 + bit / 8] &= std::uint8_t(~(1 << (bit % 8)));
            return;
        }
        if (!on)
            return;
        // The page lies outside the inline window: turn the map into a
        // reference map, which spans the whole file.
        const std::vector<std::uint32_t> existing = decode(row);
        std::fill(row.begin(), row.end(), 0);
        row[0] = kMapReference;
        for (std::uint32_t p : existing)
            setBit(row, p, true);
    }
    const std::uint32_t perPage = (f_.pageSize - 4) * 8;
    std::size_t k = page / perPage;
    if (1 + 4 * k + 4 > row.size())
        throw Error::forUser("the database is too large for a table's usage map");
    std::uint32_t mapPage = bytes::get32(&row[1 + 4 * k]);
    if (mapPage == 0) {
        if (!on)
            return;
        mapPage = allocatePage(tx_, f_);
        std::uint8_t* m = tx_.modify(mapPage);
        m[0] = kPageUsageMap;
        m[1] = 0x01;
        bytes::put32(&row[1 + 4 * k], mapPage);
    }
    std::uint32_t bit = page % perPage;
    mapPageBytes(tx_, mapPage);
    std::uint8_t* m = tx_.modify(mapPage);
    if (on)
        m[4 + bit / 8] |= std::uint8_t(1 << (bit % 8));
    else
        m[4 + bit / 8] &= std::uint8_t(~(1 << (bit % 8)));
}

void UsageMap::add(std::uint32_t page)
{
    auto row = load();
    setBit(row, page, true);
    save(row);
}

void UsageMap::addOwned(std::uint32_t page, std::uint32_t owner)
{
    bool fits = page < tx_.pageCount();
    if (fits) {
        const std::uint8_t* p = tx_.read(page);
        fits = owner == 0 ? datapage::isLongValuePage(p) : p[0] == kPageData && datapage::owner(p) == owner;
    }
    if (!fits)
        throw Error::forUser("the writer was about to list page " + std::to_string(page) +
                                 (owner == 0 ? " as a long-value page" : " as a data page of the table on page " + std::to_string(owner)) +
                                 ", which it is not; the file was left unchanged",
                             ErrorKind::Damaged);
    add(page);
}

void UsageMap::remove(std::uint32_t page)
{
    auto row = load();
    setBit(row, page, false);
    save(row);
}

namespace {

constexpr RowId kFreePages{1, 0};
constexpr std::uint32_t kFirstReusablePage = 3; // past the header, the free-page map and the catalogue

// The inline window of the database's free-page map, or nothing when the map
// is missing or kept by reference (whose pages this engine leaves alone).
bool inFreeMapWindow(PageTransaction& tx, const WriteFormat& f, std::uint32_t page)
{
    const std::uint8_t* p1 = tx.read(1);
    if (p1[0] != 0x01 || datapage::rowCount(p1, f) == 0)
        return false;
    const auto row = datapage::slot(p1, f, 0).bytes;
    if (row.size() < 5 || row[0] != kMapInline)
        return false;
    const std::uint32_t start = bytes::get32(&row[1]);
    return page >= start && page - start < (row.size() - 5) * 8;
}

bool allZero(const std::uint8_t* p, std::uint32_t size)
{
    for (std::uint32_t i = 0; i < size; ++i)
        if (p[i])
            return false;
    return true;
}

// A page inside the file that the free-page map lists and that holds nothing
// (a freed page is zeroed, so a map that says more than it should never
// gives away a page in use). It leaves the map.
std::uint32_t takeFreePage(PageTransaction& tx, const WriteFormat& f)
{
    const std::uint8_t* p1 = tx.read(1);
    if (p1[0] != 0x01 || datapage::rowCount(p1, f) == 0)
        return 0;
    const auto row = datapage::slot(p1, f, 0).bytes;
    if (row.size() < 5 || row[0] != kMapInline)
        return 0;
    UsageMap map(tx, f, kFreePages);
    for (std::uint32_t page : map.pages()) {
        if (page >= tx.pageCount())
            break;
        if (page < kFirstReusablePage || !allZero(tx.read(page), f.pageSize))
            continue;
        map.remove(page);
        return page;
    }
    return 0;
}

} // namespace

std::uint32_t allocatePage(PageTransaction& tx, const WriteFormat& f)
{
    if (std::uint32_t reused = takeFreePage(tx, f))
        return reused;
    std::uint32_t page = tx.append();
    // The free-page map marks pages past the end of the file as free; the
    // new page is no longer. Only inline maps are cleared; a page outside
    // its window was never listed.
    if (inFreeMapWindow(tx, f, page))
        UsageMap(tx, f, kFreePages).remove(page);
    return page;
}

void releasePage(PageTransaction& tx, const WriteFormat& f, std::uint32_t page)
{
    std::memset(tx.modify(page), 0, f.pageSize);
    if (page >= kFirstReusablePage && inFreeMapWindow(tx, f, page))
        UsageMap(tx, f, kFreePages).add(page);
}

} // namespace jet::writer
