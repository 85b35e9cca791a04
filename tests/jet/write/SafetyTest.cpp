// What must never damage a file: a crash between journal and commit, a
// journal cut short, a read-only file or folder, a table with indexes we
// cannot keep, a character the code page cannot hold, a failed batch.
#include <filesystem>
#include <fstream>
#include <atomic>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Check.h"
#include "WriteFixture.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/storage/Journal.h"
#include "jet/base/LittleEndian.h"
#include "jet/storage/ReadPass.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"
#include "CheckWriteError.h"

namespace fs = std::filesystem;
using jet::writer::WritableDatabase;
namespace journal = jet::writer::journal;

namespace {

// Runs body with permissions binding as they do for people: as root, in a
// child process that hands the folder to the user "nobody" and becomes that
// user; its failures come back through its exit status.
void asOrdinaryUser(const std::string& dir, const std::function<void()>& body)
{
    // Without root, permissions already bind, so body runs in this process and its checks are
    // counted directly.
    if (geteuid() != 0) {
        body();
        return;
    }
    constexpr uid_t nobody = 65534;
    // The folder and everything in it must belong to nobody, so that permission bits body sets for
    // the owner apply to the child once it has become that user.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        CHECK(::chown(entry.path().c_str(), nobody, nobody) == 0);
    CHECK(::chown(dir.c_str(), nobody, nobody) == 0);
    // The switch of user happens in a child because giving up root with setuid cannot be undone,
    // and the test process itself stays root.
    const pid_t pid = fork();
    if (pid == 0) {
        // Groups, then gid, then uid, in that order: once the uid is dropped, groups and gid can
        // no longer be changed. The geteuid check proves root is really gone, and exit status 3
        // marks a failed drop, which the parent reports as a failure.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0 || geteuid() == 0)
            _exit(3);
        // An exception escaping body is caught here and counted as one failure, so it ends up in
        // the child's exit status instead of unwinding through the forked copy of the test runner.
        try {
            body();
        } catch (const std::exception& e) {
            check::fail(__FILE__, __LINE__, std::string("unexpected exception: ") + e.what());
        }
        // _exit runs no destructors or atexit handlers, so output is flushed first. The child's
        // failure count is reduced to status 0 or 1.
        std::cerr.flush();
        _exit(check::failures() == 0 ? 0 : 1);
    }
    int status = 0;
    // The parent fails unless the child exited normally with status 0. A signal, status 1 or
    // status 3 all count as failures.
    CHECK(waitpid(pid, &status, 0) == pid);
    CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::string createdDictionary()
{
    // createDatabase refuses an existing file (see createNeverReplacesAFile), so each call relies
    // on the scratch folder not already holding dict.mdb.
    std::string path = wfix::scratchDir() + "/dict.mdb";
    jet::writer::createDatabase(path, wfix::wordsTable());
    return path;
}

void overwrite(const std::string& path, std::size_t at, const std::vector<std::uint8_t>& bytes)
{
    // The file is opened for both input and output so its contents are kept and only the given
    // range is replaced. Writing at exactly the old size extends the file, which the appended
    // pages below rely on.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(at));
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(leftoverJournalIsRolledBackOnOpen)
{
    const std::string path = createdDictionary();
    // This insert commits in full, so original is a file that already holds one row and has no
    // journal beside it.
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "before"}});
    const auto original = wfix::fileBytes(path);

    // A writer died after its journal and part of its pages reached the disk.
    auto changed = wfix::patched(original, 2 * 4096 + 100, std::vector<std::uint8_t>(500, 0xAB));
    changed = wfix::patched(changed, 8 * 4096, std::vector<std::uint8_t>(4096, 0xCD));
    // The third patch starts at the old end of the file, so changed is 3 pages longer; the
    // rollback must cut the file back as well as restore the first two ranges.
    changed = wfix::patched(changed, original.size(), std::vector<std::uint8_t>(4096 * 3, 0xEE)); // appended pages
    // The journal is written first and the changed bytes are put on disk afterwards, as if the
    // writer had died part-way through its commit.
    wfix::writeJournal(path, original, changed);
    overwrite(path, 2 * 4096 + 100, std::vector<std::uint8_t>(500, 0xAB));
    overwrite(path, 8 * 4096, std::vector<std::uint8_t>(4096, 0xCD));
    overwrite(path, original.size(), std::vector<std::uint8_t>(4096 * 3, 0xEE));

    auto db = WritableDatabase::open(path);
    CHECK(db->recovery() == journal::Recovery::RolledBack);
    CHECK(!wfix::exists(journal::pathFor(path)));
    CHECK(wfix::fileBytes(path) == original);
    db->insert("Slovicka", {{"Universal", "after"}});
    auto e = wfix::mdbExport(path, "Slovicka");
    CHECK(e.ok);
    // The export holds the header, "before" and "after", so 3 lines; the rolled-back change added
    // nothing.
    CHECK_EQ(e.lines.size(), std::size_t(3));
}

TEST(journalCutShortIsDiscardedAndTheFileKept)
{
    const std::string path = createdDictionary();
    const auto original = wfix::fileBytes(path);
    // The journal describes a one-page change that never reached the file. Cutting 9 bytes off its
    // end makes it incomplete, so the file must be kept exactly as it is.
    wfix::writeJournal(path, original, wfix::patched(original, 2 * 4096, std::vector<std::uint8_t>(4096, 0x11)));
    // The crash came while the journal was written: its end is missing.
    fs::resize_file(journal::pathFor(path), fs::file_size(journal::pathFor(path)) - 9);
    auto db = WritableDatabase::open(path);
    CHECK(db->recovery() == journal::Recovery::DiscardedIncomplete);
    CHECK(!wfix::exists(journal::pathFor(path)));
    CHECK(wfix::fileBytes(path) == original);
}

TEST(readOnlyFileOpensForReadingAndRefusesWrites)
{
    const std::string path = createdDictionary();
    const auto original = wfix::fileBytes(path);
    asOrdinaryUser(fs::path(path).parent_path(), [&] {
        // Running as nobody, owner_read alone removes the owner's write permission. A ReadWrite
        // open must then fall back to read-only instead of failing.
        fs::permissions(path, fs::perms::owner_read);
        auto db = WritableDatabase::open(path, jet::writer::OpenMode::ReadWrite);
        CHECK(db->readOnly());
        CHECK_EQ(db->tableNames().size(), std::size_t(1));
        CHECK_WRITE_ERROR(db->insert("Slovicka", {{"Universal", "x"}}), "read-only");
        CHECK(wfix::fileBytes(path) == original);
        // Write permission is restored before body ends.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    });
}

TEST(readOnlyModeRefusesWritesToAWritableFile)
{
    const std::string path = createdDictionary();
    const auto original = wfix::fileBytes(path);
    auto db = WritableDatabase::open(path, jet::writer::OpenMode::ReadOnly);
    CHECK(db->readOnly());
    CHECK_WRITE_ERROR(db->insert("Slovicka", {{"Universal", "x"}}), "read-only");
    CHECK(wfix::fileBytes(path) == original);
}

TEST(readOnlyFolderOpensForReading)
{
    const std::string path = createdDictionary();
    const std::string dir = fs::path(path).parent_path();
    asOrdinaryUser(dir, [&] {
        // Only the folder loses write permission; the file keeps its own, and that alone must make
        // the open read-only.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        auto db = WritableDatabase::open(path);
        CHECK(db->readOnly());
        CHECK_WRITE_ERROR(db->insert("Slovicka", {{"Universal", "x"}}), "read-only");
        fs::permissions(dir, fs::perms::owner_all);
    });
}

TEST(hotJournalOnAReadOnlyOpenIsAClearError)
{
    const std::string path = createdDictionary();
    const auto original = wfix::fileBytes(path);
    // The journal is left in place with the file untouched. A read-only open cannot roll it back,
    // so it must refuse, and the journal stays for a later writable open.
    wfix::writeJournal(path, original, wfix::patched(original, 2 * 4096, std::vector<std::uint8_t>(64, 0x11)));
    CHECK_WRITE_ERROR(WritableDatabase::open(path, jet::writer::OpenMode::ReadOnly), "unfinished change");
    CHECK(wfix::exists(journal::pathFor(path)));
}

TEST(tablesWithIndexesAreRefusedAndLeftByteForByte)
{
    // Text indexes in a sort order the engine does not encode (one of them
    // a key of two columns). Tables in relationships are written under
    // their rules (RelationshipTest.cpp).
    struct Case {
        const char* file;
        const char* table;
        const char* foreignOrder; // the text column given another sort order, or null
    };
    const Case cases[] = {{"testV2000.mdb", "Table1", "A"},
                          {"testV1997.mdb", "Table1", "B"},
                          {"testIndexCodesV1997.mdb", "Table12_desc_asc", "data1"}};
    for (const auto& c : cases) {
        const std::string path = wfix::copyOf(c.file);
        // The sort order is changed before original is taken, so the byte comparison covers only
        // the write attempts.
        if (c.foreignOrder)
            wfix::giveForeignSortOrder(path, c.table, c.foreignOrder);
        const auto original = wfix::fileBytes(path);
        auto db = WritableDatabase::open(path);
        CHECK_WRITE_ERROR(db->insert(c.table, {}), "left unchanged");
        // Update and remove must fail as well; their messages are not pinned.
        CHECK_WRITE_ERROR(db->update(c.table, jet::RowId{1, 0}, {}), "");
        CHECK_WRITE_ERROR(db->remove(c.table, jet::RowId{1, 0}), "");
        auto batch = db->beginBatch();
        CHECK_WRITE_ERROR(batch.insert(c.table, {}), "left unchanged");
        CHECK_WRITE_ERROR(batch.commit(), "");
        // The database is released before the comparison, so the file is closed and no journal may
        // remain.
        db.reset();
        CHECK(wfix::fileBytes(path) == original);
        CHECK(!wfix::exists(journal::pathFor(path)));
    }
}

TEST(jet3TextOutsideTheCodePageIsAnErrorNotAQuestionMark)
{
    const std::string path = wfix::copyOf("delTestV1997.mdb");
    const auto original = wfix::fileBytes(path);
    auto db = WritableDatabase::open(path);
    // An Access 97 file keeps text in a code page. "dům" holds a character outside it, and the
    // error names that character. The second row fails on column b although a fits, so nothing of
    // that row is written.
    CHECK_WRITE_ERROR(db->insert("Table", {{"a", "dům"}}), "U+016F");
    CHECK_WRITE_ERROR(db->insert("Table", {{"a", "ok"}, {"b", "日本"}}), "Windows-1252");
    CHECK(wfix::fileBytes(path) == original);
    // After both refusals the file is still writable. "café" fits the code page, and the export
    // shows it with column b empty.
    db->insert("Table", {{"a", "café"}});
    auto e = wfix::mdbExport(path, "Table");
    CHECK(e.ok && e.lines.back() == "\"café\",");
}

TEST(failedValuesWriteNothing)
{
    struct Case {
        const char* column;
        const char* value;
        const char* message;
    };
    // The three cases: a value for the autonumber, a column the table lacks, and a lone byte that
    // is not valid UTF-8.
    const Case cases[] = {
        {"ID", "7", "autonumber"},
        {"Nope", "x", "no column"},
        {"Universal", "\xC3", "UTF-8"},
    };
    const std::string path = createdDictionary();
    const auto original = wfix::fileBytes(path);
    auto db = WritableDatabase::open(path);
    for (const auto& c : cases)
        CHECK_WRITE_ERROR(db->insert("Slovicka", {{c.column, c.value}}), c.message);
    // 256 characters, one more than the column's length of 255.
    CHECK_WRITE_ERROR(db->insert("Slovicka", {{"Universal", std::string(256, 'x')}}), "at most 255");
    CHECK_WRITE_ERROR(db->insert("Nowhere", {}), "no table");
    CHECK_WRITE_ERROR(db->update("Slovicka", jet::RowId{9, 0}, {}), "");
    // A batch that fails half-way writes none of its rows.
    {
        auto batch = db->beginBatch();
        batch.insert("Slovicka", {{"Universal", "one"}});
        // Once one insert of the batch fails, commit reports the batch as failed already, and
        // "one" never reaches the file.
        CHECK_WRITE_ERROR(batch.insert("Slovicka", {{"Universal", std::string(300, 'y')}}), "at most 255");
        CHECK_WRITE_ERROR(batch.commit(), "already");
    }
    CHECK(wfix::fileBytes(path) == original);
}

TEST(createNeverReplacesAFile)
{
    const std::string path = createdDictionary();
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "keep"}});
    const auto original = wfix::fileBytes(path);
    // The name exists, so create must fail, leaving the file untouched and no ".creating" name
    // behind.
    CHECK_WRITE_ERROR(jet::writer::createDatabase(path, wfix::wordsTable()), "cannot create");
    CHECK(wfix::fileBytes(path) == original);
    CHECK(!wfix::exists(path + ".creating"));
}

// A creator that was killed leaves its half-made file (and journal) beside
// the name; the next create removes what dead processes left, keeps what a
// running one is making, and succeeds.
TEST(createRemovesWhatKilledCreatorsLeft)
{
    const std::string dir = wfix::scratchDir();
    const std::string path = dir + "/n.mdb";
    // A child that exits at once gives a pid with no running process behind it, standing for a
    // killed creator.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    // Leftover names carry a pid and a counter. The live name carries this process's pid, so it
    // counts as a creator still running.
    const std::string leftover = path + ".creating-" + std::to_string(dead) + "-0";
    const std::string live = path + ".creating-" + std::to_string(getpid()) + "-999";
    // The names without a pid are written too, and the create must remove them as well.
    for (const std::string& f : {leftover, leftover + "-journal", path + ".creating", path + ".creating-journal", live})
        std::ofstream(f) << "left over";
    jet::writer::createDatabase(path, wfix::wordsTable());
    CHECK(!wfix::exists(leftover));
    CHECK(!wfix::exists(leftover + "-journal"));
    CHECK(!wfix::exists(path + ".creating"));
    CHECK(!wfix::exists(path + ".creating-journal"));
    CHECK(wfix::exists(live));
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "made"}});
    // The export holds the header and the one row written.
    CHECK_EQ(wfix::mdbExport(path, "Slovicka").lines.size(), std::size_t(2));
}

// A creator killed between linking its finished file to the real name and
// removing its own name leaves the file with two names: the next writer
// removes the dead creator's name and writes.
TEST(aFileLeftWithADeadCreatorsSecondNameIsWritten)
{
    const std::string dir = wfix::scratchDir();
    const std::string path = dir + "/c.mdb";
    jet::writer::createDatabase(path, wfix::wordsTable());
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string leftover = path + ".creating-" + std::to_string(dead) + "-0";
    const std::string live = path + ".creating-" + std::to_string(getpid()) + "-7";
    // The second name raises the file's link count to 2, as a creator killed after linking would
    // leave it.
    fs::create_hard_link(path, leftover);
    {
        auto db = WritableDatabase::open(path);
        CHECK(!db->readOnly());
        db->insert("Slovicka", {{"Universal", "written"}});
    }
    CHECK(!wfix::exists(leftover));
    // Only the dead creator's name was removed, so the link count is back to 1.
    CHECK_EQ(fs::hard_link_count(path), std::uintmax_t(1));
    CHECK_EQ(wfix::mdbExport(path, "Slovicka").lines.size(), std::size_t(2));
    // The name of a creator still running is its own: the file stays unwritten.
    fs::create_hard_link(path, live);
    CHECK(WritableDatabase::open(path)->readOnly());
    CHECK(wfix::exists(live));
}

TEST(aSecondChangeFromTheBatchThreadIsRefusedNotDeadlocked)
{
    const std::string path = createdDictionary();
    auto db = WritableDatabase::open(path);
    auto batch = db->beginBatch();
    batch.insert("Slovicka", {{"Universal", "in batch"}});
    // On the thread that holds the open batch, a direct insert and even findRows are refused with
    // an error instead of waiting on the batch.
    CHECK_WRITE_ERROR(db->insert("Slovicka", {{"Universal", "beside"}}), "batch is open");
    CHECK_WRITE_ERROR(db->findRows("Slovicka", "ID", 1), "batch is open");
    batch.commit();
    CHECK_EQ(db->findRows("Slovicka", "ID", 1).size(), std::size_t(1));
}

TEST(readPassWaitsForACommitInProgress)
{
    const std::string path = createdDictionary();
    auto db = WritableDatabase::open(path);
    std::atomic<bool> begun{false}, committed{false};
    // The writer keeps the batch open across a 200 ms pause. committed is set just before commit,
    // so a reader that returns only after commit must see it true.
    std::thread writer([&] {
        auto batch = db->beginBatch();
        batch.insert("Slovicka", {{"Universal", "one"}});
        begun = true;
        usleep(200000);
        batch.insert("Slovicka", {{"Universal", "two"}});
        committed = true;
        batch.commit();
    });
    while (!begun)
        usleep(1000);
    {
        // The pass is constructed only after begun is set, so it starts during the batch. The
        // export then shows the header and both rows, 3 lines.
        jet::writer::ReadPass pass(path); // waits for the whole batch
        CHECK(committed);
        auto e = wfix::mdbExport(path, "Slovicka");
        CHECK_EQ(e.lines.size(), std::size_t(3));
    }
    writer.join();
}

TEST(readPassRollsBackALeftoverChange)
{
    const std::string path = createdDictionary();
    const auto original = wfix::fileBytes(path);
    // The 64 changed bytes are on disk with the journal beside them; a ReadPass must roll this
    // back just as a writable open does.
    wfix::writeJournal(path, original, wfix::patched(original, 7 * 4096, std::vector<std::uint8_t>(64, 0x55)));
    overwrite(path, 7 * 4096, std::vector<std::uint8_t>(64, 0x55));
    jet::writer::ReadPass pass(path);
    CHECK(!wfix::exists(journal::pathFor(path)));
    CHECK(wfix::fileBytes(path) == original);
}

} // namespace

CHECK_MAIN()
