// The writing commands of lexara-mdb, run as the user runs them.
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "Check.h"
#include "MdbToolRun.h"
#include "WriteFixture.h"
#include "jet/storage/Journal.h"

namespace {

using wfix::Run;
using wfix::contains;
using wfix::tool;

TEST(createInsertUpdateDeleteImport)
{
    const std::string dir = wfix::scratchDir();
    const std::string db = dir + "/EnCz.mdb";
    CHECK_EQ(tool("create " + db).status, 0);
    // create exits with 1 when the file already exists, and the first database stays as it is.
    CHECK_EQ(tool("create " + db).status, 1); // never over an existing file

    // Note= stores an empty note. Quoting lets non-ASCII values pass through the shell, and the
    // output gives the new row's ID.
    Run r = tool("insert " + db + " Slovicka Universal=house 'Czech=dům' Note=");
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.output, "ID 1"));
    CHECK_EQ(tool("insert " + db + " Slovicka Universal=cat Czech=kočka").status, 0);
    CHECK_EQ(tool("update " + db + " Slovicka 1 'Note=haʊs'").status, 0);
    // After the row with ID 2 is deleted, the imported rows get IDs 3 and 4, so autonumbers are
    // not reused. The expected export below shows this.
    CHECK_EQ(tool("delete " + db + " Slovicka 2").status, 0);

    // The second CSV row holds a quoted comma, doubled quotes and a newline inside a field. The
    // first row's empty Note stays empty.
    std::ofstream(dir + "/rows.csv") << "Universal,Czech,Note\n"
                                        "hello,ahoj,\n"
                                        "\"a, b\",\"say \"\"hi\"\"\",\"two\nlines\"\n";
    r = tool("import " + db + " Slovicka " + dir + "/rows.csv");
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.output, "imported 2 rows"));
    // A bad line anywhere: nothing of the file is imported.
    std::ofstream(dir + "/bad.csv") << "Universal,Czech\nfine,ok\ntoo,many,fields\n";
    r = tool("import " + db + " Slovicka " + dir + "/bad.csv");
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.output, "line 3"));

    auto e = wfix::mdbExport(db, "Slovicka");
    CHECK(e.ok);
    // The IDs run 1, 3, 4: the deleted ID 2 leaves a gap.
    const std::vector<std::string> expected = {
        "ID,Universal,Czech,Note", "1,\"house\",\"dům\",\"haʊs\"", "3,\"hello\",\"ahoj\",",
        "4,\"a, b\",\"say \"\"hi\"\"\",\"two\nlines\""};
    CHECK(e.lines == expected);
}

// CSV files that cannot be imported as they stand: nothing is imported, and
// the message names the file and the line at fault.
TEST(malformedCsvIsRefusedWithItsFileAndLine)
{
    const std::string dir = wfix::scratchDir();
    const std::string db = dir + "/d.mdb";
    CHECK_EQ(tool("create " + db).status, 0);
    const auto before = wfix::fileBytes(db);
    struct Case {
        std::string csv;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Universal,Czech,universal\nx,y,z\n", "line 1: the column universal is named twice (fields 1 and 3)"},
        {"Universal,Czech\nfine,ok\n\"open,quote\nmore\nlines\n", "line 3: the quoted field that opens here"},
        {"Universal,Note\n\"a\nb\",c\nd,\"e\n\n", "line 4: the quoted field that opens here"},
    };
    for (const auto& c : cases) {
        const std::string csv = dir + "/in.csv";
        std::ofstream(csv, std::ios::trunc) << c.csv;
        Run r = tool("import " + db + " Slovicka " + csv);
        CHECK_EQ(r.status, 1);
        if (!contains(r.output, csv + " " + c.message))
            check::fail(__FILE__, __LINE__, c.csv + " -> " + r.output);
        // No failed import changes a byte of the database.
        CHECK(wfix::fileBytes(db) == before);
    }
}

TEST(errorsAreClearAndExitWithOne)
{
    const std::string dir = wfix::scratchDir();
    const std::string db = dir + "/d.mdb";
    tool("create " + db);
    struct Case {
        std::string args;
        std::string message;
    };
    // Each wrong use exits with 1 and a message naming its cause: giving an autonumber, a bare
    // column name, an unknown table, a missing ID and an ID that is not a number.
    const std::vector<Case> cases = {
        {"insert " + db + " Slovicka ID=3", "autonumber"},
        {"insert " + db + " Slovicka Universal", "column=value"},
        {"insert " + db + " Nothing Universal=x", "no table"},
        {"update " + db + " Slovicka 42 Note=x", "no row with ID 42"},
        {"delete " + db + " Slovicka x1", "neither an ID"},
    };
    for (const auto& c : cases) {
        Run r = tool(c.args);
        CHECK_EQ(r.status, 1);
        if (!contains(r.output, c.message))
            check::fail(__FILE__, __LINE__, c.args + " -> " + r.output);
    }
    const std::string indexed = wfix::copyOf("testV2000.mdb");
    wfix::giveForeignSortOrder(indexed, "Table1", "A"); // a text index in an order not encoded here
    // The insert is refused with a message about the indexes.
    Run r = tool("insert " + indexed + " Table1 A=x");
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.output, "indexes"));

    // An index on the autonumber column alone is kept; the ID names the row.
    const std::string keyed = wfix::copyOf("testV1997.mdb");
    // The two inserts get IDs 1 and 2. After ID 2 is updated and ID 1 is deleted, the export must
    // hold exactly one row: 2,"zwei".
    CHECK_EQ(tool("insert " + keyed + " Table3 b=one").status, 0);
    CHECK_EQ(tool("insert " + keyed + " Table3 b=two").status, 0);
    CHECK_EQ(tool("update " + keyed + " Table3 2 b=zwei").status, 0);
    CHECK_EQ(tool("delete " + keyed + " Table3 1").status, 0);
    auto e = wfix::mdbExport(keyed, "Table3");
    CHECK(e.ok && e.lines.size() == 2 && e.lines[1] == "2,\"zwei\"");
}

TEST(leftoverJournalIsRolledBackAndReported)
{
    const std::string dir = wfix::scratchDir();
    const std::string db = dir + "/j.mdb";
    tool("create " + db);
    const auto original = wfix::fileBytes(db);
    // The journal records the original bytes, and page 7 at byte 28672 is then overwritten by
    // hand. Together they mimic a commit stopped after it wrote that page.
    wfix::writeJournal(db, original, wfix::patched(original, 7 * 4096, {'g', 'a', 'r', 'b', 'a', 'g', 'e', '!'}));
    {
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(7 * 4096);
        f.write("garbage!", 8);
    }
    // Even a reading command rolls a matching journal back first. It reports this and then lists
    // the tables from the restored file.
    Run r = tool("tables " + db);
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.output, "rolled back"));
    CHECK(contains(r.output, "Slovicka"));
    CHECK(wfix::fileBytes(db) == original);
}

TEST(foreignJournalIsNeverRolledInByReadingCommands)
{
    const std::string dir = wfix::scratchDir();
    const std::string db = dir + "/y.mdb";
    const std::string other = dir + "/x.mdb";
    tool("create " + db);
    tool("create " + other);
    const auto original = wfix::fileBytes(db);
    const auto otherBytes = wfix::fileBytes(other);
    // The journal is built for x.mdb, with page 7 as all 0x5A before the change and all 0x5B after
    // it. Neither matches y.mdb, so renaming the journal to y.mdb-journal gives y a journal that
    // is not its own.
    const std::vector<std::uint8_t> page(4096, 0x5A);
    wfix::writeJournal(other, wfix::patched(otherBytes, 7 * 4096, page),
                       wfix::patched(otherBytes, 7 * 4096, std::vector<std::uint8_t>(4096, 0x5B)));
    const auto journalBytes = wfix::fileBytes(other + "-journal");
    std::filesystem::rename(other + "-journal", db + "-journal");
    // The command succeeds without rolling the journal in. It moves the journal aside unchanged as
    // -journal.refused and leaves y.mdb as it was.
    Run r = tool("tables " + db);
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.output, "was not rolled back into " + db));
    CHECK(contains(r.output, "moved to " + db + "-journal.refused"));
    CHECK(wfix::fileBytes(db) == original);
    CHECK(!wfix::exists(db + "-journal"));
    CHECK(wfix::fileBytes(db + "-journal.refused") == journalBytes);
    // With the journal moved aside, writing works again, and the export holds a header and one
    // row.
    r = tool("insert " + db + " Slovicka Universal=x");
    CHECK_EQ(r.status, 0);
    CHECK_EQ(wfix::mdbExport(db, "Slovicka").lines.size(), std::size_t(2));
}

} // namespace

CHECK_MAIN()
