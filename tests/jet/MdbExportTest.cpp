// Every user table of every shared test database, read by the engine, must
// equal what mdbtools' mdb-export prints for it.
//
// mdb-export runs with dates as "%Y-%m-%d %H:%M:%S" (-D and -T) and binary
// data as hex (-b hex); booleans are 1/0, currency has four decimals, and
// nulls are empty fields, as by default. The comparison then normalises:
//   - Single and Double: both sides parsed as numbers, equal within a relative
//     1e-6 (Single) or 1e-9 (Double), since mdb-export rounds its digits;
//   - null and the empty text both compare equal to an empty field;
//   - a Jet 3 text byte that the code page leaves undefined reads as U+FFFD
//     here and as "?" there; mdb-export prints a Jet 3 GUID as the hex of
//     its braced text, the dash before its last group left out;
//   - dates that mdb-export cannot convert (before 1900, and the year 9999)
//     come out as "1900-01-00 00:00:00"; such a field matches a date of ours
//     in those years;
//   - a Jet 3 byte that the file's code page leaves undefined is U+FFFD for us
//     and "?" for mdb-export;
//   - mdb-export prints a replication ID of an Access 97 file as the hex of
//     its braced text form, less the hyphen before the last group.
// Rows are compared in walk order. Where a table holds rows that Access moved
// to another page, mdb-export lists each moved row where its data now lies
// and we list it at its original slot (its stable id), so those tables are
// compared as multisets of rows.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Check.h"
#include "Fixture.h"
#include "jet/read/Database.h"

namespace {

const char* const kDateFormat = "%Y-%m-%d %H:%M:%S";
const char* const kMdbUnconvertedDate = "1900-01-00 00:00:00";

std::string shellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string runMdbExport(const std::string& file, const std::string& table)
{
    const std::string command = std::string("mdb-export -D ") + shellQuote(kDateFormat) + " -T " +
                                shellQuote(kDateFormat) + " -b hex " + shellQuote(file) + " " + shellQuote(table);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run mdb-export");
    std::string out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0)
        out.append(buf, n);
    const int status = pclose(pipe.release());
    if (status != 0)
        throw std::runtime_error("mdb-export failed for " + file + " " + table);
    return out;
}

using CsvRow = std::vector<std::string>;

std::vector<CsvRow> parseCsv(const std::string& text)
{
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quoted = false;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool closeEnough(double a, double b, double relative)
{
    if (a == b)
        return true;
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

std::string upperHex(const std::string& bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes)
        hex += std::string{digits[c >> 4], digits[c & 15]};
    return hex;
}

bool sameCell(const jet::Value& ours, const std::string& theirs)
{
    if (jet::isNull(ours))
        return theirs.empty();
    if (auto s = std::get_if<std::string>(&ours)) {
        if (*s == theirs)
            return true;
        std::string questioned = *s;
        for (std::size_t at; (at = questioned.find("\xEF\xBF\xBD")) != std::string::npos;)
            questioned.replace(at, 3, "?");
        return questioned == theirs;
    }
    if (std::holds_alternative<jet::Guid>(ours)) {
        std::string text = jet::toText(ours);
        if (text == theirs)
            return true;
        // mdb-export leaves out the hyphen before the last group.
        text.erase(text.rfind('-'), 1);
        return upperHex(text) == theirs;
    }
    if (auto f = std::get_if<float>(&ours))
        return !theirs.empty() && closeEnough(*f, std::strtod(theirs.c_str(), nullptr), 1e-6);
    if (auto d = std::get_if<double>(&ours))
        return !theirs.empty() && closeEnough(*d, std::strtod(theirs.c_str(), nullptr), 1e-9);
    if (auto t = std::get_if<jet::DateTime>(&ours)) {
        if (theirs == kMdbUnconvertedDate) {
            jet::CivilTime c;
            return !jet::toCivilTime(t->days, c) || c.year < 1900 || c.year == 9999;
        }
    }
    return jet::toText(ours) == theirs;
}

bool sameRow(const std::vector<jet::Value>& ours, const CsvRow& theirs)
{
    if (ours.size() != theirs.size())
        return false;
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (!sameCell(ours[i], theirs[i]))
            return false;
    return true;
}

std::string describe(const std::vector<jet::Value>& row)
{
    std::string s;
    for (const auto& v : row)
        s += (s.empty() ? "" : "|") + jet::toText(v).substr(0, 40);
    return s;
}

std::string describe(const CsvRow& row)
{
    std::string s;
    for (const auto& v : row)
        s += (s.empty() ? "" : "|") + v.substr(0, 40);
    return s;
}

void compareTable(jet::Database& db, const std::string& file, const std::string& table, std::size_t& movedTables)
{
    const std::string where = file + " " + table;
    auto expected = parseCsv(runMdbExport(file, table));
    CHECK(!expected.empty());
    if (expected.empty())
        return;

    const jet::TableDef def = db.tableDef(table);
    CsvRow header;
    for (const auto& c : def.columns)
        header.push_back(c.name);
    if (header != expected[0])
        check::fail(__FILE__, __LINE__, where + ": header " + describe(header) + " vs " + describe(expected[0]));

    std::vector<std::vector<jet::Value>> rows;
    bool moved = false;
    jet::RowScanner scan = db.scan(def);
    while (scan.next()) {
        rows.push_back(scan.values());
        moved = moved || scan.moved();
    }
    // mdb-export reads a calculated column's stored result as the type its
    // definition names, which is not the result's: those columns are
    // compared with what Access computed in calculated_columns_read_their_stored_result.
    // It prints no Date/Time Extended value at all: those are compared with
    // Jackcess's in access_2016_and_2019_files_read.
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
        if (!def.columns[c].isCalculated() && def.columns[c].type != jet::ColumnType::ExtendedDateTime)
            continue;
        for (auto& row : rows)
            row[c] = jet::Null{};
        for (std::size_t r = 1; r < expected.size(); ++r)
            if (c < expected[r].size())
                expected[r][c].clear();
    }
    movedTables += moved ? 1 : 0;

    const std::size_t count = expected.size() - 1;
    if (rows.size() != count) {
        check::fail(__FILE__, __LINE__,
                    where + ": " + std::to_string(rows.size()) + " rows vs " + std::to_string(count));
        return;
    }
    bool inOrder = true;
    for (std::size_t i = 0; i < count && inOrder; ++i)
        inOrder = sameRow(rows[i], expected[i + 1]);
    if (inOrder)
        return;
    if (!moved) {
        for (std::size_t i = 0; i < count; ++i)
            if (!sameRow(rows[i], expected[i + 1])) {
                check::fail(__FILE__, __LINE__,
                            where + " row " + std::to_string(i) + ":\n  ours   " + describe(rows[i]) +
                                "\n  theirs " + describe(expected[i + 1]));
                return;
            }
    }
    std::vector<bool> used(count);
    for (const auto& row : rows) {
        bool found = false;
        for (std::size_t j = 0; j < count && !found; ++j)
            if (!used[j] && sameRow(row, expected[j + 1]))
                used[j] = found = true;
        if (!found) {
            check::fail(__FILE__, __LINE__, where + ": no match for row " + describe(row));
            return;
        }
    }
}

TEST(every_table_matches_mdb_export)
{
    std::size_t tables = 0, movedTables = 0;
    for (const auto& file : fixture::allMdbFiles()) {
        jet::Database db = jet::Database::open(file);
        for (const auto& table : db.tableNames()) {
            compareTable(db, file, table, movedTables);
            ++tables;
        }
    }
    CHECK(tables >= 20);
    CHECK(movedTables >= 1); // the overflow test database has moved rows
}

TEST(every_accdb_table_matches_mdb_export)
{
    std::size_t tables = 0, movedTables = 0;
    for (const auto& file : fixture::allAccdbFiles()) {
        jet::Database db = jet::Database::open(file);
        for (const auto& table : db.tableNames()) {
            compareTable(db, file, table, movedTables);
            ++tables;
        }
    }
    CHECK(tables >= 8);
}

// Access 2016 (version byte 5) and Access 2019 (6) files: their version, and
// the Date/Time Extended values of a column, keyed by the row's ID, as the
// Jackcess project reads them (its LocalDateTime values, written out to the
// 100 ns the column holds); null is empty. The columns mdb-export reads are
// compared with it in every_accdb_table_matches_mdb_export, and the indexes
// (ascending and descending ones on the Date/Time Extended column among them)
// are checked in jet.IndexKeyTest.
TEST(access_2016_and_2019_files_read)
{
    struct Case {
        const char* file;
        jet::Version version;
        const char* table;
        const char* column;
        std::vector<std::pair<int, std::string>> values;
    };
    const std::vector<Case> cases{
        {"empty2016.accdb", jet::Version::Ace16, "", "", {}},
        {"extDateTestV2019.accdb",
         jet::Version::Ace17,
         "Table1",
         "DateExt",
         {{1, "2020-06-17 00:00:00.0000000"},
          {2, "2021-06-14 00:00:00.0000000"},
          {3, "2021-06-14 12:45:00.0000000"},
          {4, "2021-06-14 01:45:00.0000000"},
          {5, ""},
          {6, "2021-06-14 22:45:12.3456789"},
          {7, "1765-06-14 12:45:00.0000000"},
          {8, "0100-06-14 12:45:00.1234567"},
          {9, "1265-06-14 12:45:00.0000000"}}},
    };
    for (const auto& c : cases) {
        const std::string path = fixture::testDataDir() + "/../accdb/" + c.file;
        jet::Database db = jet::Database::open(path);
        CHECK(db.format().version == c.version);
        CHECK(fixture::readEverything(db) > 0);
        if (c.values.empty())
            continue;
        const jet::TableDef def = db.tableDef(c.table);
        const jet::Column* column = def.findColumn(c.column);
        CHECK(column && column->type == jet::ColumnType::ExtendedDateTime);
        if (!column)
            continue;
        std::size_t at = 0, id = 0;
        for (std::size_t i = 0; i < def.columns.size(); ++i) {
            at = def.columns[i].name == c.column ? i : at;
            id = def.columns[i].name == "ID" ? i : id;
        }
        std::vector<std::pair<int, std::string>> read;
        db.forEachRow(def, [&](jet::RowId, const std::vector<jet::Value>& values) {
            read.emplace_back(std::get<std::int32_t>(values[id]), jet::toText(values[at]));
        });
        std::sort(read.begin(), read.end());
        CHECK_EQ(read.size(), c.values.size());
        for (std::size_t i = 0; i < read.size() && i < c.values.size(); ++i) {
            CHECK_EQ(read[i].first, c.values[i].first);
            CHECK_EQ(read[i].second, c.values[i].second);
        }
    }
}

// The results Access stored in the calculated columns of its Access 2010
// test file (as the Jackcess project, which reads them through the
// columns' ResultType properties, lists them).
TEST(calculated_columns_read_their_stored_result)
{
    jet::Database db = jet::Database::open(fixture::testDataDir() + "/../accdb/calcFieldTestV2010.accdb");
    const jet::TableDef def = db.tableDef("Table1");
    std::vector<std::string> lines;
    db.forEachRow(def, [&](jet::RowId, const std::vector<jet::Value>& values) {
        std::string line;
        for (const auto& v : values)
            line += (line.empty() ? "" : "|") + jet::toText(v);
        lines.push_back(line);
    });
    const std::vector<std::string> expected{
        "1|Bruce|Wayne|Wayne, Bruce|Gotham|12|1000000.0000|83333.3333|1|Wayne, Bruce=Wayne, Bruce|19230.7692307692|"
        "1000000.0000|1|50.325000|50.325000|2583.2092|56505085819.424791296572280180",
        "2|Bart|Simpson|Simpson, Bart|Springfield|13|-1.0000|-0.0833|0|Simpson, Bart=Simpson, Bart|"
        "-0.0192307692307692|-1.0000|1|-36.222200|-36.222200|0.0035889593|-0.0784734499180612994241100748",
        "3|John|Doe|Doe, John|Nowhere|9|0.0000|0.0000|0|Doe, John=Doe, John|0|0.0000|1|0.012300|0.012300|0|0.00000000",
        "4|Test|User|User, Test|Hockessin|10|100.0000|8.3333|0|User, Test=User, Test|1.92307692307692|100.0000|1|"
        "102030405060.654321|102030405060.654321|1.27413e-10|0.0000002787019289824216980830",
    };
    CHECK_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size() && i < expected.size(); ++i)
        CHECK_EQ(lines[i], expected[i]);
    CHECK(def.findColumn("IsRich")->type == jet::ColumnType::Boolean);
    CHECK(def.findColumn("AllNames")->type == jet::ColumnType::Memo);
}

} // namespace

CHECK_MAIN()
