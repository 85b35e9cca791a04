#pragma once
// Memo and OLE values. The row holds a 12-byte field: the length with two
// flags in its top bits, a pointer to the first long-value row and four
// unused bytes. Short values follow the field inside the row; longer ones
// are one row on an LVAL page, or a chain of rows each starting with the
// pointer to the next.

#include "jet/format/TableDef.h"
#include "jet/format/WriteFormat.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace jet::writer {

class PageTransaction;

class LongValueStore {
public:
    LongValueStore(PageTransaction& tx, const WriteFormat& f) : tx_(tx), f_(f) {}

    // The field for the row; places the data on LVAL pages when it is long.
    std::vector<std::uint8_t> store(const TableDef& table, const Column& column,
                                    const std::vector<std::uint8_t>& data);
    // Marks the LVAL rows of a column's field deleted, as Access does; a page
    // left without live rows goes back to the database's free pages.
    void release(const TableDef& table, const Column& column, const std::vector<std::uint8_t>& field);

    static constexpr std::size_t kInlineLimit = 64;

private:
    RowId addRow(const TableDef& table, const Column& column, const std::vector<std::uint8_t>& row);
    void releaseEmptyPage(const TableDef& table, const Column& column, std::uint32_t page);
    static std::optional<RowId> mapOf(const Column& column);

    PageTransaction& tx_;
    WriteFormat f_;
    std::map<std::uint32_t, std::uint32_t> lastPage_; // the last page written, per usage map (Jet 3: per table)
    std::set<std::uint32_t> crowded_;                 // pages found too full in this transaction
};

} // namespace jet::writer
