#include "jet/format/LongValueStore.h"

#include "jet/base/LittleEndian.h"
#include "jet/format/LongValue.h"
#include "jet/storage/PageTransaction.h"
#include "jet/format/RowSlots.h"
#include "jet/format/UsageMapWriter.h"
#include "jet/base/Error.h"

namespace jet::writer {
namespace {

constexpr std::uint32_t kInlineFlag = 0x80000000u;
constexpr std::uint32_t kSingleFlag = 0x40000000u;
constexpr std::uint32_t kLengthMask = 0x3FFFFFFFu;

} // namespace

std::optional<RowId> LongValueStore::mapOf(const Column& column)
{
    return column.longValueMap;
}

RowId LongValueStore::addRow(const TableDef& table, const Column& column,
                                  const std::vector<std::uint8_t>& row)
{
    // A Jet 4 column's values go to the pages its own map lists. A Jet 3
    // table has no map of long-value pages: Access lists them in none (the
    // table's map names its data pages only, and readers walk it for rows),
    // so its values go to the page this transaction last wrote or a new one.
    const std::optional<RowId> mapAt = mapOf(column);
    const std::uint32_t key = mapAt ? pointerFromRowId(*mapAt) : table.page;
    auto fits = [&](std::uint32_t page) {
        if (page == 0 || page >= tx_.pageCount() || crowded_.count(page))
            return false;
        const std::uint8_t* p = tx_.read(page);
        return datapage::isLongValuePage(p) && datapage::hasRoomFor(p, f_, row.size());
    };
    std::uint32_t page = 0;
    auto last = lastPage_.find(key);
    if (last != lastPage_.end() && fits(last->second)) {
        page = last->second;
    } else if (mapAt) {
        for (std::uint32_t candidate : UsageMap(tx_, f_, *mapAt).pages()) {
            if (fits(candidate)) {
                page = candidate;
                break;
            }
            if (candidate < tx_.pageCount())
                crowded_.insert(candidate);
        }
    }
    if (!page) {
        page = allocatePage(tx_, f_);
        datapage::init(tx_.modify(page), f_, 0, true);
        if (mapAt)
            UsageMap(tx_, f_, *mapAt).addOwned(page, 0);
    }
    auto slots = datapage::slots(tx_.read(page), f_);
    slots.push_back({0, row});
    if (!datapage::store(tx_.modify(page), f_, slots))
        throw Error::forUser("a long value does not fit its page");
    lastPage_[key] = page;
    return RowId{page, std::uint16_t(slots.size() - 1)};
}

std::vector<std::uint8_t> LongValueStore::store(const TableDef& table, const Column& column,
                                                const std::vector<std::uint8_t>& data)
{
    if (data.size() > kLengthMask)
        throw Error::forUser("the value for column " + column.name + " is too long");
    std::vector<std::uint8_t> field(12, 0);
    const std::uint32_t length = std::uint32_t(data.size());
    if (data.size() <= kInlineLimit) {
        bytes::put32(&field[0], length | kInlineFlag);
        field.insert(field.end(), data.begin(), data.end());
        return field;
    }
    // The largest row an empty page takes.
    const std::size_t chunk = f_.pageSize - f_.rowTableAt() - 2 - 4;
    if (data.size() <= chunk) {
        RowId at = addRow(table, column, data);
        bytes::put32(&field[0], length | kSingleFlag);
        bytes::put32(&field[4], pointerFromRowId(at));
        return field;
    }
    // A chain: written from its last piece so each row knows its successor.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < data.size(); at += chunk)
        starts.push_back(at);
    RowId next{0, 0};
    bool haveNext = false;
    for (std::size_t k = starts.size(); k-- > 0;) {
        std::size_t from = starts[k], to = std::min(data.size(), from + chunk);
        std::vector<std::uint8_t> row(4, 0);
        if (haveNext)
            bytes::put32(&row[0], pointerFromRowId(next));
        row.insert(row.end(), data.begin() + long(from), data.begin() + long(to));
        next = addRow(table, column, row);
        haveNext = true;
    }
    bytes::put32(&field[0], length);
    bytes::put32(&field[4], pointerFromRowId(next));
    return field;
}

void LongValueStore::release(const TableDef& table, const Column& column,
                             const std::vector<std::uint8_t>& field)
{
    if (field.size() < kLongValueHeaderSize)
        return;
    const LongValueRef ref = parseLongValueRef(ByteSpan(field));
    if (ref.kind == LongValueKind::Inline)
        return;
    RowId at = rowIdFromPointer(ref.pointer);
    bool chain = ref.kind == LongValueKind::Chain;
    for (int guard = 0; guard < 100000 && at.page != 0; ++guard) {
        if (at.page >= tx_.pageCount() || !datapage::isLongValuePage(tx_.read(at.page)))
            throw Error::forUser("a long value points outside its pages; the row was left as it is",
                                 ErrorKind::Damaged);
        auto slots = datapage::slots(tx_.read(at.page), f_);
        if (at.row >= slots.size())
            throw Error::forUser("a long value points to a missing row; the row was left as it is", ErrorKind::Damaged);
        RowId next{0, 0};
        if (chain && slots[at.row].bytes.size() >= 4)
            next = rowIdFromPointer(bytes::get32(&slots[at.row].bytes[0]));
        // The row is marked deleted, as Access does, and gives its space back.
        slots[at.row].flags = datapage::kDeleted | datapage::kPointer;
        slots[at.row].bytes.clear();
        datapage::store(tx_.modify(at.page), f_, slots);
        crowded_.erase(at.page);
        bool empty = true;
        for (const auto& s : slots)
            empty = empty && (s.flags & datapage::kDeleted);
        if (empty)
            releaseEmptyPage(table, column, at.page);
        if (!chain)
            break;
        at = next;
    }
}

// A long-value page without a live row leaves its column's map (a Jet 3
// page is in none) and goes back to the database's free pages, for any later
// use. A Jet 4 page that its column's map does not list is left as it is.
void LongValueStore::releaseEmptyPage(const TableDef& table, const Column& column, std::uint32_t page)
{
    const std::optional<RowId> mapAt = mapOf(column);
    if (mapAt) {
        UsageMap map(tx_, f_, *mapAt);
        if (!map.contains(page))
            return; // listed elsewhere: left as it is
        map.remove(page);
    }
    const std::uint32_t key = mapAt ? pointerFromRowId(*mapAt) : table.page;
    auto last = lastPage_.find(key);
    if (last != lastPage_.end() && last->second == page)
        lastPage_.erase(last);
    releasePage(tx_, f_, page);
}

} // namespace jet::writer
