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
#include "jet/format/TextCodec.h"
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

    // The same written straight into a caller's buffer, for the columns that
    // need no value on the way (texts kept in the row, Long numbers, and any
    // null of them): the room the field's text needs, or kByValue for a
    // column that only appendText writes.
    static constexpr std::size_t kByValue = static_cast<std::size_t>(-1);
    std::size_t textRoom(std::size_t index, const FieldRef& field) const
    {
        const ColumnPlace& c = places_[index];
        if (c.text == ColumnPlace::ByValue)
            return kByValue;
        if (!field.present)
            return 0;
        switch (c.text) {
        case ColumnPlace::WideText: return jet4TextRoom(field.length);
        case ColumnPlace::CodePageText: return codePageTextRoom(field.length);
        case ColumnPlace::LongNumber: return field.length >= 4 ? kLongDigits : kByValue;
        case ColumnPlace::ByValue: break;
        }
        return kByValue;
    }
    // Writes the field's text at p, which has textRoom() bytes; gives the end.
    char* writeText(std::size_t index, ByteSpan row, const FieldRef& field, char* p) const;

    const TableDef& table() const { return table_; }
    const Format& format() const { return format_; }

private:
    static constexpr std::size_t kLongDigits = 11; // "-2147483648"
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
