// Column types beyond numbers and texts: replication IDs (GUIDs), given or
// made anew for an autonumber, OLE data kept as the given bytes, Decimals at
// their column's precision and scale, Date/Time Extended values and the
// calculated columns of Access 2010 and later.
#include "Check.h"
#include "CheckWriteError.h"
#include "Fixture.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/format/DecimalText.h"
#include "jet/format/GuidText.h"
#include "jet/read/IndexVerifier.h"
#include "jet/create/TableBuilder.h"
#include "jet/format/Value.h"
#include "jet/write/CalculatedColumn.h"
#include "jet/write/WritableDatabase.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <array>
#include <optional>
#include <regex>
#include <set>

namespace {

using jet::writer::WritableDatabase;

TEST(guidTextAndStoredBytesRoundTrip)
{
    const std::string text = "{0123ABCD-4567-89EF-0A1B-2C3D4E5F6071}";
    auto g = jet::writer::parseGuid(text);
    CHECK(g.has_value());
    jet::Guid stored;
    std::copy(g->begin(), g->end(), stored.bytes.begin());
    CHECK(jet::formatGuid(stored) == text);
    CHECK(jet::writer::parseGuid("0123abcd-4567-89ef-0a1b-2c3d4e5f6071") == g);
    for (const char* bad : {"", "{0123ABCD-4567-89EF-0A1B-2C3D4E5F607}", "0123ABCD-4567-89EF-0A1B-2C3D4E5F607G",
                            "0123ABCD+4567-89EF-0A1B-2C3D4E5F6071"})
        CHECK(!jet::writer::parseGuid(bad));
    const auto a = jet::writer::newGuid(), b = jet::writer::newGuid();
    CHECK(a != b);
    CHECK((a[7] >> 4) == 4 && (a[8] & 0xC0) == 0x80);
}

TEST(aReplicationIdAutonumberGetsANewGuidForEachRow)
{
    // Table4: name Text(50), data Replication ID under the primary key.
    for (const char* file : {"testV2000.mdb", "testV1997.mdb"}) {
        const std::string path = wfix::copyOf(file);
        const std::size_t before = wfix::mdbExport(path, "Table4").lines.size();
        auto db = WritableDatabase::open(path);
        CHECK_WRITE_ERROR(db->insert("Table4", {{"name", "x"}, {"data", "{0123ABCD-4567-89EF-0A1B-2C3D4E5F6071}"}}),
                          "autonumber");
        for (const char* name : {"one", "two", "three"})
            db->insert("Table4", {{"name", name}});
        db.reset();
        auto e = wfix::mdbExport(path, "Table4");
        CHECK(e.ok && e.lines.size() == before + 3);
        // mdb-export leaves out the last hyphen.
        const std::regex guid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-?[0-9A-F]{12}\})");
        std::set<std::string> made;
        for (std::size_t i = before; i < e.lines.size(); ++i) {
            auto fields = wfix::splitLine(e.lines[i]);
            std::string g = fields.at(1);
            g.erase(std::remove(g.begin(), g.end(), '"'), g.end());
            if (!std::regex_match(g, guid))
                check::fail(__FILE__, __LINE__, std::string(file) + ": not a new GUID: " + e.lines[i]);
            made.insert(g);
        }
        CHECK(made.size() == 3);
    }
}

TEST(oleDataIsKeptAsTheGivenBytes)
{
    const std::string path = wfix::copyOf("test2V2000.mdb");
    std::string small("\x00\x01\xFF\x7F ole", 8), large;
    for (int i = 0; i < 9000; ++i)
        large.push_back(char(i * 31 % 256));
    auto db = WritableDatabase::open(path);
    db->insert("MSP_PROJECTS", {{"RESERVED_BINARY_DATA", small}});
    db->insert("MSP_PROJECTS", {{"RESERVED_BINARY_DATA", large}});
    db.reset();
    auto rdb = jet::Database::open(path);
    const jet::TableDef def = rdb.tableDef("MSP_PROJECTS");
    std::size_t column = 0;
    while (def.columns.at(column).name != "RESERVED_BINARY_DATA")
        ++column;
    std::set<std::string> found;
    auto scan = rdb.scan(def);
    while (scan.next())
        if (auto* b = std::get_if<jet::Bytes>(&scan.value(column)))
            found.insert(std::string(b->begin(), b->end()));
    CHECK(found.count(small) == 1);
    CHECK(found.count(large) == 1);
}

// A Single takes every number up to a float's largest; a larger one is
// refused, not stored as an infinity.
TEST(aSingleOutOfRangeIsRefused)
{
    namespace w = jet::writer;
    const std::string path = wfix::scratchDir() + "/singles.mdb";
    w::createDatabase(path, w::NewTable{"Ratios", {w::NewColumn{"ID", jet::ColumnType::Long, 0, true},
                                                   w::NewColumn{"Ratio", jet::ColumnType::Single}}});
    auto db = WritableDatabase::open(path);
    for (const char* given : {"1e300", "-1e39", "3.5e38"})
        CHECK_WRITE_ERROR(db->insert("Ratios", {{"Ratio", given}}), "a Single column can hold");
    db->insert("Ratios", {{"Ratio", "3.4e38"}});
    db->insert("Ratios", {{"Ratio", "-3.4e38"}});
    db.reset();
    auto read = jet::Database::open(path);
    const jet::TableDef def = read.tableDef("Ratios");
    std::size_t rows = 0;
    read.forEachRow(def, [&](jet::RowId, const std::vector<jet::Value>& values) {
        ++rows;
        const auto* f = std::get_if<float>(&values.at(1));
        CHECK(f && std::isfinite(*f) && std::fabs(*f) > 3.3e38f);
    });
    CHECK_EQ(rows, 2u);
}

// A table of Decimals: Amount Decimal(10,2), Big Decimal(28,0), Fine Decimal(28,10).
std::string decimalDatabase()
{
    namespace w = jet::writer;
    const std::string path = wfix::scratchDir() + "/decimals.mdb";
    w::NewColumn amount{"Amount", jet::ColumnType::Numeric, 0, false, 10, 2};
    w::NewColumn big{"Big", jet::ColumnType::Numeric, 0, false, 28, 0};
    w::NewColumn fine{"Fine", jet::ColumnType::Numeric, 0, false, 28, 10};
    w::createDatabase(path, w::NewTable{"Prices", {w::NewColumn{"ID", jet::ColumnType::Long, 0, true}, amount, big, fine}});
    return path;
}

TEST(decimalsAreWrittenAtTheirColumnsPrecisionAndScale)
{
    struct Case {
        const char* column;
        const char* given;
        const char* exported; // as mdb-export shows it; empty: null
    };
    const Case cases[] = {
        {"Amount", "-123.45", "-123.45"},
        {"Amount", "123.45", "123.45"},
        {"Amount", "0", "0.00"},
        {"Amount", "-0", "0.00"},
        {"Amount", "+7", "7.00"},
        {"Amount", ".5", "0.50"},
        {"Amount", "99999999.99", "99999999.99"}, // every digit the precision allows
        {"Amount", "-99999999.99", "-99999999.99"},
        {"Amount", "1.005", "1.01"},               // more places than the scale: rounded, halves away from zero
        {"Amount", "-1.005", "-1.01"},
        {"Amount", "2.004", "2.00"},
        {"Amount", "", ""},
        {"Big", "9999999999999999999999999999", "9999999999999999999999999999"},
        {"Big", "-9999999999999999999999999999", "-9999999999999999999999999999"},
        {"Big", "4294967296", "4294967296"}, // one past the lowest 32-bit word
        {"Fine", "-123456789012345678.0123456789", "-123456789012345678.0123456789"},
        {"Fine", "0.0000000001", "0.0000000001"},
    };
    const std::string path = decimalDatabase();
    auto db = WritableDatabase::open(path);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        std::optional<std::string> value;
        if (*c.given)
            value = c.given;
        const auto id = db->insert("Prices", {{c.column, value}}).autonumber;
        std::string line = std::to_string(id.value_or(0));
        for (const char* column : {"Amount", "Big", "Fine"})
            line += std::string(",") + (std::string(column) == c.column ? c.exported : "");
        expected.push_back(line);
    }
    // Refused with the column named, the file left as it was.
    const auto before = wfix::fileBytes(path);
    CHECK_WRITE_ERROR(db->insert("Prices", {{"Amount", "123456789.01"}}), "more digits than the column holds");
    CHECK_WRITE_ERROR(db->insert("Prices", {{"Amount", "99999999.995"}}), "(column Amount)");
    CHECK_WRITE_ERROR(db->insert("Prices", {{"Big", "10000000000000000000000000000"}}), "precision 28");
    CHECK_WRITE_ERROR(db->insert("Prices", {{"Amount", "1e5"}}), "not a decimal number");
    CHECK_WRITE_ERROR(db->insert("Prices", {{"Amount", "-"}}), "not a decimal number");
    CHECK_WRITE_ERROR(db->insert("Prices", {{"Amount", "1.2.3"}}), "not a decimal number");
    db.reset();
    CHECK(wfix::fileBytes(path) == before);

    const wfix::Export e = wfix::mdbExport(path, "Prices");
    CHECK(e.ok && e.lines.size() == expected.size() + 1);
    for (std::size_t i = 0; i < expected.size() && i + 1 < e.lines.size(); ++i)
        if (e.lines[i + 1] != expected[i])
            check::fail(__FILE__, __LINE__, "mdb-export shows " + e.lines[i + 1] + ", expected " + expected[i]);
    // Our reader gives the same texts.
    auto rdb = jet::Database::open(path);
    const jet::TableDef def = rdb.tableDef("Prices");
    auto scan = rdb.scan(def);
    for (std::size_t i = 0; scan.next() && i < expected.size(); ++i) {
        std::string line = jet::toText(scan.value(0));
        for (std::size_t c = 1; c < 4; ++c)
            line += "," + jet::toText(scan.value(c));
        if (line != expected[i])
            check::fail(__FILE__, __LINE__, "read back " + line + ", expected " + expected[i]);
    }
}

TEST(decimalCellsAreTheBytesAccessStores)
{
    // Popularity of the shared calcFieldTestV2010.accdb: a Decimal(18,6)
    // column whose cells Access 2010 wrote (among them 50.325000, -36.222200
    // and 102030405060.654321). Our cell of each value read is Access's.
    std::string file;
    for (const auto& f : fixture::allAccdbFiles())
        if (f.find("calcFieldTestV2010") != std::string::npos)
            file = f;
    CHECK(!file.empty());
    const auto bytes = fixture::readBytes(file);
    auto db = jet::Database::open(file);
    const jet::TableDef def = db.tableDef("Table1");
    std::size_t column = 0;
    while (def.columns.at(column).name != "Popularity")
        ++column;
    std::set<std::string> seen;
    auto scan = db.scan(def);
    for (std::size_t n = 0; scan.next(); ++n) {
        const std::string text = jet::toText(scan.value(column));
        seen.insert(text);
        const fixture::FieldLocation at = fixture::locateField(db, "Table1", n, "Popularity");
        CHECK(at.length == 17);
        std::string why;
        const auto d = jet::parseDecimal(text, 18, 6, why);
        CHECK(d.has_value());
        const auto cell = jet::decimalCell(*d);
        if (!std::equal(cell.begin(), cell.end(), bytes.begin() + long(at.offset)))
            check::fail(__FILE__, __LINE__, "the cell of " + text + " is not the one Access wrote");
        CHECK(jet::formatDecimal(jet::decimalFromCell(cell.data(), 18, 6)) == text);
    }
    for (const char* text : {"50.325000", "-36.222200", "102030405060.654321"})
        CHECK(seen.count(text) == 1);
}

// A copy of testV2000.mdb whose empty Table3 has a Decimal(18,2) column a
// (it was the Long autonumber) under its indexes id and PrimaryKey (unique).
std::string decimalIndexDatabase()
{
    const std::string path = wfix::copyOf("testV2000.mdb");
    std::size_t at = 0;
    {
        auto db = jet::Database::open(path);
        const jet::TableDef t = db.tableDef("Table3");
        const jet::Column* a = t.findColumn("a");
        CHECK(a && a->isFixed() && a->fixedOffset == 0 && t.rowCount == 0 && a->entryOffset < 4096);
        at = std::size_t(t.page) * 4096 + a->entryOffset;
    }
    auto bytes = wfix::fileBytes(path);
    bytes.at(at) = 0x10;                  // Decimal
    bytes.at(at + 11) = 18;               // precision
    bytes.at(at + 12) = 2;                // scale
    bytes.at(at + 15) &= std::uint8_t(~0x04); // no longer an autonumber
    bytes.at(at + 23) = 17;               // length
    bytes.at(at + 24) = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

void checkDecimalIndexes(const std::string& path, const std::string& when)
{
    auto db = jet::Database::open(path);
    const auto verdicts = jet::verifyIndexes(db, db.tableDef("Table3"));
    CHECK(!verdicts.empty());
    for (const auto& v : verdicts)
        if (v.state != jet::IndexVerdict::State::Consistent)
            check::fail(__FILE__, __LINE__, when + ": index " + v.index + ": " + v.detail);
}

TEST(decimalKeysAreKeptInTheirIndexes)
{
    const std::string path = decimalIndexDatabase();
    auto db = WritableDatabase::open(path);
    std::map<std::string, jet::RowId> rows;
    for (const char* a : {"-12.5", "3", "0", "-0.01", "1234567890123456.78", "-1234567890123456.78", "0.01", "2.994"})
        rows[a] = db->insert("Table3", {{"a", a}, {"b", std::string("row ") + a}}).id;
    const auto before = wfix::fileBytes(path);
    CHECK_WRITE_ERROR(db->insert("Table3", {{"a", "3.00"}}), "is unique and already holds that value");
    CHECK_WRITE_ERROR(db->insert("Table3", {{"a", "2.995"}}), "is unique and already holds that value"); // 3.00
    CHECK_WRITE_ERROR(db->insert("Table3", {{"b", "no key"}}), "requires a value");
    CHECK(wfix::fileBytes(path) == before);
    checkDecimalIndexes(path, "after inserts");
    db->update("Table3", rows["-12.5"], {{"a", "12.5"}});
    db->remove("Table3", rows["0"]);
    db.reset();
    checkDecimalIndexes(path, "after an update and a delete");
    const wfix::Export e = wfix::mdbExport(path, "Table3");
    CHECK(e.ok);
    std::set<std::string> lines(e.lines.begin() + (e.lines.empty() ? 0 : 1), e.lines.end());
    const std::set<std::string> expected = {
        "12.50,\"row -12.5\"", "3.00,\"row 3\"", "-0.01,\"row -0.01\"",
        "1234567890123456.78,\"row 1234567890123456.78\"", "-1234567890123456.78,\"row -1234567890123456.78\"",
        "0.01,\"row 0.01\"", "2.99,\"row 2.994\""};
    if (lines != expected)
        for (const auto& l : lines)
            check::fail(__FILE__, __LINE__, "mdb-export shows " + l);
}

// The bytes of a field of the n-th row of a table, as the file holds them.
std::vector<std::uint8_t> fieldBytes(const std::string& path, const std::string& table, std::size_t n,
                                     const std::string& column)
{
    auto db = jet::Database::open(path);
    const auto bytes = wfix::fileBytes(path);
    const fixture::FieldLocation at = fixture::locateField(db, table, n, column);
    return std::vector<std::uint8_t>(bytes.begin() + long(at.offset), bytes.begin() + long(at.offset + at.length));
}

std::size_t rowNumberOf(const std::string& path, const std::string& table, const std::string& column,
                        const std::string& text)
{
    auto db = jet::Database::open(path);
    const jet::TableDef t = db.tableDef(table);
    const std::size_t at = std::size_t(t.columnIndex(column));
    std::size_t n = 0, found = SIZE_MAX;
    db.forEachRow(t, [&](jet::RowId, const std::vector<jet::Value>& values) {
        if (!jet::isNull(values[at]) && jet::toText(values[at]) == text)
            found = n;
        ++n;
    });
    CHECK(found != SIZE_MAX);
    return found;
}

// Access 2019's Table1: DateExt is a Date/Time Extended column under an
// ascending and a descending index; DateNormalCalc is calculated as
// [DateNormal]. A row written here holds the very bytes Access wrote for
// the same values: the extended date's digits and the calculated column's
// stored result.
TEST(extendedDatesAndCalculatedCopiesAreTheBytesAccessStores)
{
    const std::string path = wfix::copyOf(fixture::accdbPath("extDateTestV2019.accdb"));
    auto db = WritableDatabase::open(path);
    // Access's row3 holds these values.
    const jet::RowId ours = db->insert("Table1", {{"Field1", "ours"},
                                                  {"DateExt", "2021-06-14 12:45:00"},
                                                  {"DateNormal", "2021-06-14 12:45:00"}}).id;
    db->insert("Table1", {{"Field1", "empty"}});
    // Access's row8 holds this one (its row was moved, so it is compared as read).
    db->insert("Table1", {{"Field1", "fraction"}, {"DateExt", "0100-06-14 12:45:00.1234567"}});
    db.reset();
    const std::size_t ourRow = rowNumberOf(path, "Table1", "Field1", "ours");
    const std::size_t row3 = rowNumberOf(path, "Table1", "Field1", "row3");
    CHECK(fieldBytes(path, "Table1", ourRow, "DateExt") == fieldBytes(path, "Table1", row3, "DateExt"));
    CHECK(fieldBytes(path, "Table1", ourRow, "DateNormalCalc") == fieldBytes(path, "Table1", row3, "DateNormalCalc"));
    {
        auto rdb = jet::Database::open(path);
        const jet::TableDef t = rdb.tableDef("Table1");
        std::map<std::string, std::string> dateExt; // by Field1
        rdb.forEachRow(t, [&](jet::RowId, const std::vector<jet::Value>& v) {
            dateExt[jet::toText(v[std::size_t(t.columnIndex("Field1"))])] = jet::toText(v[std::size_t(t.columnIndex("DateExt"))]);
        });
        CHECK_EQ(dateExt["fraction"], dateExt["row8"]);
        CHECK_EQ(dateExt["fraction"], std::string("0100-06-14 12:45:00.1234567"));
    }
    const std::size_t row5 = rowNumberOf(path, "Table1", "Field1", "row5"); // nothing but its text, as "empty"
    const std::size_t empty = rowNumberOf(path, "Table1", "Field1", "empty");
    CHECK(fieldBytes(path, "Table1", empty, "DateNormalCalc") == fieldBytes(path, "Table1", row5, "DateNormalCalc"));

    // An update carries the result along; the result itself is not given.
    db = WritableDatabase::open(path);
    db->update("Table1", ours, {{"DateNormal", "2020-06-17"}});
    const auto before = wfix::fileBytes(path);
    CHECK_WRITE_ERROR(db->update("Table1", ours, {{"DateNormalCalc", "2020-06-17"}}), "is calculated");
    CHECK_WRITE_ERROR(db->insert("Table1", {{"DateExt", "2021-02-29"}}), "a date of the years 1-9999");
    CHECK(wfix::fileBytes(path) == before);
    db.reset();
    const std::size_t row1 = rowNumberOf(path, "Table1", "Field1", "row1");
    CHECK(fieldBytes(path, "Table1", ourRow, "DateNormalCalc") == fieldBytes(path, "Table1", row1, "DateNormalCalc"));

    auto rdb = jet::Database::open(path);
    for (const auto& v : jet::verifyIndexes(rdb, rdb.tableDef("Table1")))
        if (v.state != jet::IndexVerdict::State::Consistent)
            check::fail(__FILE__, __LINE__, "index " + v.index + ": " + v.detail);
    const wfix::Export e = wfix::mdbExport(path, "Table1");
    CHECK(e.ok);
    CHECK_EQ(e.lines.size(), std::size_t(13)); // the header, 9 rows of Access's, 3 of ours
}

// Access 2010's Table1 has calculated columns of other expressions: rows
// are not added or changed, but deleted (a calculated memo's pages with
// them). Access left the count of rows in its definition at 3 for its 4
// rows, which makes the writer distrust the table's index; the copy has it
// made right first.
TEST(tablesWithOtherCalculatedColumnsTakeDeletesOnly)
{
    const std::string path = wfix::copyOf(fixture::accdbPath("calcFieldTestV2010.accdb"));
    {
        std::size_t at = 0;
        {
            auto db = jet::Database::open(path);
            at = std::size_t(db.tableDef("Table1").page) * 4096 + db.format().tdefRowCountOffset;
        }
        auto bytes = wfix::fileBytes(path);
        CHECK(bytes.at(at) == 3);
        bytes.at(at) = 4;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // SalaryTest is calculated as [Salary]: its stored result is the one
    // worked out here, in every row Access wrote.
    for (std::size_t n = 0; n < 3; ++n) {
        const jet::writer::Cell salary{true, fieldBytes(path, "Table1", n, "Salary")};
        CHECK(jet::writer::calculatedCell(salary).bytes == fieldBytes(path, "Table1", n, "SalaryTest"));
    }
    auto db = WritableDatabase::open(path);
    const auto original = wfix::fileBytes(path);
    const jet::RowId first = db->findRows("Table1", "ID", 1).at(0);
    CHECK_WRITE_ERROR(db->insert("Table1", {{"FirstName", "Lisa"}}), "[LastName] & \", \" & [FirstName]");
    CHECK_WRITE_ERROR(db->update("Table1", first, {{"City", "Springfield"}}), "only deletes rows of the table");
    CHECK(wfix::fileBytes(path) == original);
    db->remove("Table1", first);
    db.reset();
    const wfix::Export e = wfix::mdbExport(path, "Table1");
    CHECK(e.ok);
    CHECK_EQ(e.lines.size(), std::size_t(4));
    auto rdb = jet::Database::open(path);
    fixture::readEverything(rdb);
    for (const auto& v : jet::verifyIndexes(rdb, rdb.tableDef("Table1")))
        CHECK(v.state == jet::IndexVerdict::State::Consistent);
}

} // namespace

CHECK_MAIN()
