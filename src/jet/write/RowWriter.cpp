/*
 * Writes single rows of a table within one page transaction. Values are encoded into cells,
 * autonumber and GUID columns are filled, calculated copies are worked out, and the cells are
 * joined into row bytes and put in a slot on a data page. Each insert, update and delete also
 * passes old and new entries to the IndexKeeper, whose pages are laid out only by finish, and
 * stores the table's counts. To choose a page, place tries the page it last used for the table,
 * then the free-space map, then a new page. lastPage_ and crowded_ are kept across calls so later
 * rows skip pages already found full.
 */
#include "jet/write/RowWriter.h"

#include "jet/write/CalculatedColumn.h"
#include "jet/write/CellEncoder.h"
#include "jet/format/GuidText.h"
#include "jet/base/LittleEndian.h"
#include "jet/write/IndexKeeper.h"
#include "jet/storage/PageTransaction.h"
#include "jet/format/RowImage.h"
#include "jet/format/RowSlots.h"
#include "jet/format/TableDefWriter.h"
#include "jet/write/LiveRows.h"
#include "jet/format/UsageMapWriter.h"
#include "jet/base/Error.h"

namespace jet::writer {
namespace {

// A replication ID autonumber: a GUID column with flag 0x40 (the same bit
// on a text column of a Jet 3 file means something else).
bool guidAutonumber(const Column& c) { return c.type == ColumnType::Guid && (c.flags & 0x40); }

// Maps a named value to its column position, refusing unknown columns and columns whose values the
// database gives.
std::size_t indexOf(const TableDef& t, const ColumnValue& v)
{
    const Column* c = t.findColumn(v.column);
    if (!c)
        throw Error::forUser("table " + t.name + " has no column named " + v.column);
    if (c->isAutoNumber() || guidAutonumber(*c))
        throw Error::forUser("column " + c->name + " is an autonumber; the database gives its value");
    if (c->isCalculated())
        throw Error::forUser("column " + c->name + " is calculated; Access works out its value from the other columns");
    return std::size_t(c - t.columns.data());
}

// The results of the calculated columns, from the row's other cells
// (checkWritable has made sure that each can be worked out).
void calculate(const TableDef& t, std::vector<Cell>& cells)
{
    // copiedColumn names the source cell. checkWritable has already refused inserts and updates on
    // tables with a calculated column it cannot copy, so the dereference holds.
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].isCalculated())
            cells[i] = calculatedCell(cells[*copiedColumn(t, t.columns[i])]);
}

} // namespace

void RowWriter::checkWritable(const TableDef& t, const WriteFormat& f, Change change)
{
    for (const Column& c : t.columns) {
        if (c.type == ColumnType::Complex)
            throw Error::forUser("table " + t.name + " has column " + c.name +
                                     ", an attachment or multi-valued field, whose values Access keeps in a hidden "
                                     "table of their own; this engine does not write to such a table; the file was "
                                     "left unchanged",
                                 ErrorKind::Unsupported);
        // A delete needs no calculated result, so only inserts and updates are refused.
        if (c.isCalculated() && change != Change::Remove && !copiedColumn(t, c))
            throw Error::forUser("table " + t.name + " has the calculated column " + c.name + " (" +
                                     (c.expression.empty() ? std::string("its expression not found") : c.expression) +
                                     "), whose value Access works out from the column's expression and stores with "
                                     "the row; this engine works out only a copy of another column, so it only "
                                     "deletes rows of the table; the file was left unchanged",
                                 ErrorKind::Unsupported);
    }
    // Every real index must be one the keeper can keep exactly. A table with no real indexes
    // passes.
    bool all = true;
    for (const auto& ix : t.realIndexes)
        all = all && numindex::covers(t, ix, f);
    if (all)
        return;
    // The message lists every logical index, not only those that cannot be kept.
    std::string names;
    for (const auto& ix : t.logicalIndexes)
        names += (names.empty() ? "" : ", ") + ix.name;
    throw Error::forUser("table " + t.name + " has indexes (" + names +
                         ") that this engine cannot keep exact (a text in a sort order other than General, a memo in "
                         "the key), "
                         "so it does not write to the table; the file was left unchanged");
}

RowId RowWriter::place(const TableDef& t, const std::vector<std::uint8_t>& row, std::uint16_t flags,
                       std::uint32_t avoidPage)
{
    // A page qualifies when it is in range, is not the page the row is leaving, is not known to be
    // crowded, starts with byte 0x01, is owned by this table, and has room for the row.
    auto usable = [&](std::uint32_t page) {
        if (page == 0 || page == avoidPage || page >= tx_.pageCount() || crowded_.count(page))
            return false;
        const std::uint8_t* p = tx_.read(page);
        return p[0] == 0x01 && datapage::owner(p) == t.page && datapage::hasRoomFor(p, f_, row.size());
    };
    std::uint32_t page = 0;
    auto last = lastPage_.find(t.page);
    // The page last used for this table is tried first, so consecutive inserts fill one page.
    if (last != lastPage_.end() && usable(last->second)) {
        page = last->second;
    } else {
        // Any page of the table with room, the space of deleted rows included.
        // A page too full for the row leaves the map of pages with free
        // space (a delete on it puts it back), so that later writes pass it by.
        UsageMap freeMap(tx_, f_, t.freeMap);
        for (std::uint32_t candidate : freeMap.pages()) {
            if (usable(candidate)) {
                page = candidate;
                break;
            }
            // Pages that are out of range, avoided or already crowded are skipped without touching
            // the map.
            if (candidate >= tx_.pageCount() || candidate == avoidPage || crowded_.count(candidate))
                continue;
            crowded_.insert(candidate);
            const std::uint8_t* p = tx_.read(candidate);
            // Only this table's own data pages are taken out of its free-space map.
            if (p[0] == 0x01 && datapage::owner(p) == t.page)
                freeMap.remove(candidate);
        }
    }
    if (!page) {
        // A new page is initialised as this table's data page and added to both its usage map and
        // its free-space map.
        page = allocatePage(tx_, f_);
        datapage::init(tx_.modify(page), f_, t.page, false);
        UsageMap(tx_, f_, t.usageMap).addOwned(page, t.page);
        UsageMap(tx_, f_, t.freeMap).addOwned(page, t.page);
    }
    auto slots = datapage::slots(tx_.read(page), f_);
    slots.push_back({flags, row});
    if (!datapage::store(tx_.modify(page), f_, slots))
        throw Error::forUser("a row does not fit its page");
    lastPage_[t.page] = page;
    // The new slot is the last one. A page that held 3 slots gives the row number 3.
    return RowId{page, std::uint16_t(slots.size() - 1)};
}

// A deleted slot keeps its number (row ids never change) but gives its bytes
// back to the page, which the table's map of pages with free space then lists.
void RowWriter::clearSlot(const TableDef& t, RowId at)
{
    const std::vector<std::uint8_t> none;
    // An empty byte string with the deleted and pointer flags frees the slot's bytes while its
    // number stays taken.
    setSlot(at, &none, datapage::kDeleted | datapage::kPointer);
    // The freed bytes may make room again, so place may try this page once more.
    crowded_.erase(at.page);
    UsageMap freeMap(tx_, f_, t.freeMap);
    if (!freeMap.contains(at.page))
        freeMap.add(at.page);
}

void RowWriter::setSlot(RowId at, const std::vector<std::uint8_t>* bytes, std::uint16_t flags)
{
    // A null bytes keeps the slot's current bytes and changes only its flags.
    auto slots = datapage::slots(tx_.read(at.page), f_);
    if (bytes)
        slots[at.row].bytes = *bytes;
    slots[at.row].flags = flags;
    if (!datapage::store(tx_.modify(at.page), f_, slots))
        throw Error::forUser("a row does not fit its page");
}

InsertResult RowWriter::insert(TableDef& t, const RowValues& values)
{
    checkWritable(t, f_, Change::Insert);
    // Every cell starts absent; columns not named in values stay null.
    std::vector<Cell> cells(t.columns.size());
    for (const auto& v : values) {
        std::size_t i = indexOf(t, v);
        cells[i] = encodeCell(t, t.columns[i], f_, v.value, longValues_);
    }
    InsertResult result;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const Column& c = t.columns[i];
        if (guidAutonumber(c)) { // a new GUID for each row
            const auto g = newGuid();
            cells[i].present = true;
            cells[i].bytes.assign(g.begin(), g.end());
            continue;
        }
        if (!c.isAutoNumber())
            continue;
        // Only a 4-byte Long autonumber is written.
        if (c.type != ColumnType::Long || c.length != 4)
            throw Error::forUser("column " + c.name + " is an autonumber of a kind this engine does not write");
        // The counter stops at 0x7FFFFFFF so the incremented value fits a positive int32. A
        // counter at 41 gives this row 42.
        if (t.autoNumber >= 0x7FFFFFFFu)
            throw Error::forUser("the autonumber of table " + t.name + " has reached its largest value");
        t.autoNumber += 1;
        cells[i].present = true;
        cells[i].bytes.assign(4, 0);
        bytes::put32(cells[i].bytes.data(), t.autoNumber);
        result.autonumber = std::int32_t(t.autoNumber);
    }
    calculate(t, cells);
    std::vector<std::uint8_t> row = joinRow(t, f_, cells);
    // No flags and no page to avoid: this is a plain new row.
    RowId at = place(t, row, 0, 0);
    for (const auto& ix : t.realIndexes)
        indexes_.change(tx_, f_, t, ix, std::nullopt, numindex::entryFor(t, ix, cells, at, f_));
    t.rowCount += 1;
    storeCounts(tx_, f_, t);
    result.id = RowId{at.page, std::uint16_t(at.row)};
    return result;
}

void RowWriter::update(TableDef& t, RowId id, const RowValues& values)
{
    checkWritable(t, f_, Change::Update);
    LiveRow row = resolveRow(tx_, f_, t, id);
    std::vector<Cell> cells = splitRow(t, f_, row.bytes);
    // The pre-change cells give the index entries that must be removed.
    const std::vector<Cell> old = cells;
    for (const auto& v : values) {
        std::size_t i = indexOf(t, v);
        // The old long value's storage is released before the new value is encoded, or it would
        // stay allocated.
        if (t.columns[i].isLongValue() && cells[i].present)
            longValues_.release(t, t.columns[i], cells[i].bytes);
        cells[i] = encodeCell(t, t.columns[i], f_, v.value, longValues_);
    }
    calculate(t, cells);
    std::vector<std::uint8_t> bytes = joinRow(t, f_, cells);
    // Rows keep their home slot, so only a changed key changes an index.
    for (const auto& ix : t.realIndexes)
        indexes_.change(tx_, f_, t, ix, numindex::entryFor(t, ix, old, row.home, f_),
                        numindex::entryFor(t, ix, cells, row.home, f_));

    // First the new bytes are tried in the slot where the row now lives.
    auto slots = datapage::slots(tx_.read(row.at.page), f_);
    slots[row.at.row].bytes = bytes;
    if (datapage::store(tx_.modify(row.at.page), f_, slots))
        return; // still fits where it is

    // The row moves; it is marked deleted where it now lives, so that scans
    // reach it only through the pointer left in its home slot.
    RowId moved = place(t, bytes, datapage::kDeleted, row.at.page);
    // A row that had already moved frees its previous overflow slot. The home slot is never
    // cleared; it takes the new pointer.
    if (row.at.page != row.home.page || row.at.row != row.home.row)
        clearSlot(t, row.at);
    // The home slot now holds only a 4-byte pointer to the moved row.
    std::vector<std::uint8_t> pointer(4, 0);
    bytes::put32(pointer.data(), pointerFromRowId(moved));
    setSlot(row.home, &pointer, datapage::kPointer);
}

void RowWriter::remove(TableDef& t, RowId id)
{
    checkWritable(t, f_, Change::Remove);
    LiveRow row = resolveRow(tx_, f_, t, id);
    std::vector<Cell> cells = splitRow(t, f_, row.bytes);
    // Long values stored outside the row are released with it.
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].isLongValue() && cells[i].present)
            longValues_.release(t, t.columns[i], cells[i].bytes);
    for (const auto& ix : t.realIndexes)
        indexes_.change(tx_, f_, t, ix, numindex::entryFor(t, ix, cells, row.home, f_), std::nullopt);
    // The slot holding the bytes is cleared, and so is the home pointer slot if the row had moved.
    clearSlot(t, row.at);
    if (row.at.page != row.home.page || row.at.row != row.home.row)
        clearSlot(t, row.home);
    // The count never goes below zero.
    if (t.rowCount > 0)
        t.rowCount -= 1;
    storeCounts(tx_, f_, t);
}

} // namespace jet::writer
