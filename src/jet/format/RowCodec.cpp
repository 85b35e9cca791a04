/*
 * Turns a row's bytes into one field per column and then into values. The constructor works out,
 * once per table, where each column's field lies and how appendText may write it: its null-mask
 * bit, its fixed start and size, or its variable offset index. split reads the column count, the
 * null mask and, through varOffsets, the variable offset table from the row's end, and gives each
 * column a FieldRef. decode, appendText and writeText then read from those fields, and decode goes
 * through readLongValue for memo and OLE. The mutable scratch members are overwritten by each
 * call.
 */
#include "jet/format/RowCodec.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "jet/format/CellValue.h"
#include "jet/format/LongValue.h"
#include "jet/storage/Pager.h"
#include "jet/format/TextCodec.h"

namespace jet {

namespace {

// A calculated column's stored result: 16 bytes, the length of the value
// (4 bytes), the value, and 3 bytes of padding.
ByteSpan calculatedValue(ByteSpan b)
{
    // A span too short for the 16-byte prefix and the length word is returned whole.
    if (b.size() < 20)
        return b;
    // The length is capped at the bytes present, so a 30-byte span stating 50 yields 10 bytes.
    const std::size_t length = get32(b, 16);
    return b.subspan(20, std::min(length, b.size() - 20));
}

// A calculated Decimal: its length (2 bytes, counting scale and sign), the
// scale, a sign byte, and the magnitude little-endian in 8-byte groups,
// after a leading 4-byte group when its length is no multiple of 8.
Decimal calculatedDecimal(ByteSpan b, const std::string& name)
{
    if (b.size() < 4)
        throw Error("column \"" + name + "\" holds a calculated decimal of " + std::to_string(b.size()) + " bytes");
    const std::size_t stated = get16(b, 0);
    // A stated length of 0 falls back to the span's size. Subtracting 2 drops the scale and sign
    // bytes and leaves the magnitude bytes.
    std::size_t length = (stated > 0 ? stated : b.size() - 2) - 2;
    // The length is rounded up to whole 4-byte groups, at most 16. A stated length of 14 gives 12,
    // and 8 gives 6, which rounds up to 8.
    length = std::min<std::size_t>((length + 3) / 4 * 4, 16);
    const ByteSpan digits = sub(b, 4, length);
    std::uint8_t magnitude[16] = {}; // big-endian, right-aligned
    std::size_t pos = 0, out = 16 - length;
    auto takeReversed = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            magnitude[out + i] = digits[pos + n - 1 - i];
        pos += n;
        out += n;
    };
    // With 12 magnitude bytes, the first 4 land reversed in magnitude[4..7] and the next 8 land
    // reversed in magnitude[8..15].
    if (length % 8 != 0)
        takeReversed(4);
    while (pos < length)
        takeReversed(8);
    Decimal d;
    d.scale = b[2];
    d.negative = b[3] != 0;
    // The precision is fixed at 28 whatever the stored length.
    d.precision = 28;
    // Bytes 0 to 7 of magnitude form high and bytes 8 to 15 form low, most significant first.
    for (int i = 0; i < 8; ++i) {
        d.high = d.high << 8 | magnitude[i];
        d.low = d.low << 8 | magnitude[8 + i];
    }
    return d;
}

// Jet 3 offsets are single bytes, so each jump entry stands for another 256 bytes of the row.
constexpr std::size_t kJet3JumpSpan = 256;

} // namespace

RowCodec::RowCodec(const Format& format, const TableDef& table, text::CodePage codePage)
    : format_(format), table_(table), codePage_(codePage)
{
    places_.reserve(table.columns.size());
    for (const Column& c : table.columns) {
        // The null-mask place comes from the column number, so number 10 gives byte 1, bit 0x04.
        ColumnPlace p{ColumnPlace::Variable,
                      ColumnPlace::ByValue,
                      static_cast<std::uint8_t>(1u << (c.number % 8)),
                      static_cast<std::uint16_t>(c.number / 8),
                      c.number,
                      c.varIndex,
                      0,
                      0};
        // A plain Yes/No column lives only in the null mask. A calculated Boolean stores bytes, so
        // it keeps the variable path.
        if (c.type == ColumnType::Boolean && !c.isCalculated()) {
            p.kind = ColumnPlace::YesNo;
        } else if (c.isFixed()) {
            p.kind = ColumnPlace::Fixed;
            p.varIndex = 0;
            // start counts from the row's first byte, past the column count.
            p.start = static_cast<std::uint32_t>(format.rowColumnCountSize + c.fixedOffset);
            p.size = c.fixedSize();
        }
        // Only plain Text and Long columns can be written straight from their bytes; all other
        // columns go through a decoded Value.
        if (!c.isCalculated() && c.type == ColumnType::Text)
            p.text = format.wide ? ColumnPlace::WideText : ColumnPlace::CodePageText;
        else if (!c.isCalculated() && c.type == ColumnType::Long)
            p.text = ColumnPlace::LongNumber;
        places_.push_back(p);
    }
}

void RowCodec::varOffsets(ByteSpan row, std::size_t trailerEnd, std::size_t count,
                          std::vector<std::uint32_t>& out) const
{
    // trailerEnd: where the variable-column count sits (just before the null
    // mask). The offsets must rise and start past the column count.
    const std::size_t countSize = format_.rowColumnCountSize;
    // There are count + 1 entries, because the last one marks where the last column's data ends.
    out.resize(count + 1);
    if (format_.rowOffsetSize == 2) {
        if (trailerEnd < 2 * (count + 1))
            throw Error("a row is too short for its " + std::to_string(count) + " variable columns");
        // Entry i sits 2 (i + 1) bytes before trailerEnd, inside the row as checked above.
        const std::uint8_t* entry = row.data() + trailerEnd - 2;
        // Entries run backwards from trailerEnd, little-endian, with entry 0 nearest it.
        std::uint32_t previous = static_cast<std::uint32_t>(entry[0] | entry[1] << 8);
        out[0] = previous;
        // Entry 0 must lie past the column count and each later entry must not fall below the one
        // before. A row with no variable columns skips the first test.
        bool ordered = count == 0 || previous >= countSize;
        for (std::size_t i = 1; i <= count; ++i) {
            entry -= 2;
            const std::uint32_t offset = static_cast<std::uint32_t>(entry[0] | entry[1] << 8);
            ordered &= offset >= previous;
            out[i] = previous = offset;
        }
        if (!ordered)
            throw Error("a row's variable-column offsets are out of order");
        return;
    }

    // Jet 3: one-byte offsets; the jump table lists, for each further 256
    // bytes, the first offset entry that lies beyond them.
    std::size_t jumps = (row.size() - 1) / kJet3JumpSpan;
    if (trailerEnd < jumps + count + 1)
        throw Error("a row is too short for its " + std::to_string(count) + " variable columns");
    // Just before trailerEnd come the jump bytes, then the offset entries below them, so entry i
    // sits at first - i.
    const std::size_t first = trailerEnd - jumps - 1; // offset entry 0
    // The jump count comes from the row size, so the last entry may be a dummy.
    if ((first - count) / kJet3JumpSpan < jumps)
        --jumps;
    std::size_t used = 0;
    for (std::size_t i = 0; i <= count; ++i) {
        // Jump entries are read from the one nearest trailerEnd outward, and each holds the index
        // of the first offset entry beyond its boundary. If jump 0 holds 3, entries 3 onward gain
        // 256.
        while (used < jumps && i == row[trailerEnd - 1 - used])
            ++used;
        // A stored byte of 0x10 with one jump passed reads as 272.
        out[i] = static_cast<std::uint32_t>(row[first - i] + used * kJet3JumpSpan);
    }
    // In Jet 3 the order can only be checked once the jumps are applied.
    for (std::size_t i = 0; i < count; ++i)
        if (out[i] > out[i + 1] || out[i] < countSize)
            throw Error("a row's variable-column offsets are out of order");
}

void RowCodec::split(ByteSpan row, std::vector<FieldRef>& fields) const
{
    // Resizing reuses the caller's vector across rows.
    fields.resize(places_.size()); // each is set below

    const std::size_t countSize = format_.rowColumnCountSize;
    if (row.size() < countSize)
        throw Error("a row of " + std::to_string(row.size()) + " bytes is too short for its column count");
    // Jet 3 uses a one-byte column count and Jet 4 a two-byte one.
    const std::size_t rowColumns = countSize == 1 ? row[0] : get16(row, 0);
    // The mask has one bit per column counted in the row, so 10 columns take 2 bytes.
    const std::size_t maskSize = (rowColumns + 7) / 8;
    if (row.size() < countSize + maskSize)
        throw Error("a row of " + std::to_string(row.size()) + " bytes is too short for " +
                    std::to_string(rowColumns) + " columns");
    const std::uint8_t* mask = row.data() + (row.size() - maskSize);
    std::size_t dataEnd = row.size() - maskSize; // the fixed and variable data lie before this

    std::size_t rowVarColumns = 0;
    // Only tables with variable columns have the variable count and offset table. Without them,
    // dataEnd stays at the start of the mask.
    if (table_.varColumnCount > 0) {
        const std::size_t lengthSize = format_.rowOffsetSize;
        if (dataEnd < countSize + lengthSize)
            throw Error("a row is too short for its variable-column count");
        const std::size_t at = dataEnd - lengthSize;
        // The row's own variable count may be smaller than the table's.
        rowVarColumns = lengthSize == 1 ? row[at] : get16(row, at);
        varOffsets(row, at, rowVarColumns, offsets_);
        // Variable data ends where the offset table says (the last entry).
        dataEnd = offsets_[rowVarColumns];
        if (dataEnd > row.size() - maskSize)
            throw Error("a row's variable data runs into its trailer");
    }

    const std::uint32_t* offsets = offsets_.data();
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const ColumnPlace& c = places_[i];
        FieldRef& fr = fields[i];
        // Columns numbered at or past the row's column count were added later and read as null.
        const bool bit = c.number < rowColumns && (mask[c.maskByte] & c.maskBit) != 0;
        // A Yes/No field carries its bit in present and has no bytes. A null field gets no bytes
        // either.
        if (!bit || c.kind == ColumnPlace::YesNo) {
            fr = FieldRef{0, 0, bit};
            continue;
        }
        if (c.kind == ColumnPlace::Fixed) {
            if (std::size_t(c.start) + c.size > dataEnd)
                throw Error("column \"" + table_.columns[i].name + "\" lies past the fixed data of its row");
            fr = FieldRef{c.start, c.size, true};
        } else if (c.varIndex < rowVarColumns) {
            // The length is the difference of neighbouring entries, which the order check keeps
            // from going negative.
            fr = FieldRef{offsets[c.varIndex], offsets[c.varIndex + 1u] - offsets[c.varIndex], true};
        } else {
            fr = FieldRef{}; // added after the row was written
        }
    }
}

void RowCodec::appendText(Pager& pager, std::size_t index, ByteSpan row, const FieldRef& field, std::string& out) const
{
    // kByValue sends the column through a decoded value instead.
    if (const std::size_t room = textRoom(index, field); room != kByValue) {
        const std::size_t old = out.size();
        // out grows by the worst case, the text is written, and out is trimmed to where writing
        // stopped.
        out.resize(old + room);
        const char* end = writeText(index, row, field, out.data() + old);
        out.resize(static_cast<std::size_t>(end - out.data()));
        return;
    }
    decode(pager, index, row, field, value_);
    out += toText(value_);
}

char* RowCodec::writeText(std::size_t index, ByteSpan row, const FieldRef& field, char* p) const
{
    if (!field.present)
        return p;
    const ByteSpan b = sub(row, field.offset, field.length);
    switch (places_[index].text) {
    case ColumnPlace::WideText: return writeJet4Text(p, b);
    case ColumnPlace::CodePageText: return writeCodePageText(p, codePage_, b);
    case ColumnPlace::LongNumber:
        // Eleven characters hold any 32-bit value, and textRoom grants this room only to fields of
        // at least 4 bytes.
        return std::to_chars(p, p + kLongDigits, static_cast<std::int32_t>(get32(b, 0))).ptr;
    case ColumnPlace::ByValue: break;
    }
    // A ByValue column reaches this point only when the caller has not checked textRoom first.
    throw Error("column \"" + table_.columns[index].name + "\" is written through its value");
}

void RowCodec::decode(Pager& pager, std::size_t index, ByteSpan row, const FieldRef& field, Value& out) const
{
    const Column& c = table_.columns[index];
    // A plain Yes/No value is its null bit.
    if (c.type == ColumnType::Boolean && !c.isCalculated()) {
        out = field.present;
        return;
    }
    if (!field.present) {
        out = Null{};
        return;
    }
    ByteSpan b = sub(row, field.offset, field.length);
    // Calculated memo columns are unwrapped only after their long value is read, further down.
    if (c.isCalculated() && c.type != ColumnType::Memo) {
        b = calculatedValue(b);
        if (c.type == ColumnType::Boolean) {
            // An empty calculated Boolean reads as false.
            out = !b.empty() && b[0] != 0;
            return;
        }
        // Empty calculated results are null, except for text and binary columns, which decode
        // them.
        if (b.empty() && !isTextual(c.type) && c.type != ColumnType::Binary) {
            out = Null{};
            return;
        }
        if (c.type == ColumnType::Numeric) {
            out = calculatedDecimal(b, c.name);
            return;
        }
    }
    switch (c.type) {
    case ColumnType::Memo:
        readLongValue(pager, format_, b, scratch_);
        if (c.isCalculated()) {
            const ByteSpan value = calculatedValue(scratch_);
            decodeTextCell(format_, codePage_, Bytes(value.begin(), value.end()), out);
            return;
        }
        decodeTextCell(format_, codePage_, scratch_, out);
        return;
    case ColumnType::Ole: {
        // OLE bytes are read straight into the Bytes that out holds, so its storage is reused.
        Bytes& bytes = holdAs<Bytes>(out);
        readLongValue(pager, format_, b, bytes);
        return;
    }
    default: decodeInlineCell(format_, codePage_, c, b, out); return;
    }
}

} // namespace jet
