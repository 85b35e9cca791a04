/*
 * Builds the bytes of a row's index key, column by column, and tells in advance whether an index's
 * columns can be keyed at all. indexKeyProblem is to be asked first; indexKey then finds each
 * index column in the table, takes the value at that column's position and passes it to
 * appendColumn, which writes a flag byte and the value's bytes arranged to sort bytewise. Text
 * goes through keyText and the general sort order's appendTextKey; binary, GUID and extended date
 * values use 8-byte segments. leafEntry adds the row pointer, and allNull tells whether a key
 * would hold only nulls.
 */
#include "jet/index/IndexKey.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "jet/format/DecimalText.h"
#include "jet/format/ExtendedDateTime.h"
#include "jet/base/Error.h"
#include "jet/index/GeneralSortOrder.h"

namespace jet {
namespace {

// Linear search by column number. at receives the column's position in table.columns, which is
// also the position of its value in a row's values; it is left untouched when no column matches
// and null is returned.
const Column* columnOf(const TableDef& table, std::uint16_t number, std::size_t& at)
{
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (table.columns[i].number == number) {
            at = i;
            return &table.columns[i];
        }
    return nullptr;
}

// A file that is not wide is keyed in the Jet 3 order; otherwise the column's sort order version
// picks Jet 4 or 2010. Empty for any locale but the general one.
std::optional<TextOrder> orderOf(const Format& format, const Column& c)
{
    return textOrderOf(!format.wide, c.sortOrder, c.sortOrderVersion);
}

void appendBig(IndexKeyBytes& out, std::uint64_t v, unsigned bytes)
{
    for (unsigned i = bytes; i-- > 0;)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

[[noreturn]] void mismatch(const Column& c)
{
    throw Error("the value of column " + c.name + " does not fit its " + columnTypeName(c.type) + " index key");
}

// Currency yields its raw scaled units, so it orders as an 8-byte integer would; any other
// alternative throws.
std::int64_t wholeNumber(const Column& c, const Value& v)
{
    if (auto* x = std::get_if<std::int16_t>(&v))
        return *x;
    if (auto* x = std::get_if<std::int32_t>(&v))
        return *x;
    if (auto* x = std::get_if<std::int64_t>(&v))
        return *x;
    if (auto* x = std::get_if<Currency>(&v))
        return x->units;
    mismatch(c);
}

// bytes tells the caller how wide the bit pattern is: 4 for a float, 8 for a double or a date. A
// DateTime is keyed by the bits of its days value, so it orders as that floating point number
// does.
std::uint64_t floatBits(const Column& c, const Value& v, unsigned& bytes)
{
    if (auto* x = std::get_if<float>(&v)) {
        bytes = 4;
        return std::bit_cast<std::uint32_t>(*x);
    }
    bytes = 8;
    if (auto* x = std::get_if<double>(&v))
        return std::bit_cast<std::uint64_t>(*x);
    if (auto* x = std::get_if<DateTime>(&v))
        return std::bit_cast<std::uint64_t>(x->days);
    mismatch(c);
}

// Code points above 0xFFFF become surrogate pairs: U+1F600 gives 0xF600 after the subtraction, so
// 0xD83D then 0xDE00. Each undecodable byte becomes one U+FFFD and decoding resumes at the next
// byte.
std::u16string utf16Of(const std::string& utf8)
{
    std::u16string out;
    char32_t c = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto n = text::decodeUtf8Char(utf8, pos, c);
        if (!n) {
            out.push_back(u'\uFFFD');
            ++pos;
            continue;
        }
        pos += *n;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

// The text as the key sees it: Jet 4 UTF-16; Jet 3 its bytes in the code page.
std::u16string keyText(const Format& format, text::CodePage codePage, const std::string& utf8)
{
    if (format.wide)
        return utf16Of(utf8);
    std::u16string out;
    char32_t c = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto n = text::decodeUtf8Char(utf8, pos, c);
        // A byte that starts no valid UTF-8 character is stepped over alone and adds nothing; a
        // character the code page has no byte for is dropped, except U+FFFD. Each char16_t of the
        // result holds one code page byte.
        pos += n ? *n : 1;
        if (const auto b = n ? text::encodeChar(codePage, c) : std::nullopt)
            out.push_back(*b);
        else if (n && c == 0xFFFD)
            out.push_back(0x81); // read from a byte the page leaves undefined; all of them sort alike
    }
    return out;
}

// Bytes in groups of 8, each followed by how many of its bytes count (9:
// more groups follow); the last group is padded with zeros. A descending
// column inverts the bytes and the last count.
void appendSegments(IndexKeyBytes& out, const std::uint8_t* data, std::size_t size, bool ascending)
{
    // XOR with the mask leaves bytes as they are for ascending and inverts them for descending,
    // padding included.
    const std::uint8_t mask = ascending ? 0x00 : 0xFF;
    for (std::size_t pos = 0; pos < size; pos += 8) {
        const std::size_t n = std::min<std::size_t>(8, size - pos);
        for (std::size_t i = 0; i < 8; ++i)
            out.push_back(std::uint8_t((i < n ? data[pos + i] : 0) ^ mask));
        // Worked example, ascending, 10 bytes: 8 bytes then 09, then 2 bytes, six zero pads and
        // 02. Exactly 8 bytes give one group ending in 08; an empty value writes no group.
        out.push_back(pos + 8 < size ? 9 : std::uint8_t(n ^ mask));
    }
}

// A GUID as written out: its first three groups big-endian.
void appendGuid(IndexKeyBytes& out, const Guid& g, bool ascending)
{
    // The swaps reverse the first 4-byte field and the next two 2-byte fields; the last 8 bytes
    // keep their order.
    std::array<std::uint8_t, 16> b = g.bytes;
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
    std::swap(b[4], b[5]);
    std::swap(b[6], b[7]);
    appendSegments(out, b.data(), b.size(), ascending);
}

void appendColumn(IndexKeyBytes& out, const Format& format, text::CodePage codePage, const Column& c, bool ascending,
                  const Value& v)
{
    // A missing or non-bool value is keyed as no. Ascending: yes 00, no FF; descending: yes FF, no
    // 00.
    if (c.type == ColumnType::Boolean) {
        const bool* yes = std::get_if<bool>(&v);
        const bool value = yes && *yes;
        out.push_back(ascending ? 0x7F : 0x80);
        out.push_back(value == ascending ? 0x00 : 0xFF);
        return;
    }
    if (isNull(v)) {
        out.push_back(ascending ? 0x00 : 0xFF);
        return;
    }
    out.push_back(ascending ? 0x7F : 0x80);
    // start marks the first value byte, so the sign flip and the final inversion never touch the
    // flag byte.
    const std::size_t start = out.size();
    switch (c.type) {
    case ColumnType::Byte: {
        const auto* x = std::get_if<std::uint8_t>(&v);
        if (!x)
            mismatch(c);
        out.push_back(*x);
        break;
    }
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::Currency:
    case ColumnType::BigInt:
    case ColumnType::Complex: {
        // Integer 2 bytes, Long and Complex 4, Currency and BigInt 8; the cast keeps two's
        // complement and appendBig writes only the low bytes.
        const unsigned bytes =
            c.type == ColumnType::Integer ? 2 : c.type == ColumnType::Long || c.type == ColumnType::Complex ? 4 : 8;
        appendBig(out, std::uint64_t(wholeNumber(c, v)), bytes);
        // Flipping the top bit makes two's complement sort as unsigned: an Integer -1 (FF FF)
        // becomes 7F FF, 0 becomes 80 00, 1 becomes 80 01.
        out[start] ^= 0x80;
        break;
    }
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime: {
        unsigned bytes = 0;
        const std::uint64_t bits = floatBits(c, v, bytes);
        appendBig(out, bits, bytes);
        // Negatives are inverted whole so larger magnitudes sort lower; positives only get the
        // sign bit set so they sort above every negative. Double 1.0 (3F F0 00…) becomes BF F0
        // 00…, -1.0 (BF F0 00…) becomes 40 0F FF….
        const bool negative = out[start] & 0x80;
        if (negative) {
            for (std::size_t i = start; i < out.size(); ++i)
                out[i] = std::uint8_t(~out[i]);
        } else {
            out[start] ^= 0x80;
        }
        break;
    }
    case ColumnType::Guid: {
        const auto* g = std::get_if<Guid>(&v);
        if (!g)
            mismatch(c);
        // These cases return at once because their helpers already apply the descending inversion;
        // reaching the end would invert a second time.
        appendGuid(out, *g, ascending);
        return;
    }
    case ColumnType::Numeric: {
        const auto* d = std::get_if<Decimal>(&v);
        if (!d)
            mismatch(c);
        // Jet 4 files use the Jet 4 decimal order, every other version the Ace order.
        const auto key =
            decimalKey(*d, ascending, format.version == Version::Jet4 ? DecimalOrder::Jet4 : DecimalOrder::Ace);
        out.insert(out.end(), key.begin(), key.end());
        return;
    }
    case ColumnType::Binary: {
        const auto* b = std::get_if<Bytes>(&v);
        if (!b)
            mismatch(c);
        appendSegments(out, b->data(), b->size(), ascending);
        return;
    }
    case ColumnType::ExtendedDateTime: { // its 42 stored digits, ordered as binary
        const auto* d = std::get_if<ExtendedDateTime>(&v);
        if (!d)
            mismatch(c);
        const auto bytes = encodeExtendedDateTime(*d);
        appendSegments(out, bytes.data(), bytes.size(), ascending);
        return;
    }
    case ColumnType::Text:
    case ColumnType::Memo: {
        const auto* s = std::get_if<std::string>(&v);
        if (!s)
            mismatch(c);
        // The sort order is dereferenced unchecked: indexKeyProblem reports any text column whose
        // order is unknown, which is why it must be asked first.
        appendTextKey(*orderOf(format, c), keyText(format, codePage, *s), ascending, out);
        return;
    }
    default:
        mismatch(c);
    }
    // Only Byte and the fixed-width numbers reach here; their flag byte is already 0x80 for
    // descending.
    if (!ascending)
        for (std::size_t i = start; i < out.size(); ++i)
            out[i] = std::uint8_t(~out[i]);
}

} // namespace

// Walks the same columns indexKey will and returns the first problem as text. Decimals are keyed
// only in wide files; Text and Memo need a known order and, in Jet 3, code page 1252.
std::string indexKeyProblem(const Format& format, text::CodePage codePage, const TableDef& table, const RealIndex& index)
{
    for (const auto& ic : index.columns) {
        std::size_t at = 0;
        const Column* c = columnOf(table, ic.column, at);
        if (!c)
            return "names a column the table does not have";
        switch (c->type) {
        case ColumnType::Boolean:
        case ColumnType::Byte:
        case ColumnType::Integer:
        case ColumnType::Long:
        case ColumnType::Currency:
        case ColumnType::Single:
        case ColumnType::Double:
        case ColumnType::DateTime:
        case ColumnType::Guid:
        case ColumnType::Binary:
        case ColumnType::ExtendedDateTime:
        case ColumnType::BigInt:
        case ColumnType::Complex: // the 32-bit key of the column's rows in its hidden table
            break;
        case ColumnType::Numeric: // Access 2000 and later; the order differs from Access 2007 on
            if (!format.wide)
                return "column " + c->name + " is a Decimal in an Access 97 file, whose Decimal keys are not "
                       "known here";
            break;
        case ColumnType::Text:
        case ColumnType::Memo:
            if (!orderOf(format, *c)) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "sort order 0x%04X version %u", c->sortOrder, c->sortOrderVersion);
                return "column " + c->name + " sorts in an order not known here (" + buf + ")";
            }
            if (!format.wide && codePage != text::CodePage::Windows1252)
                return "column " + c->name + " is Jet 3 text in code page " + std::to_string(int(codePage)) +
                       ", whose General order is not known here";
            break;
        default:
            return std::string("column ") + c->name + " is of type " + columnTypeName(c->type) +
                   ", whose keys are not known here";
        }
    }
    return {};
}

IndexKeyBytes indexKey(const Format& format, text::CodePage codePage, const TableDef& table, const RealIndex& index,
                       const std::vector<Value>& values)
{
    IndexKeyBytes out;
    for (const auto& ic : index.columns) {
        std::size_t at = 0;
        const Column* c = columnOf(table, ic.column, at);
        // at indexes values, so a row with fewer values than the column's position throws here.
        if (!c || at >= values.size())
            throw Error("an index names a column the row does not have");
        appendColumn(out, format, codePage, *c, ic.ascending, values[at]);
    }
    return out;
}

// The page's low 24 bits big-endian, then the row number's low byte: page 0x012345, row 7 gives 01
// 23 45 07.
IndexKeyBytes leafEntry(IndexKeyBytes key, RowId row)
{
    key.push_back(std::uint8_t(row.page >> 16));
    key.push_back(std::uint8_t(row.page >> 8));
    key.push_back(std::uint8_t(row.page));
    key.push_back(std::uint8_t(row.row));
    return key;
}

// A column missing from the table or from the values counts as null; an index with no columns
// gives true.
bool allNull(const TableDef& table, const RealIndex& index, const std::vector<Value>& values)
{
    for (const auto& ic : index.columns) {
        std::size_t at = 0;
        const Column* c = columnOf(table, ic.column, at);
        if (c && at < values.size() && !isNull(values[at]))
            return false;
    }
    return true;
}

} // namespace jet
