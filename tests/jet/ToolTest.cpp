// lexara-mdb as a user runs it: its output on a shared database, and its
// exit status and message on errors. The program's path is the argument.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "Check.h"
#include "Fixture.h"

namespace {

// Path of the lexara-mdb program under test, taken from the first argument in main before any test
// runs; every command built by run() starts with it.
std::string tool;

// Result of one run of the tool; status stays -1 when the pipe cannot be opened or the process
// does not end with a normal exit.
struct Run {
    int status = -1;
    std::string output; // standard output and standard error together
};

// Runs the tool through the shell with args pasted in unquoted, so callers quote their own paths.
// With withErrors false, standard error goes to /dev/null and output holds standard output alone;
// the error tests use this to show that messages never reach standard output.
Run run(const std::string& args, bool withErrors = true)
{
    const std::string command = "'" + tool + "' " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    Run r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        r.output.append(buf, n);
    const int raw = pclose(pipe);
    // A process ended by a signal gives -1, a status no test expects, so a crash fails the check
    // instead of passing as some exit code.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// A fixture's path wrapped in single quotes, ready to be appended to a command line.
std::string db(const char* file)
{
    return "'" + fixture::mdbPath(file) + "'";
}

// A CSV field as it should be written: quoted when it holds a comma, a
// quote or a line break, its quotes doubled.
std::string csvField(const std::string& field)
{
    // A field without a comma, quote, CR or LF is returned as it is. Otherwise it is wrapped in
    // quotes and its quotes are doubled: a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string q = "\"";
    for (char c : field)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// A new dictionary file that imports the CSV text (its header line first),
// exported again; the files are removed afterwards.
Run exportOfImported(const std::string& csvText, const std::string& label)
{
    // The temporary name carries the label and the process id, so the round-trip tests and
    // concurrent test processes do not share files.
    const std::string base = std::filesystem::temp_directory_path() / ("lexara-" + label + "-" + std::to_string(getpid()));
    const std::string file = base + ".mdb", csv = base + ".csv";
    std::ofstream(csv, std::ios::binary) << csvText;
    // Each step runs only if the one before it exited with 0, so the Run returned is either the
    // first failing step or the export. Both temporary files are removed whatever the outcome.
    Run r = run("create '" + file + "'");
    if (r.status == 0)
        r = run("import '" + file + "' Slovicka '" + csv + "'");
    if (r.status == 0)
        r = run("export '" + file + "' Slovicka");
    std::filesystem::remove(file);
    std::filesystem::remove(csv);
    return r;
}

TEST(tables_schema_export)
{
    Run r = run("tables " + db("testV1997.mdb"));
    CHECK_EQ(r.status, 0);
    CHECK_EQ(r.output, std::string("Table1\nTable2\nTable3\nTable4\n"));

    // The header row comes first. Booleans come out as 1/0 and currency with four decimals, as the
    // expected rows show.
    r = run("export " + db("testV2000.mdb") + " Table1");
    CHECK_EQ(r.status, 0);
    CHECK_EQ(r.output, std::string("A,B,C,D,E,F,G,H,I\n"
                                   "abcdefg,hijklmnop,2,222,333333333,444.555,1974-09-21 00:00:00,3.5000,1\n"
                                   "a,b,0,0,0,0,1981-12-12 00:00:00,0.0000,0\n"));

    // Quotes, line breaks and commas are quoted as CSV has them.
    r = run("export " + db("DateTestDatabase.mdb") + " DateTest");
    CHECK_EQ(r.status, 0);
    CHECK(r.output.find("\"New line\r\nin field\",No new line\n") != std::string::npos);

    // The table is named in lower case here, so lookup must ignore case.
    r = run("schema " + db("testV2000.mdb") + " table1"); // names compare without case
    CHECK_EQ(r.status, 0);
    CHECK(r.output.find("column A: Text(50) variable\n") != std::string::npos);
    CHECK(r.output.find("column I: Yes/No fixed\n") != std::string::npos);
    CHECK(r.output.find("index PrimaryKey primary-key unique required (A)\n") != std::string::npos);
}

TEST(errors_go_to_standard_error_with_a_status)
{
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Usage mistakes exit with 2; a file or table that cannot be found exits with 1.
    const std::vector<Case> cases{
        {"", 2, "usage: lexara-mdb"},
        {"frobnicate x", 2, "unknown command \"frobnicate\""},
        {"export " + db("testV2000.mdb"), 2, "usage: lexara-mdb export FILE TABLE"},
        {"tables /nonexistent/d.mdb", 1, "lexara-mdb: /nonexistent/d.mdb: cannot open the file"},
        {"export " + db("testV2000.mdb") + " NoSuchTable", 1, "has no table named \"NoSuchTable\""},
    };
    for (const auto& c : cases) {
        const Run r = run(c.args);
        CHECK_EQ(r.status, c.status);
        CHECK(r.output.find(c.message) != std::string::npos);
        // The same command with standard error discarded must print nothing, so each message goes
        // to standard error alone.
        CHECK(run(c.args, false).output.empty()); // nothing on standard output
    }
}

TEST(check_prints_one_line_an_index_and_fails_on_an_inconsistent_one)
{
    // Only standard output is kept; check reports one line for each index.
    Run r = run("check " + db("testIndexCodesV1997.mdb"), false);
    CHECK_EQ(r.status, 0);
    CHECK(r.output.find("Table12_asc_desc: index DataIndex (data1, data2 desc): consistent: ") != std::string::npos);
    CHECK(r.output.find("MSysObjects: index ParentIdName (ParentId, Name): consistent: ") != std::string::npos);

    // A copy whose root page of Table2's primary key states a wrong free space.
    auto bytes = fixture::readBytes(fixture::mdbPath("testIndexCodesV1997.mdb"));
    // The root page of Table2's second real index. The database is opened in its own block, so it
    // is closed before the copy is made.
    std::uint32_t root = 0;
    {
        auto d = jet::Database::open(fixture::mdbPath("testIndexCodesV1997.mdb"));
        root = d.tableDef("Table2").realIndexes.at(1).firstPage;
    }
    // With 2048-byte pages, byte 2 of the page holds its free-space count; flipping its low bit
    // makes the stated free space wrong.
    bytes[std::size_t(root) * 2048 + 2] ^= 0x01;
    const std::string copy = std::filesystem::temp_directory_path() / ("lexara-check-" + std::to_string(getpid()) + ".mdb");
    {
        std::ofstream out(copy, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    r = run("check '" + copy + "'", false);
    std::filesystem::remove(copy);
    // One inconsistent index makes the exit status 1. The next check shows that the other index of
    // the same table is still examined and reported.
    CHECK_EQ(r.status, 1);
    CHECK(r.output.find("Table2: index PrimaryKey (name): INCONSISTENT: page " + std::to_string(root) + " states ") !=
          std::string::npos);
    CHECK(r.output.find("Table2: index DataIndex (data): consistent: ") != std::string::npos);
}

// Writes bytes to a temporary .mdb named by tag and process id, and leaves it to the caller to
// remove. The stream is closed when the function returns, so the file is complete before the tool
// opens it.
std::string writeCopy(const std::vector<std::uint8_t>& bytes, const std::string& tag)
{
    const std::string copy = std::filesystem::temp_directory_path() / ("lexara-" + tag + "-" + std::to_string(getpid()) + ".mdb");
    std::ofstream out(copy, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return copy;
}

TEST(check_names_a_page_in_a_tables_map_that_is_not_its_data_page)
{
    Run r = run("check " + db("test2V1997.mdb"), false);
    CHECK_EQ(r.status, 0);
    CHECK(r.output.find("MSP_PROJECTS: data pages: consistent: ") != std::string::npos);

    // A copy whose MSP_PROJECTS map (inline) also marks a long-value page,
    // as an earlier writer left Access 97 tables.
    auto bytes = fixture::readBytes(fixture::mdbPath("test2V1997.mdb"));
    // The usage map is addressed as a row: a page and a row number on that page.
    jet::RowId map;
    {
        auto d = jet::Database::open(fixture::mdbPath("test2V1997.mdb"));
        map = d.tableDef("MSP_PROJECTS").usageMap;
    }
    const std::size_t page = std::size_t(map.page) * 2048;
    // The row's 16-bit offset sits at 10 + 2 × row in the page's row table. Masking the high byte
    // with 0x1F drops its top three bits before the offset is added to the page start.
    const std::size_t start = page + (bytes[page + 10 + 2 * map.row] | (bytes[page + 11 + 2 * map.row] & 0x1F) << 8);
    CHECK_EQ(int(bytes[start]), 0); // inline
    // An inline map: byte 0 is the map type, bytes 1–4 are the little-endian number of the first
    // page the bitmap covers, and the bitmap starts at byte 5.
    const std::uint32_t first = bytes[start + 1] | bytes[start + 2] << 8 | bytes[start + 3] << 16 | bytes[start + 4] << 24;
    std::uint32_t longValue = 0;
    // Looks for the first page of type 0x01 with "LVAL" at offset 4, from the map's first page but
    // never page 0, and stops at the first match.
    for (std::uint32_t p = std::max<std::uint32_t>(first, 1); p < bytes.size() / 2048 && !longValue; ++p)
        if (bytes[p * 2048] == 0x01 && std::string(reinterpret_cast<const char*>(&bytes[p * 2048 + 4]), 4) == "LVAL")
            longValue = p;
    CHECK(longValue != 0);
    // Sets the bit for that page. For example, with first 0 and longValue 37, this is bit 5 of
    // bitmap byte 4.
    bytes[start + 5 + (longValue - first) / 8] |= std::uint8_t(1 << ((longValue - first) % 8));
    const std::string copy = writeCopy(bytes, "map");
    r = run("check '" + copy + "'", false);
    std::filesystem::remove(copy);
    CHECK_EQ(r.status, 1);
    CHECK(r.output.find("MSP_PROJECTS: data pages: INCONSISTENT: the map of data pages names page " +
                        std::to_string(longValue) + ", which is a long-value page") != std::string::npos);
}

TEST(schema_shows_auto_guid_only_on_replication_ids)
{
    // An Access 97 text column with bit 0x40 set, as Access 97 leaves it on
    // ordinary texts: no autonumber.
    auto bytes = fixture::readBytes(fixture::mdbPath("testV1997.mdb"));
    {
        auto d = jet::Database::open(fixture::mdbPath("testV1997.mdb"));
        const jet::TableDef t = d.tableDef("Table1");
        const jet::Column* a = t.findColumn("A");
        CHECK(a && a->type == jet::ColumnType::Text);
        // The column's flags byte lies at the column entry's offset inside the table-definition
        // page plus the format's flags offset; 0x40 is ORed in there.
        bytes[std::size_t(t.page) * 2048 + a->entryOffset + d.format().columnFlagsOffset] |= 0x40;
    }
    const std::string copy = writeCopy(bytes, "flags");
    Run r = run("schema '" + copy + "' Table1");
    std::filesystem::remove(copy);
    CHECK_EQ(r.status, 0);
    CHECK(r.output.find("column A: Text(50) variable,flag-0x40\n") != std::string::npos);
    CHECK(r.output.find("auto-guid") == std::string::npos);

    // The unmodified file: Table4's replication-ID column is the one that must show auto-guid.
    r = run("schema " + db("testV1997.mdb") + " Table4");
    CHECK(r.output.find("column data: Replication ID fixed,auto-guid\n") != std::string::npos);
}

TEST(export_gives_back_what_import_took_over_many_buffers)
{
    // Fields that need quotes (a doubled quote, a comma, a line break), texts
    // kept one byte a character and two, and more rows than one output buffer holds.
    std::string lines;
    // 3000 rows: each has a word, then a quoted field with doubled quotes and a comma. The last
    // field depends on i % 3: 0 gives a text with é, 1 gives a text starting with č, and 2 gives a
    // quoted field holding CR LF.
    for (int i = 1; i <= 3000; ++i) {
        const std::string n = std::to_string(i);
        lines += "word" + n + ",\"say \"\"hi\"\", then " + n + "\",";
        lines += i % 3 == 0 ? "caf\xC3\xA9 " + n : i % 3 == 1 ? "\xC4\x8D" "esky " + n : "\"two words on\r\nlines\"";
        lines += '\n';
    }
    const Run r = exportOfImported("Universal,Czech,Note\n" + lines, "roundtrip");
    CHECK_EQ(r.status, 0);
    std::string expected = "ID,Universal,Czech,Note\n";
    std::size_t from = 0;
    // The expected export is each input line unchanged, with its 1-based ID and a comma in front.
    // This holds because the input quotes exactly the fields that csvField would quote.
    for (int i = 1; from < lines.size(); ++i) {
        // A line of the input ends at a line break outside quotes.
        std::size_t end = from;
        // A doubled quote flips the flag twice, so only a line break outside a quoted field ends
        // the line. The CR LF inside the note field is skipped over.
        for (bool quoted = false; lines[end] != '\n' || quoted; ++end)
            if (lines[end] == '"')
                quoted = !quoted;
        expected += std::to_string(i) + "," + lines.substr(from, end + 1 - from);
        from = end + 1;
    }
    CHECK_EQ(r.output, expected);
}

TEST(export_quotes_a_field_wherever_its_comma_quote_or_line_break_lies)
{
    // Short fields are judged a word at a time: a field of each length up to
    // 20 bytes, with each byte that needs quotes at each place in it, behind
    // fields of each length, and plain fields of each length.
    std::vector<std::string> lines;
    // For lengths 1 to 20 there is one plain line, whose third field is empty, plus one line for
    // each position and each of the three special bytes. That makes 20 + 3 × (1 + … + 20) = 650
    // lines.
    for (std::size_t length = 1; length <= 20; ++length) {
        lines.push_back(csvField(std::string(length % 7 + 1, 'p')) + "," + csvField(std::string(length, 'q')) + ",");
        for (std::size_t at = 0; at < length; ++at)
            for (char special : {',', '"', '\n'}) {
                std::string field(length, 'w');
                field[at] = special;
                lines.push_back(csvField(std::string(at % 9 + 1, 'v')) + "," + csvField(field) + "," + csvField(field));
            }
    }
    std::string input = "Universal,Czech,Note\n";
    for (const auto& line : lines)
        input += line + "\n";
    const Run r = exportOfImported(input, "quoting");
    CHECK_EQ(r.status, 0);
    std::string expected = "ID,Universal,Czech,Note\n";
    // IDs are numbered from 1 in input order, so line i gets ID i + 1.
    for (std::size_t i = 0; i < lines.size(); ++i)
        expected += std::to_string(i + 1) + "," + lines[i] + "\n";
    CHECK_EQ(r.output, expected);
}

TEST(export_of_every_shared_table_equals_its_values_as_text)
{
    // The export writes texts and numbers straight from the row's bytes; it
    // must give what the reader's values say, for every column type of every
    // Access version (Jet 3 code pages, Jet 4 compressed and plain texts).
    std::vector<std::string> files = fixture::allMdbFiles();
    for (const auto& f : fixture::allAccdbFiles())
        files.push_back(f);
    std::size_t tables = 0;
    for (const auto& file : files) {
        auto database = jet::Database::open(file);
        for (const auto& name : database.tableNames()) {
            const jet::TableDef t = database.tableDef(name);
            bool complex = false;
            std::string expected;
            for (std::size_t i = 0; i < t.columns.size(); ++i) {
                expected += (i ? "," : "") + csvField(t.columns[i].name);
                // A table with any Complex column is skipped whole, because its export prints a
                // placeholder instead of the value.
                complex |= t.columns[i].type == jet::ColumnType::Complex;
            }
            if (complex)
                continue; // printed as not supported
            expected += "\n";
            // The expected text is built from the reader's values through toText and csvField. The
            // tool's output must therefore quote fields exactly as csvField does.
            database.forEachRow(t, [&](jet::RowId, const std::vector<jet::Value>& values) {
                for (std::size_t i = 0; i < values.size(); ++i)
                    expected += (i ? "," : "") + csvField(jet::toText(values[i]));
                expected += "\n";
            });
            // Table names are quoted too, since some hold spaces or other shell characters.
            const Run r = run("export '" + file + "' '" + name + "'", false);
            CHECK_EQ(r.status, 0);
            if (r.output != expected) {
                std::fprintf(stderr, "%s, table %s: the export differs from the values\n", file.c_str(),
                             name.c_str());
                CHECK(false);
            }
            ++tables;
        }
    }
    CHECK(tables > 60);
}

TEST(accdb_files_read_and_written_or_refused_with_the_reason)
{
    const std::string dir = fixture::testDataDir() + "/../accdb/";
    // The complex column of row2 is printed as a fixed placeholder between its neighbours' values.
    Run r = run("export '" + dir + "complexDataTestV2010.accdb' Table1", false);
    CHECK_EQ(r.status, 0);
    CHECK(r.output.find("row2,(not supported: attachments and multi-valued fields),row2-memo,row2-memo,") !=
          std::string::npos);

    // Access 2007, 2010 and 2019 (version byte 6) files: a row goes in, or the
    // file is left byte for byte as it was with the reason.
    struct Case {
        const char* file;
        const char* insert;
        const char* refusal; // nullptr: written
    };
    const Case cases[] = {
        {"delTestV2010.accdb", "Table a=tool b=row", nullptr},
        {"test2V2007.accdb", "MSP_PROJECTS PROJ_NAME=tool", nullptr},
        {"complexDataTestV2010.accdb", "Table1 id=x", "an attachment or multi-valued field"},
        {"calcFieldTestV2010.accdb", "Table1 FirstName=x", "has the calculated column LastFirst"},
    };
    // Each case works on a fresh copy. The copy is read back before check runs and before it is
    // removed.
    for (const Case& c : cases) {
        const auto original = fixture::readBytes(dir + c.file);
        const std::string copy = writeCopy(original, "accdb");
        r = run("insert '" + copy + "' " + c.insert);
        const auto after = fixture::readBytes(copy);
        const Run checked = run("check '" + copy + "'");
        std::filesystem::remove(copy);
        // Whether the insert was written or refused, check must find the copy consistent.
        CHECK_EQ(checked.status, 0);
        if (c.refusal) {
            CHECK_EQ(r.status, 1);
            CHECK(r.output.find(c.refusal) != std::string::npos);
            CHECK(r.output.find("the file was left unchanged") != std::string::npos);
            // A refusal must leave every byte of the file unchanged; an accepted insert must
            // change it.
            CHECK(after == original);
        } else {
            CHECK_EQ(r.status, 0);
            CHECK(after != original);
        }
    }
}

TEST(create_makes_the_format_named)
{
    struct Case {
        const char* options;
        const char* mdbVer; // nullptr: refused
    };
    // Each accepted format is identified by what mdbtools' mdb-ver prints for the new file. The
    // 2019 format is refused, and no file may be left behind.
    const Case cases[] = {
        {"", "JET4\n"},
        {"--format 2007 ", "ACE12\n"},
        {"--format 2010 ", "ACE14\n"},
        {"--format 2016 ", "ACE16\n"},
        {"--format 2019 ", nullptr},
    };
    for (const Case& c : cases) {
        // The same path is reused for every case and removed at the end of each iteration, so each
        // case starts with no file there.
        const std::string file = std::filesystem::temp_directory_path() / ("lexara-create-" + std::to_string(getpid()) + ".accdb");
        Run r = run(std::string("create ") + c.options + "'" + file + "'");
        if (c.mdbVer) {
            CHECK_EQ(r.status, 0);
            // buf is zeroed and reads stop one byte short of its end. A pipe that fails to open
            // leaves n at 0, and the comparison then fails.
            FILE* pipe = popen(("mdb-ver '" + file + "'").c_str(), "r");
            char buf[64] = {};
            const std::size_t n = pipe ? std::fread(buf, 1, sizeof buf - 1, pipe) : 0;
            if (pipe)
                pclose(pipe);
            CHECK_EQ(std::string(buf, n), std::string(c.mdbVer));
            CHECK_EQ(run("check '" + file + "'").status, 0);
        } else {
            CHECK_EQ(r.status, 1);
            CHECK(r.output.find("unknown format 2019") != std::string::npos);
            CHECK(!std::filesystem::exists(file));
        }
        std::filesystem::remove(file);
    }
}

TEST(access_2019_file_exports_extended_dates_and_checks_clean)
{
    // The path is quoted here once, so the commands below append it as it is.
    const std::string file = "'" + fixture::testDataDir() + "/../accdb/extDateTestV2019.accdb'";
    Run r = run("export " + file + " Table1", false);
    CHECK_EQ(r.status, 0);
    // Extended dates are printed to seven fractional digits, and early years with four digits,
    // such as 0100.
    CHECK(r.output.find(",2021-06-14 22:45:12.3456789,") != std::string::npos);
    CHECK(r.output.find(",0100-06-14 12:45:00.1234567,") != std::string::npos);

    r = run("check " + file, false);
    CHECK_EQ(r.status, 0);
    CHECK(r.output.find("Table1: index DateExtAsc (DateExt): consistent: ") != std::string::npos);
    CHECK(r.output.find("Table1: index DateExtDesc (DateExt desc): consistent: ") != std::string::npos);
    CHECK(r.output.find("INCONSISTENT") == std::string::npos);
    CHECK(r.output.find("not checked") == std::string::npos);
}

} // namespace

// Without the tool's path, prints usage to standard error and exits with 2, like the tool's own
// usage errors. Otherwise it runs every registered test.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH-TO-lexara-mdb\n", argv[0]);
        return 2;
    }
    tool = argv[1];
    return check::runAll();
}
