/*
 * locateRow finds one row by id, following moved-row pointers from page to page. RowScanner walks
 * a table's map of data pages, skipping pages the table no longer owns and reading up to 32 map
 * entries ahead at a time. It splits each live row into fields but decodes values only when asked.
 * rowNumber_ grows with each loaded row, and decodedIn_ records the row number each column was
 * last decoded for, so values() and value() decode only what is stale. Errors are thrown again
 * naming the table and the file.
 */
#include "jet/read/RowScanner.h"

#include <algorithm>
#include <string>

#include "jet/format/DataPage.h"
#include "jet/format/UsageMap.h"

namespace jet {

namespace {

// Access moves a row at most once; a longer chain is damage.
constexpr int kMaxMoves = 8;

// The pages of the table's map read ahead at a time, consecutive ones in one read.
constexpr std::size_t kPrefetchPages = 32;

bool ownedData(ByteSpan page, std::uint32_t tablePage)
{
    return page[0] == kPageData && pageOwner(page.data()) == tablePage;
}

} // namespace

bool locateRow(Pager& pager, const Format& format, std::uint32_t tablePage, RowId id, PageRef& holder,
               ByteSpan& bytes, RowId* where)
{
    // at follows the chain, so where reports the row's final place while id stays its starting
    // place.
    RowId at = id;
    holder = pager.page(id.page);
    // A starting page that is not this table's data page throws rather than returning false.
    if (!ownedData(*holder, tablePage))
        throw Error("page " + std::to_string(id.page) + " is not a data page of this table");
    RowSlot slot = pageRowSlot(format, *holder, id.row);
    // Only the starting slot's deleted mark means the row is gone.
    if (slot.deleted)
        return false;
    // At most 8 hops are followed. If the slot reached after the eighth still overflows, moves
    // equals kMaxMoves and the call throws.
    for (int moves = 0; slot.overflow; ++moves) {
        if (moves == kMaxMoves)
            throw Error("row " + std::to_string(id.row) + " on page " + std::to_string(id.page) +
                        " was moved too many times (a loop?)");
        // The first four bytes of a moved row's slot hold the pointer to its new place.
        if (slot.size() < 4)
            throw Error("a moved row on page " + std::to_string(id.page) + " has no room for its new address");
        const RowId target = rowIdFromPointer(get32(slotBytes(*holder, slot), 0));
        at = target;
        holder = pager.page(target.page);
        if (!ownedData(*holder, tablePage))
            throw Error("a moved row points to page " + std::to_string(target.page) +
                        ", which is not a data page of this table");
        slot = pageRowSlot(format, *holder, target.row);
        // The new place is marked deleted so that a page walk passes it by;
        // the row counts as deleted only where it started.
        if (slot.deleted) {
            // A target slot marked deleted is checked to lie within its page before its bytes are
            // taken.
            if (!slotFits(format, *holder, slot))
                throw Error("a moved row has offsets outside its page");
            slot.deleted = false;
        }
    }
    bytes = slotBytes(*holder, slot);
    if (where)
        *where = at;
    return true;
}

RowScanner::RowScanner(Pager& pager, const Format& format, const TableDef& table, text::CodePage codePage)
    : pager_(pager), format_(format), table_(table), codec_(format, table, codePage)
{
    // Reading the map is wrapped so that a damaged map names the table and the file.
    named([&] { pages_ = readUsageMap(pager, format, table.usageMap); });
    values_.resize(table.columns.size());
    decodedIn_.assign(table.columns.size(), 0);
}

// Uses the given page list instead of reading the table's map.
RowScanner::RowScanner(Pager& pager, const Format& format, const TableDef& table, text::CodePage codePage,
                       std::vector<std::uint32_t> pages)
    : pager_(pager), format_(format), table_(table), codec_(format, table, codePage), pages_(std::move(pages))
{
    values_.resize(table.columns.size());
    decodedIn_.assign(table.columns.size(), 0);
}

template <typename F>
auto RowScanner::named(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const Error& e) {
        throwNamed(e);
    }
}

void RowScanner::throwNamed(const Error& e) const
{
    // Adds the table name and the file name as context to the caught error and throws the result.
    throw e.within("table \"" + table_.name + "\"", pager_.name());
}

bool RowScanner::loadRow(const PageRef& page, std::uint16_t row)
{
    // rowCount_ is passed as the bound for the slot number on this page.
    const RowSlot slot = pageRowSlot(format_, *page, row, rowCount_);
    if (slot.deleted)
        return false;
    // id_ stays the row's starting place even when the row was moved; rowPage_ holds the page that
    // has its bytes.
    id_ = RowId{pages_[pageIndex_], row};
    moved_ = slot.overflow;
    if (slot.overflow) {
        ByteSpan bytes;
        // locateRow reads the starting slot again and follows the chain. rowPage_ keeps the target
        // page loaded so that row_ stays valid.
        if (!locateRow(pager_, format_, table_.page, id_, rowPage_, bytes))
            return false;
        row_ = bytes;
    } else {
        // Holding the page in rowPage_ keeps row_ valid even after page_ moves on.
        rowPage_ = page;
        row_ = slotBytes(*page, slot);
    }
    codec_.split(row_, fields_);
    // Raising rowNumber_ makes every column's decodedIn_ stamp stale, so each column is decoded
    // afresh for the new row.
    ++rowNumber_;
    allDecoded_ = false;
    return true;
}

bool RowScanner::next()
{
    return named([&] { return advance(); });
}

bool RowScanner::advance()
{
    for (;;) {
        // Rows remain on the current page; a deleted slot is skipped and the loop tries the next
        // one.
        if (page_ && nextRow_ < rowCount_) {
            const std::uint16_t row = nextRow_++;
            if (loadRow(page_, row))
                return true;
            continue;
        }
        // Only a finished page advances the index; on the first call page_ is empty and pageIndex_
        // stays at 0.
        if (page_)
            ++pageIndex_;
        page_.reset();
        // Find the next page that is a data page of this table; the map may
        // also mark pages that have since gone to other uses.
        while (pageIndex_ < pages_.size()) {
            // With a map of 70 pages, the read-ahead covers 32 pages at index 0, 32 at index 32
            // and 6 at index 64.
            if (pageIndex_ >= prefetchedTo_) {
                const std::size_t count = std::min(kPrefetchPages, pages_.size() - pageIndex_);
                pager_.prefetch(std::span<const std::uint32_t>(pages_).subspan(pageIndex_, count));
                prefetchedTo_ = pageIndex_ + count;
            }
            PageRef page = pager_.page(pages_[pageIndex_]);
            if (ownedData(*page, table_.page)) {
                page_ = std::move(page);
                rowCount_ = pageRowCount(format_, *page_);
                nextRow_ = 0;
                break;
            }
            ++pageIndex_;
        }
        // At the end the last row's page is released and row_ cleared, so nothing points into a
        // dropped page.
        if (!page_) {
            rowPage_.reset();
            row_ = {};
            return false;
        }
    }
}

const std::vector<Value>& RowScanner::values()
{
    // allDecoded_ lets repeated calls for the same row skip the loop; loadRow clears it.
    if (!allDecoded_) {
        named([&] {
            for (std::size_t i = 0; i < values_.size(); ++i)
                if (decodedIn_[i] != rowNumber_) {
                    codec_.decode(pager_, i, row_, fields_[i], values_[i]);
                    decodedIn_[i] = rowNumber_;
                }
        });
        allDecoded_ = true;
    }
    return values_;
}

// Appends the text of whatever values_ holds for the column, without decoding. It matches the
// current row only once value(column) or values() has run for that row.
void RowScanner::appendDecoded(std::size_t column, std::string& out) const
{
    out += toText(values_[column]);
}

const Value& RowScanner::value(std::size_t column)
{
    // Decodes only this column, and only once per row.
    if (decodedIn_[column] != rowNumber_) {
        named([&] { codec_.decode(pager_, column, row_, fields_[column], values_[column]); });
        decodedIn_[column] = rowNumber_;
    }
    return values_[column];
}

} // namespace jet
