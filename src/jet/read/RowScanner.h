#pragma once
// Walks every live row of a table: the data pages its usage map marks, in
// page order, each page read once, and on each page its rows in slot order.
// Deleted rows are skipped; a row moved to another page is read where it
// lives now but keeps the id of its slot. The value buffer is reused from row
// to row.

#include <cstdint>
#include <vector>

#include "jet/base/Error.h"
#include "jet/storage/Pager.h"
#include "jet/format/RowCodec.h"
#include "jet/format/RowId.h"

namespace jet {

class RowScanner {
public:
    // The table definition must outlive the scanner.
    RowScanner(Pager& pager, const Format& format, const TableDef& table, text::CodePage codePage);
    RowScanner(Pager&, const Format&, TableDef&&, text::CodePage) = delete;
    // A walk over the given pages only (those that are data pages of the table).
    RowScanner(Pager& pager, const Format& format, const TableDef& table, text::CodePage codePage,
               std::vector<std::uint32_t> pages);

    // Moves to the next live row; false at the end. Throws jet::Error naming
    // the file and the table.
    bool next();

    RowId rowId() const { return id_; }
    // Whether the current row was moved: its bytes lie on another page than its id names.
    bool moved() const { return moved_; }
    // The current row's raw bytes and their split into fields.
    ByteSpan rowBytes() const { return row_; }
    const std::vector<FieldRef>& fields() const { return fields_; }
    // The current row's values, decoded on first use.
    const std::vector<Value>& values();
    // One value of the current row, decoded alone.
    const Value& value(std::size_t column);
    // One value of the current row as toText() writes it, appended to out
    // (a text or a number straight from the row's bytes). Inline: an export
    // calls it for every cell.
    void appendText(std::size_t column, std::string& out)
    {
        if (decodedIn_[column] == rowNumber_) {
            appendDecoded(column, out);
            return;
        }
        try {
            codec_.appendText(pager_, column, row_, fields_[column], out);
        } catch (const Error& e) {
            throwNamed(e);
        }
    }

    // The same straight into a caller's buffer: the room the current row's
    // cell needs there, or RowCodec::kByValue for a cell that appendText
    // writes (a column decoded through its value, or one decoded already).
    std::size_t textRoom(std::size_t column) const
    {
        return decodedIn_[column] == rowNumber_ ? RowCodec::kByValue : codec_.textRoom(column, fields_[column]);
    }
    // Writes the cell at p, which has textRoom() bytes; gives the end.
    char* writeText(std::size_t column, char* p) const
    {
        try {
            return codec_.writeText(column, row_, fields_[column], p);
        } catch (const Error& e) {
            throwNamed(e);
        }
    }

    const RowCodec& codec() const { return codec_; }

private:
    bool advance();
    bool loadRow(const PageRef& page, std::uint16_t row);
    template <typename F>
    auto named(F&& f) -> decltype(f());
    [[noreturn]] void throwNamed(const Error& e) const;
    void appendDecoded(std::size_t column, std::string& out) const;

    Pager& pager_;
    const Format& format_;
    const TableDef& table_;
    RowCodec codec_;
    std::vector<std::uint32_t> pages_;
    std::size_t pageIndex_ = 0;
    std::size_t prefetchedTo_ = 0; // pages_[0, prefetchedTo_) were asked for ahead
    PageRef page_;        // the data page being walked
    PageRef rowPage_;     // the page the current row's bytes lie on
    std::uint16_t rowCount_ = 0;
    std::uint16_t nextRow_ = 0;
    RowId id_;
    ByteSpan row_;
    std::vector<FieldRef> fields_;
    std::vector<Value> values_;
    // Column i holds the current row's value when decodedIn_[i] == rowNumber_:
    // a new row makes every column stale by counting on, not by clearing.
    std::vector<std::uint64_t> decodedIn_;
    std::uint64_t rowNumber_ = 1;
    bool allDecoded_ = false;
    bool moved_ = false;
};

// Resolves the row at `id` (following a moved row to its new place). Gives
// false when the slot is deleted; throws jet::Error for a bad id or page.
// `holder` keeps the page of the returned bytes alive; `where`, when given,
// is set to the place the bytes lie.
bool locateRow(Pager& pager, const Format& format, std::uint32_t tablePage, RowId id, PageRef& holder,
               ByteSpan& bytes, RowId* where = nullptr);

} // namespace jet
