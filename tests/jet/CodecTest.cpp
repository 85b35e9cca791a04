// Value formatting, text decoding and the row codec on hand-built rows,
// covering types and layouts the shared databases do not hold (Single,
// Decimal, Binary, rows past 256 bytes in Jet 3 with their jump table).

#include <cstring>
#include <string>
#include <vector>

#include "Check.h"
#include "jet/format/ExtendedDateTime.h"
#include "jet/storage/Pager.h"
#include "jet/format/RowCodec.h"
#include "jet/format/TextCodec.h"
#include "jet/format/Value.h"

namespace {

TEST(dates_to_text)
{
    struct Case {
        double days;
        const char* text;
    };
    const std::vector<Case> cases{
        {0.0, "1899-12-30 00:00:00"},
        {1.5, "1899-12-31 12:00:00"},
        {-1.25, "1899-12-29 06:00:00"}, // negative: the date counts back, the time forward
        {2.0 + 1.0 / 86400.0 * 0.4, "1900-01-01 00:00:00"},
        {27293.0, "1974-09-21 00:00:00"},
        {36526.999999, "2000-01-02 00:00:00"}, // 1 January 2000 rounds up over midnight
        {2958465.0, "9999-12-31 00:00:00"},
        {-657434.0, "0100-01-01 00:00:00"},
        {1e300, "1e+300"}, // outside the calendar: the number itself
    };
    for (const auto& c : cases)
        CHECK_EQ(jet::formatDateTime(c.days), std::string(c.text));
}

// Date/Time Extended cells: the 42 ASCII bytes Access stores, read to a value,
// shown as text and written back byte for byte; cells out of that layout or
// outside years 1-9999 are refused.
TEST(extended_dates_from_their_stored_digits)
{
    struct Case {
        const char* stored; // without the trailing zero byte
        const char* text;   // empty: refused
    };
    const std::vector<Case> cases{
        {"0000000000000000000:0000000000000000000:7", "0001-01-01 00:00:00.0000000"},
        {"0000000000000000058:0000000000000000001:7", "0001-02-28 00:00:00.0000001"},
        {"0000000000000000059:0000000000000000000:7", "0001-03-01 00:00:00.0000000"},
        {"0000000000000730178:0000000000000000000:7", "2000-02-29 00:00:00.0000000"},
        {"0000000000000737954:0000000819123456789:7", "2021-06-14 22:45:12.3456789"},
        {"0000000000003652058:0000000863999999999:7", "9999-12-31 23:59:59.9999999"},
        {"0000000000003652059:0000000000000000000:7", ""}, // the year 10000
        {"0000000000000737954:0000000864000000000:7", ""}, // a day of more than 86400 seconds
        {"0000000000000737954:000000081912345678x:7", ""},
        {"0000000000000737954-0000000819123456789:7", ""},
        {"0000000000000737954:0000000819123456789:6", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> cell(c.stored, c.stored + std::strlen(c.stored));
        cell.push_back(0);
        const auto value = jet::decodeExtendedDateTime(cell);
        CHECK_EQ(value.has_value(), *c.text != 0);
        if (!value)
            continue;
        CHECK_EQ(jet::toText(jet::Value(*value)), std::string(c.text));
        const auto back = jet::encodeExtendedDateTime(*value);
        CHECK(std::vector<std::uint8_t>(back.begin(), back.end()) == cell);
    }
    const std::uint8_t shortCell[41] = {};
    CHECK(!jet::decodeExtendedDateTime(shortCell).has_value());
}

// Date/Time Extended values as the writer takes them: a date, a time to the
// second, or a fraction of one to seven digits; anything else is refused.
TEST(extended_dates_from_text)
{
    struct Case {
        const char* text;
        const char* shown; // empty: refused
    };
    const std::vector<Case> cases{
        {"2021-06-14 22:45:12.3456789", "2021-06-14 22:45:12.3456789"},
        {"2021-06-14 22:45:12.5", "2021-06-14 22:45:12.5000000"},
        {"2021-06-14 22:45:12", "2021-06-14 22:45:12.0000000"},
        {"0001-01-01", "0001-01-01 00:00:00.0000000"},
        {"2000-02-29 00:00:00.0000001", "2000-02-29 00:00:00.0000001"},
        {"9999-12-31 23:59:59.9999999", "9999-12-31 23:59:59.9999999"},
        {"1900-02-29", ""},
        {"2021-06-31", ""},
        {"0000-12-31", ""},
        {"2021-06-14 24:00:00", ""},
        {"2021-06-14 22:45:12.", ""},
        {"2021-06-14 22:45:12.12345678", ""},
        {"2021-06-14 22:45", ""},
        {"2021-6-14", ""},
        {"2021-06-14x", ""},
        {"2021-06-14  2:45:12", ""},
        {"2021-06-14T22:45:12", ""},
    };
    for (const auto& c : cases) {
        const auto value = jet::parseExtendedDateTime(c.text);
        CHECK_EQ(value.has_value(), *c.shown != 0);
        if (value)
            CHECK_EQ(jet::formatExtendedDateTime(*value), std::string(c.shown));
    }
}

TEST(numbers_to_text)
{
    CHECK_EQ(jet::formatCurrency(35000), std::string("3.5000"));
    CHECK_EQ(jet::formatCurrency(-12345), std::string("-1.2345"));
    CHECK_EQ(jet::formatCurrency(0), std::string("0.0000"));
    CHECK_EQ(jet::formatCurrency(INT64_MIN), std::string("-922337203685477.5808"));

    struct Case {
        jet::Decimal d;
        const char* text;
    };
    const std::vector<Case> cases{
        {{true, 0, 12345, 18, 2}, "-123.45"},
        {{false, 0, 12, 18, 5}, "0.00012"},
        {{false, 1, 0, 28, 0}, "18446744073709551616"},
        {{true, 0, 0, 18, 2}, "0.00"},
    };
    for (const auto& c : cases)
        CHECK_EQ(jet::formatDecimal(c.d), std::string(c.text));

    jet::Guid g;
    for (int i = 0; i < 16; ++i)
        g.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    CHECK_EQ(jet::formatGuid(g), std::string("{03020100-0504-0706-0809-0A0B0C0D0E0F}"));
    CHECK_EQ(jet::toText(jet::Value(jet::Bytes{0x00, 0xAB})), std::string("00AB"));
    CHECK_EQ(jet::toText(jet::Value(0.1f)), std::string("0.1"));
}

TEST(jet4_texts)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string utf8;
    };
    const std::vector<Case> cases{
        {{'a', 0, 'b', 0}, "ab"},
        {{0x0D, 0x01}, "\xC4\x8D"},
        {{0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"}, // a surrogate pair
        {{0x00, 0xD8, 'a', 0}, "\xEF\xBF\xBD" "a"},      // a lone surrogate
        // Compressed: one byte a character; a zero byte switches to two and back.
        {{0xFF, 0xFE, 'a', 'b'}, "ab"},
        {{0xFF, 0xFE, 'a', 0x00, 0x0D, 0x01, 0x00, 'c'}, "a\xC4\x8D" "c"},
        {{0xFF, 0xFE, 0xE8}, "\xC3\xA8"},
        {{0xFF, 0xFE}, ""},
        {{0xFF, 0xFE, 'a', 0x00, 0x0D}, "a"}, // a cut-off two-byte character is dropped
        {{0xFF, 0xFE, 'c', 'a', 'f', 0xE9, 'x', 0x00, 0xAC, 0x20}, "caf\xC3\xA9x\xE2\x82\xAC"},
        {{0xAC, 0x20, 'a', 0, 0xFF, 0xFF}, "\xE2\x82\xAC" "a\xEF\xBF\xBF"}, // three bytes of UTF-8 each
        // Runs longer than 8 bytes, with a switch and a character above 0x7F inside a group of 8.
        {{0xFF, 0xFE, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0xE9, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h',
          0x00, 0x0D, 0x01, 0x00, 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q'},
         "0123456789\xC3\xA9" "abcdefgh\xC4\x8D" "ijklmnopq"},
    };
    for (const auto& c : cases) {
        CHECK_EQ(jet::decodeJet4Text(c.bytes), c.utf8);
        std::string appended = "kept ";
        jet::appendJet4Text(appended, c.bytes);
        CHECK_EQ(appended, "kept " + c.utf8);
    }
}

TEST(code_page_texts)
{
    const std::vector<std::uint8_t> bytes{'a', 0x9A, 'b', 0x80, 0x81, '0', '1', '2', '3', '4', '5', '6', 0, '8', '9'};
    // š, the euro sign, and a byte Windows-1250 leaves undefined
    const std::string utf8 = std::string("a\xC5\xA1" "b\xE2\x82\xAC\xEF\xBF\xBD" "0123456") + '\0' + "89";
    CHECK_EQ(jet::decodeText(jet::jet3Format(), text::CodePage::Windows1250, bytes), utf8);
    std::string appended = "kept ";
    jet::appendCodePageText(appended, text::CodePage::Windows1250, bytes);
    CHECK_EQ(appended, "kept " + utf8);
}

jet::Column column(const char* name, jet::ColumnType type, std::uint16_t number, bool fixed, std::uint16_t offset,
                   std::uint16_t length = 0)
{
    jet::Column c;
    c.name = name;
    c.type = type;
    c.number = number;
    c.flags = static_cast<std::uint8_t>((fixed ? jet::kColumnFixed : 0) | jet::kColumnNullable);
    if (fixed)
        c.fixedOffset = offset;
    else
        c.varIndex = offset;
    c.length = length;
    return c;
}

void append(std::vector<std::uint8_t>& row, const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    row.insert(row.end(), p, p + size);
}

jet::Pager nullPager()
{
    return jet::Pager(std::make_unique<jet::MemorySource>("none", std::vector<std::uint8_t>{}));
}

TEST(jet4_row_with_every_fixed_type)
{
    jet::TableDef t;
    t.varColumnCount = 2;
    t.columns = {
        column("single", jet::ColumnType::Single, 0, true, 0),
        column("decimal", jet::ColumnType::Numeric, 1, true, 4),
        column("guid", jet::ColumnType::Guid, 2, true, 21),
        column("flag", jet::ColumnType::Boolean, 3, true, 0),
        column("text", jet::ColumnType::Text, 4, false, 0, 20),
        column("binary", jet::ColumnType::Binary, 5, false, 1, 10),
        column("missing", jet::ColumnType::Long, 6, true, 37), // null in this row
        column("added", jet::ColumnType::Text, 7, false, 2),   // added after the row was written
    };
    t.columns[1].precision = 10;
    t.columns[1].scale = 3;

    std::vector<std::uint8_t> row{7, 0}; // seven columns in the row
    const float single = 2.5f;
    append(row, &single, 4);
    // Decimal -12.345: sign, then four words, the most significant first.
    row.push_back(0x80);
    const std::uint32_t words[4] = {0, 0, 0, 12345};
    append(row, words, 16);
    for (int i = 0; i < 16; ++i)
        row.push_back(static_cast<std::uint8_t>(0xA0 + i));
    row.insert(row.end(), 4, 0); // the space of "missing"
    const std::size_t textStart = row.size();
    append(row, "x\0y\0", 4);
    const std::size_t binaryStart = row.size();
    append(row, "\x01\x02\x03", 3);
    const std::size_t end = row.size();
    // Offsets (eod first, then in reverse), the count, the null mask.
    for (std::size_t off : {end, binaryStart, textStart}) {
        row.push_back(static_cast<std::uint8_t>(off));
        row.push_back(static_cast<std::uint8_t>(off >> 8));
    }
    row.push_back(2);
    row.push_back(0);
    row.push_back(0b0011'1111); // columns 0-5 present (the flag is true), 6 null

    jet::RowCodec codec(jet::jet4Format(), t, text::CodePage::Windows1252);
    std::vector<jet::FieldRef> fields;
    codec.split(row, fields);
    jet::Pager pager = nullPager();
    std::vector<jet::Value> v(t.columns.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        codec.decode(pager, i, row, fields[i], v[i]);

    CHECK(std::get<float>(v[0]) == 2.5f);
    CHECK_EQ(jet::toText(v[1]), std::string("-12.345"));
    CHECK_EQ(jet::toText(v[2]), std::string("{A3A2A1A0-A5A4-A7A6-A8A9-AAABACADAEAF}"));
    CHECK(std::get<bool>(v[3]));
    CHECK_EQ(std::get<std::string>(v[4]), std::string("xy"));
    CHECK(std::get<jet::Bytes>(v[5]) == (jet::Bytes{1, 2, 3}));
    CHECK(jet::isNull(v[6]));
    CHECK(jet::isNull(v[7]));
}

TEST(jet3_row_longer_than_256_bytes_uses_the_jump_table)
{
    jet::TableDef t;
    t.varColumnCount = 3;
    t.columns = {
        column("a", jet::ColumnType::Text, 0, false, 0),
        column("b", jet::ColumnType::Text, 1, false, 1),
        column("c", jet::ColumnType::Text, 2, false, 2),
    };
    // Texts of 200 bytes each at offsets 1, 201 and 401; the end at 601.
    std::vector<std::uint8_t> row{3};
    for (char ch : {'a', 'b', 'c'})
        row.insert(row.end(), 200, static_cast<std::uint8_t>(ch));
    // Offsets as their low bytes, the end first; then the jump table, last
    // entry first: offset entry 2 is the first past 256, entry 3 (the end)
    // the first past 512.
    for (unsigned off : {601u, 401u, 201u, 1u})
        row.push_back(static_cast<std::uint8_t>(off & 0xFF));
    row.push_back(3);
    row.push_back(2);
    row.push_back(3);          // variable columns
    row.push_back(0b0000'0111); // null mask
    CHECK_EQ(row.size(), 609u);

    jet::RowCodec codec(jet::jet3Format(), t, text::CodePage::Windows1252);
    std::vector<jet::FieldRef> fields;
    codec.split(row, fields);
    jet::Pager pager = nullPager();
    for (std::size_t i = 0; i < 3; ++i) {
        jet::Value v;
        codec.decode(pager, i, row, fields[i], v);
        CHECK_EQ(std::get<std::string>(v), std::string(200, static_cast<char>('a' + i)));
    }
}

TEST(rows_that_do_not_hold_together)
{
    jet::TableDef t;
    t.varColumnCount = 1;
    t.columns = {column("a", jet::ColumnType::Long, 0, true, 0), column("b", jet::ColumnType::Text, 1, false, 0)};
    jet::RowCodec codec(jet::jet4Format(), t, text::CodePage::Windows1252);
    std::vector<jet::FieldRef> fields;
    struct Case {
        std::vector<std::uint8_t> row;
        const char* reason;
    };
    const std::vector<Case> cases{
        {{}, "too short for its column count"},
        {{200, 0}, "too short for 200 columns"},
        {{2, 0, 1, 2, 0, 3}, "too short"},                            // a fixed column cut short
        {{2, 0, 1, 2, 3, 4, 0xFF, 0x0F, 6, 0, 1, 0, 3}, "trailer"},      // an offset past the row
        {{2, 0, 1, 2, 3, 4, 6, 0, 9, 0, 1, 0, 3}, "out of order"},       // offsets decreasing
        {{2, 0, 1, 2, 3, 4, 6, 0, 0xFF, 0xFF, 3}, "variable columns"}, // an absurd variable count
    };
    for (const auto& c : cases)
        CHECK_JET_ERROR(codec.split(c.row, fields), c.reason);
}

} // namespace

CHECK_MAIN()
