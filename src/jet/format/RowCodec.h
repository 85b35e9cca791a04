#pragma once
// One row's bytes to its fields and values. A row holds the column count,
// the fixed columns, the variable columns, then from its end backwards the
// null mask, the number of variable columns and their offset table (in
// Jet 3 with a jump table, as its offsets are one byte).

#include <cstdint>
#include <string>
#include <vector>

#include "jet/base/ByteSpan.h"
#include "text/CodePage.h"
#include "jet/format/Format.h"
#include "jet/format/TableDef.h"
#include "jet/format/Value.h"

namespace jet {

class Pager;

// Where one column's data lies in the row. For a Yes/No column `present` is
// its value and there are no bytes.
struct FieldRef {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    bool present = false; // not null
};

class RowCodec {
public:
    RowCodec(const Format& format, const TableDef& table, text::CodePage codePage);

    // Splits a row into one field per column of the table (in its order).
    // Throws jet::Error when the row's structure does not fit its bytes.
    void split(ByteSpan row, std::vector<FieldRef>& fields) const;

    // The value of column `index` (long values are read through the pager).
    // Reuses the storage already in `out` where it can.
    void decode(Pager& pager, std::size_t index, ByteSpan row, const FieldRef& field, Value& out) const;

    // The value of column `index` as toText() writes it, appended to out.
    // Texts and numbers go straight from the row's bytes, with no Value made.
    void appendText(Pager& pager, std::size_t index, ByteSpan row, const FieldRef& field, std::string& out) const;

    const TableDef& table() const { return table_; }
    const Format& format() const { return format_; }

private:
    void varOffsets(ByteSpan row, std::size_t trailerEnd, std::size_t count, std::vector<std::uint32_t>& out) const;

    // Where each column's field is found, worked out once per table rather
    // than once per row.
    struct ColumnPlace {
        enum Kind : std::uint8_t { YesNo, Fixed, Variable };
        // How appendText writes the column: straight from its bytes, or
        // through a decoded value.
        enum Text : std::uint8_t { ByValue, WideText, CodePageText, LongNumber };
        Kind kind;
        Text text;
        std::uint8_t maskBit;   // the column's bit in the null mask: this bit
        std::uint16_t maskByte; // of this byte,
        std::uint16_t number;   // that is, bit number
        std::uint16_t varIndex; // Variable: its entry in the offset table
        std::uint32_t start;    // Fixed: its first byte, after the column count
        std::uint32_t size;     // Fixed: its bytes
    };

    const Format& format_;
    const TableDef& table_;
    text::CodePage codePage_;
    std::vector<ColumnPlace> places_;
    mutable std::vector<std::uint32_t> offsets_; // scratch for split
    mutable std::vector<std::uint8_t> scratch_;  // scratch for long values
    mutable Value value_;                         // scratch for appendText
};

} // namespace jet
