#pragma once
// Insert, update and delete of single rows inside one write transaction.
// Row counts, the autonumber counter, usage maps and long values are kept
// as Access keeps them; a row that outgrows its page moves and leaves an
// overflow pointer in its slot, so its RowId never changes.

#include "jet/format/LongValueStore.h"
#include "jet/write/IndexKeeper.h"
#include "jet/format/RowId.h"
#include "jet/format/TableDef.h"
#include "jet/format/WriteFormat.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace jet::writer {

class PageTransaction;

struct ColumnValue {
    std::string column;
    std::optional<std::string> value; // nullopt: null
};
using RowValues = std::vector<ColumnValue>;

struct InsertResult {
    RowId id;
    std::optional<std::int32_t> autonumber; // the number the autonumber column was given
};

class RowWriter {
public:
    RowWriter(PageTransaction& tx, const WriteFormat& f) : tx_(tx), f_(f), longValues_(tx, f) {}

    InsertResult insert(TableDef& table, const RowValues& values);
    void update(TableDef& table, RowId id, const RowValues& values);
    void remove(TableDef& table, RowId id);
    // Lays the changed indexes out on their pages; call once, before commit.
    void finish() { indexes_.write(tx_, f_); }
    // The indexes as this transaction has them, for looking keys up.
    numindex::IndexKeeper& indexes() { return indexes_; }

    enum class Change { Insert, Update, Remove };
    // Throws an Error for the user when this engine cannot make the change
    // exactly: the table has an index it cannot keep, a complex column
    // (attachments, multi-valued fields: their values live in a hidden table of
    // their own), or, for an insert or update, a calculated column whose result
    // is not worked out here (CalculatedColumn.h).
    static void checkWritable(const TableDef& table, const WriteFormat& f, Change change);

private:
    RowId place(const TableDef& table, const std::vector<std::uint8_t>& row, std::uint16_t flags,
                std::uint32_t avoidPage);
    void setSlot(RowId at, const std::vector<std::uint8_t>* bytes, std::uint16_t flags);
    void clearSlot(const TableDef& table, RowId at);

    PageTransaction& tx_;
    WriteFormat f_;
    LongValueStore longValues_;
    numindex::IndexKeeper indexes_;
    std::map<std::uint32_t, std::uint32_t> lastPage_; // per table definition page
    std::set<std::uint32_t> crowded_; // pages found too full for a row in this transaction
};

} // namespace jet::writer
