// Imports through the real engine: one batch and no journal left behind,
// rows added or made anew, and every failure leaves the old file as it was.
#include "Check.h"
#include "Fixtures.h"
#include "RowPrinting.h"
#include "dictionary/import/DatabaseImport.h"
#include "dictionary/import/JetTableWriter.h"
#include "jet/read/Database.h"
#include "jet/os/FaultInjection.h"
#include "jet/write/WritableDatabase.h"

#include <algorithm>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexara::import;
using fixtures::ScratchDir;
namespace fs = std::filesystem;

TEST(Jet_databaseWithoutWordTableIsLeftAlone) {
    ScratchDir dir("jet-noword");
    const std::string db = dir.file("other.mdb");
    fs::copy_file(std::string(LEXARA_TESTDATA_DIR) + "/mdb/emptyJet4.mdb", db);
    fs::permissions(db, fs::perms::owner_write, fs::perm_options::add);
    const std::string before = fixtures::readFile(db);
    fixtures::writeFile(dir.file("list.tsv"), "pes\tdog\n");
    JetTableWriter writer;
    CHECK_THROWS_WITH(importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer), "Slovicka");
    CHECK(fixtures::readFile(db) == before);
    CHECK_EQ(static_cast<int>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator())), 2);
}

namespace {

std::vector<Row> readRows(const std::string& path) {
    jet::Database db = jet::Database::open(path);
    const jet::TableDef table = db.tableDef("Slovicka");
    const int u = table.columnIndex("Universal");
    const int c = table.columnIndex("Czech");
    const int n = table.columnIndex("Note");
    std::vector<Row> rows;
    db.forEachRow(table, [&](jet::RowId, const std::vector<jet::Value>& v) {
        CHECK(!jet::isNull(v[u]));
        rows.push_back({jet::toText(v[u]), jet::toText(v[c]), jet::isNull(v[n]) ? "<null>" : jet::toText(v[n])});
    });
    return rows;
}

std::size_t filesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Hands the real writer one row more than asked, one it must refuse (a
// text longer than the column), so that the batch fails half way.
class FailingJetWriter : public JetTableWriter {
public:
    Count appendRows(const std::string& path, const std::vector<Row>& rows) override {
        std::vector<Row> more = rows;
        more.insert(more.begin() + static_cast<std::ptrdiff_t>(more.size() / 2), Row{"x", std::string(300, 'y'), ""});
        return JetTableWriter::appendRows(path, more);
    }
};

}  // namespace

TEST(Jet_newDictionaryInOneBatchLeavesNoJournal) {
    ScratchDir dir("jet-new");
    fixtures::writeFile(dir.file("list.tsv"), "dog\tpes\tn.\ncat\tkočka\nžluťoučký\tkůň\t[ʒlʊ]\n");
    const std::string db = dir.file("EnCz.mdb");
    JetTableWriter writer;
    const auto report = importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer);
    CHECK_EQ(report.rowsWritten, 3u);
    const auto rows = readRows(db);
    CHECK_EQ(rows.size(), 3u);
    CHECK(hasRow(rows, {"dog", "pes", "n."}));
    CHECK(hasRow(rows, {"cat", "kočka", "<null>"}));      // no note: no value
    CHECK(hasRow(rows, {"žluťoučký", "kůň", "[ʒlʊ]"}));
    CHECK(!fs::exists(db + "-journal"));
    CHECK_EQ(filesIn(dir.path()), 2u);

    // Adding keeps the rows that are there, in front of the new ones.
    fixtures::writeFile(dir.file("more.tsv"), "house\tdům\n");
    importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, false, true}, writer);
    const auto added = readRows(db);
    CHECK_EQ(added.size(), 4u);
    CHECK(hasRow(added, {"dog", "pes", "n."}));
    CHECK(hasRow(added, {"house", "dům", "<null>"}));
    CHECK(!fs::exists(db + "-journal"));
    CHECK_EQ(filesIn(dir.path()), 3u);

    // A rebuild makes it anew from the one list.
    importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, true}, writer);
    CHECK_EQ(readRows(db).size(), 1u);
}

TEST(Jet_failedImportLeavesTheOldFileIntact) {
    ScratchDir dir("jet-fail");
    const std::string db = dir.file("FrCz.mdb");
    fixtures::writeFile(dir.file("list.tsv"), "chien\tpes\nchat\tkočka\n");
    JetTableWriter writer;
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer);
    const std::string before = fixtures::readFile(db);

    // The engine refuses a row half way through the batch.
    FailingJetWriter failing;
    CHECK_THROWS_WITH(importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, failing), "writing failed");
    CHECK(fixtures::readFile(db) == before);
    CHECK_THROWS_WITH(importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, true}, failing), "writing failed");
    CHECK(fixtures::readFile(db) == before);

    // A malformed list stops before anything is written.
    fixtures::writeFile(dir.file("bad.tsv"), "maison\tdům\nbroken\n");
    CHECK_THROWS_WITH(importIntoDatabase({dir.file("bad.tsv"), Format::Tsv, db, false, true}, writer), "bad.tsv: line 2");
    CHECK(fixtures::readFile(db) == before);

    CHECK(!fs::exists(db + "-journal"));
    CHECK_EQ(filesIn(dir.path()), 3u);    // the two lists and the database
    CHECK_EQ(readRows(db).size(), 2u);
}

TEST(Jet_addingWhileTheProgramHasTheFileOpen) {
    // The program keeps its dictionary open; rows it writes after an import
    // must land in the same file as the imported ones.
    ScratchDir dir("jet-open");
    const std::string db = dir.file("EnCz.mdb");
    fixtures::writeFile(dir.file("list.tsv"), "dog\tpes\n");
    JetTableWriter writer;
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer);
    auto program = jet::writer::WritableDatabase::open(db);
    fixtures::writeFile(dir.file("more.tsv"), "cat\tkočka\n");
    importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, false, true}, writer);
    program->insert("Slovicka", {{"Universal", "house"}, {"Czech", "dům"}});
    const auto rows = readRows(db);
    CHECK_EQ(rows.size(), 3u);
    CHECK(hasRow(rows, {"cat", "kočka", "<null>"}));
    CHECK(hasRow(rows, {"house", "dům", "<null>"}));
}

namespace {

// Another writer commits a row right after the import's own commit.
class CrowdedJetWriter : public JetTableWriter {
public:
    Count appendRows(const std::string& path, const std::vector<Row>& rows) override {
        const Count count = JetTableWriter::appendRows(path, rows);
        jet::writer::WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "other"}, {"Czech", "jiný"}});
        return count;
    }
};

}  // namespace

TEST(Jet_anotherWritersRowsDoNotMakeACommittedImportFail) {
    ScratchDir dir("jet-crowded");
    const std::string db = dir.file("EnCz.mdb");
    fixtures::writeFile(dir.file("list.tsv"), "dog\tpes\n");
    JetTableWriter writer;
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer);
    fixtures::writeFile(dir.file("more.tsv"), "cat\tkočka\nhouse\tdům\n");
    CrowdedJetWriter crowded;
    const auto report = importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, false, true}, crowded);
    CHECK_EQ(report.rowsWritten, 2u);
    CHECK_EQ(readRows(db).size(), 4u);
}

TEST(Jet_rebuildRemovesLeftoversOfKilledImportsAndTheOldJournal) {
    ScratchDir dir("jet-leftovers");
    const std::string db = dir.file("EnCz.mdb");
    fixtures::writeFile(dir.file("list.tsv"), "dog\tpes\n");
    JetTableWriter writer;
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer);

    // What a killed --rebuild leaves: its temporary file, the engine's
    // journal and half-made file beside it; its process is gone.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string stem = db + ".import-" + std::to_string(dead) + "-4711.tmp";
    for (const std::string& leftover : {stem, stem + "-journal", stem + ".creating"})
        fixtures::writeFile(leftover, "left over");
    // One of a running import (this process) is kept.
    const std::string live = db + ".import-" + std::to_string(getpid()) + "-1.tmp";
    fixtures::writeFile(live, "in use");
    // A journal of the old file, which must not reach the new one.
    fixtures::writeFile(db + "-journal", "LXJOURN1 of the old file");

    fixtures::writeFile(dir.file("more.tsv"), "cat\tkočka\nhouse\tdům\n");
    importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, true}, writer);
    CHECK(!fs::exists(stem));
    CHECK(!fs::exists(stem + "-journal"));
    CHECK(!fs::exists(stem + ".creating"));
    CHECK(fs::exists(live));
    CHECK(!fs::exists(db + "-journal"));
    CHECK_EQ(readRows(db).size(), 2u);
    auto reopened = jet::writer::WritableDatabase::open(db);
    CHECK(reopened->journalNote().empty());
}

// The folder's flush fails after the journal is removed: the rows are
// committed, and the error says so instead of "nothing was written"; the
// same list imported again adds nothing.
TEST(Jet_aFailedFlushAfterTheCommitIsReportedAsCommitted) {
    ScratchDir dir("jet-flush");
    fixtures::writeFile(dir.file("list.tsv"), "dog\tpes\n");
    fixtures::writeFile(dir.file("more.tsv"), "cat\tkočka\nhouse\tdům\n");
    JetTableWriter writer;
    // The operations of the same import into a copy: the last is that flush.
    const std::string copy = dir.file("copy.mdb");
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, copy, false, true}, writer);
    jet::os::fault::arm({});
    importIntoDatabase({dir.file("more.tsv"), Format::Tsv, copy, false, false}, writer);
    const std::uint64_t operations = jet::os::fault::operations();
    jet::os::fault::disarm();

    const std::string db = dir.file("EnCz.mdb");
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer);
    jet::os::fault::arm({.failAt = operations});
    try {
        importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, false, false}, writer);
        CHECK(!"no error from the failed flush");
    } catch (const ImportError& e) {
        CHECK(e.committed);
        const std::string message = e.what();
        CHECK(message.find("2 rows were added and committed, but a flush after that failed") != std::string::npos);
        CHECK(message.find("cannot flush the folder") != std::string::npos);
    }
    jet::os::fault::disarm();
    CHECK(!fs::exists(db + "-journal"));
    CHECK_EQ(readRows(db).size(), 3u);
    const auto again = importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, false, false}, writer);
    CHECK_EQ(again.rowsWritten, 0u);
    CHECK_EQ(again.alreadyPresent, 2u);
    CHECK_EQ(readRows(db).size(), 3u);

    // The removal of the journal failing instead: it stays, the change is
    // rolled back by the next open, and the import says nothing was written.
    jet::os::fault::arm({.failAt = operations - 1});
    fixtures::writeFile(dir.file("last.tsv"), "mouse\tmyš\n");
    try {
        importIntoDatabase({dir.file("last.tsv"), Format::Tsv, db, false, false}, writer);
        CHECK(!"no error from the failed removal");
    } catch (const ImportError& e) {
        CHECK(!e.committed);
    }
    jet::os::fault::disarm();
    CHECK_EQ(readRows(db).size(), 3u);
    CHECK(!fs::exists(db + "-journal"));
}

// A rebuild whose folder flush fails after the new file took the old one's
// place: the error says the import is in the file, and it is.
TEST(Jet_aFailedFlushAfterARebuildIsReportedAsCommitted) {
    ScratchDir dir("jet-rebuild-flush");
    fixtures::writeFile(dir.file("list.tsv"), "dog\tpes\n");
    fixtures::writeFile(dir.file("more.tsv"), "cat\tkočka\nhouse\tdům\n");
    JetTableWriter writer;
    // The operations of the same rebuild of a copy: the last is that flush.
    // An old journal beside each file makes its removal, the step before the
    // flush, an operation of its own.
    const std::string copy = dir.file("copy.mdb");
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, copy, false, true}, writer);
    fixtures::writeFile(copy + "-journal", "left by a writer of the old file");
    jet::os::fault::arm({});
    importIntoDatabase({dir.file("more.tsv"), Format::Tsv, copy, true, false}, writer);
    const std::uint64_t operations = jet::os::fault::operations();
    jet::os::fault::disarm();

    const std::string db = dir.file("EnCz.mdb");
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer);
    fixtures::writeFile(db + "-journal", "left by a writer of the old file");
    jet::os::fault::arm({.failAt = operations});
    try {
        importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, true, false}, writer);
        CHECK(!"no error from the failed flush");
    } catch (const ImportError& e) {
        CHECK(e.committed);
        const std::string message = e.what();
        CHECK(message.find("the file was made anew with") != std::string::npos);
        CHECK(message.find("but a flush after that failed") != std::string::npos);
        CHECK(message.find("was replaced, but flushing its folder failed") != std::string::npos);
    }
    jet::os::fault::disarm();
    CHECK_EQ(readRows(db).size(), 2u);
    CHECK(!fs::exists(db + "-journal"));
}

// Rows the dictionary holds are left out and counted (no note and an empty
// note are alike); a rebuild says it made the file.
TEST(Jet_rowsAlreadyPresentAreLeftOut) {
    ScratchDir dir("jet-present");
    const std::string db = dir.file("FrCz.mdb");
    fixtures::writeFile(dir.file("list.tsv"), "chien\tpes\tm.\nchat\tkočka\n");
    JetTableWriter writer;
    auto report = importIntoDatabase({dir.file("list.tsv"), Format::Tsv, db, false, true}, writer);
    CHECK(report.created);
    fixtures::writeFile(dir.file("more.tsv"), "chien\tpes\tm.\nchien\tpes\tf.\nchat\tkočka\t\nCHAT\tkočka\n");
    report = importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, false, false}, writer);
    CHECK(!report.created);
    CHECK_EQ(report.alreadyPresent, 2u);
    CHECK_EQ(report.rowsWritten, 2u);
    CHECK_EQ(readRows(db).size(), 4u);
    report = importIntoDatabase({dir.file("more.tsv"), Format::Tsv, db, true, false}, writer);
    CHECK(report.created);
    CHECK_EQ(report.alreadyPresent, 0u);
    CHECK_EQ(readRows(db).size(), 4u);
}

// A pair given again merges the same way whether both rows come in one file
// or in two imports: the row without a note is left out, a note fills an
// earlier row's missing one, two different notes make two rows.
TEST(Jet_aRepeatedPairMergesAlikeInOneFileAndAcrossTwoImports) {
    struct Case {
        const char* first;
        const char* second;
        std::vector<std::string> rows; // Universal|Czech|Note, sorted
    };
    const Case cases[] = {
        {"pes\tdog\tm.\n", "pes\tdog\n", {"pes|dog|m."}},
        {"pes\tdog\n", "pes\tdog\tm.\n", {"pes|dog|m."}},
        {"pes\tdog\tm.\n", "pes\tdog\tf.\n", {"pes|dog|f.", "pes|dog|m."}},
        {"pes\tdog\n", "pes\tdog\n", {"pes|dog|<null>"}},
    };
    JetTableWriter writer;
    for (const auto& c : cases) {
        ScratchDir dir("jet-repeated");
        fixtures::writeFile(dir.file("first.tsv"), c.first);
        fixtures::writeFile(dir.file("second.tsv"), c.second);
        fixtures::writeFile(dir.file("both.tsv"), std::string(c.first) + c.second);
        const std::string once = dir.file("once.mdb"), twice = dir.file("twice.mdb");
        importIntoDatabase({dir.file("both.tsv"), Format::Tsv, once, false, true}, writer);
        importIntoDatabase({dir.file("first.tsv"), Format::Tsv, twice, false, true}, writer);
        importIntoDatabase({dir.file("second.tsv"), Format::Tsv, twice, false, false}, writer);
        for (const std::string& db : {once, twice}) {
            std::vector<std::string> got;
            for (const Row& r : readRows(db))
                got.push_back(r.universal + "|" + r.czech + "|" + r.note);
            std::sort(got.begin(), got.end());
            if (got != c.rows)
                check::fail(__FILE__, __LINE__, db + " after \"" + c.first + "\" and \"" + c.second + "\": " +
                                                    std::to_string(got.size()) + " rows, first " +
                                                    (got.empty() ? std::string() : got.front()));
        }
    }
}
