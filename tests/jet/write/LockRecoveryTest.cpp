// The lock and the journal between several processes: a writer waiting for a
// writer that dies rolls its change back before it builds on the file (A); a
// journal is rolled back only onto the state its change left (B); a
// reader that may not write waits for a live writer instead of failing, and
// a reader sees another process's commit without reopening (C).
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Check.h"
#include "CheckWriteError.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/os/FaultInjection.h"
#include "jet/storage/Journal.h"
#include "jet/os/LockWait.h"
#include "jet/os/OsFile.h"
#include "jet/write/WritableDatabase.h"

namespace fs = std::filesystem;
using jet::writer::WritableDatabase;
namespace journal = jet::writer::journal;

namespace {

std::string createdDictionary(const std::string& dir, const std::string& name = "dict.mdb")
{
    const std::string path = dir + "/" + name;
    jet::writer::createDatabase(path, wfix::wordsTable());
    return path;
}

std::size_t rowsOf(const std::string& path)
{
    auto e = wfix::mdbExport(path, "Slovicka");
    return e.ok ? e.lines.size() - 1 : std::size_t(-1);
}

void overwrite(const std::string& path, std::size_t at, const std::vector<std::uint8_t>& bytes)
{
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(at));
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A: one process dies half way through writing a 300-row batch while this
// one waits for the lock with an insert of its own.
TEST(waitingWriterRollsBackTheDeadWritersChangeFirst)
{
    const std::string path = createdDictionary(wfix::scratchDir());
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "first"}});
    auto waiting = WritableDatabase::open(path); // opened while all is well

    int ready[2];
    CHECK(pipe(ready) == 0);
    const pid_t pid = fork();
    if (pid == 0) {
        auto db = WritableDatabase::open(path);
        auto batch = db->beginBatch(); // holds the lock from here
        if (write(ready[1], "x", 1) != 1)
            _exit(2);
        for (int i = 0; i < 300; ++i)
            batch.insert("Slovicka", {{"Universal", "dead " + std::to_string(i)}, {"Czech", std::string(100, 'm')}});
        usleep(200000); // the other writer is waiting by now
        // Dies after the journal (three steps) and two page writes.
        jet::os::fault::arm({.stopAfter = 5});
        batch.commit();
        _exit(0);
    }
    char c;
    CHECK(read(ready[0], &c, 1) == 1);
    waiting->insert("Slovicka", {{"Universal", "second"}}); // waits for the lock
    int status = 0;
    waitpid(pid, &status, 0);
    CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 86);
    CHECK(waiting->recovery() == journal::Recovery::RolledBack);
    CHECK(!wfix::exists(journal::pathFor(path)));
    CHECK_EQ(rowsOf(path), std::size_t(2));
    auto db = jet::Database::open(path);
    std::size_t rows = 0;
    db.forEachRow(db.tableDef("Slovicka"), [&](jet::RowId, const std::vector<jet::Value>&) { ++rows; });
    CHECK_EQ(rows, std::size_t(2));
    close(ready[0]);
    close(ready[1]);
}

std::vector<std::uint8_t> filled(std::uint8_t byte) { return std::vector<std::uint8_t>(4096, byte); }

// B: journals that are not this file's, whoever opens it. One whose change
// cannot have left the file as it is is moved aside, the file untouched and
// written on; one made for another file whose crashed state this one holds,
// or of an older kind, may be a real unfinished change: it stays, the file is
// read as it is and not written.
TEST(foreignJournalsAreSetAsideOrLeftAlone)
{
    struct Case {
        const char* what;
        // Leaves a journal beside `target` that does not belong to it.
        void (*make)(const std::string& dir, const std::string& target);
        const char* reason;
        bool setAside;
    };
    const Case cases[] = {
        {"another dictionary's journal",
         [](const std::string& dir, const std::string& target) {
             const std::string other = createdDictionary(dir, "other.mdb");
             const auto bytes = wfix::fileBytes(other);
             wfix::writeJournal(other, wfix::patched(bytes, 2 * 4096, filled(0x11)),
                                wfix::patched(bytes, 2 * 4096, filled(0x12)));
             fs::rename(journal::pathFor(other), journal::pathFor(target));
         },
         "(it was changed after that change, or it is another file)", true},
        {"a journal of a change to pages that now hold something else",
         [](const std::string&, const std::string& target) {
             const auto bytes = wfix::fileBytes(target);
             wfix::writeJournal(target, wfix::patched(bytes, 2 * 4096, filled(0x11)),
                                wfix::patched(bytes, 2 * 4096, filled(0x12)));
         },
         "page 2 holds neither what that change found there nor what it wrote", true},
        {"a journal of a longer state of the file",
         [](const std::string&, const std::string& target) {
             const auto bytes = wfix::fileBytes(target);
             const auto longer = wfix::patched(bytes, bytes.size(), std::vector<std::uint8_t>(8 * 4096, 0));
             wfix::writeJournal(target, longer, wfix::patched(longer, 2 * 4096, filled(0x33)));
         },
         "long where the change the journal was made for leaves", true},
        {"the journal of a crashed file copied over it (a new inode)",
         [](const std::string& dir, const std::string& target) {
             const auto bytes = wfix::fileBytes(target);
             wfix::writeJournal(target, bytes, wfix::patched(bytes, 7 * 4096, filled(0x22)));
             fs::copy_file(target, dir + "/copy.mdb");
             fs::rename(dir + "/copy.mdb", target);
         },
         "made for another file", false},
        {"a journal of an older kind",
         [](const std::string&, const std::string& target) {
             std::vector<std::uint8_t> old = {'L', 'X', 'J', 'O', 'U', 'R', 'N', '2'};
             old.resize(40, 0);
             std::ofstream(journal::pathFor(target), std::ios::binary)
                 .write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));
         },
         "older kind", false},
    };
    for (const auto& c : cases) {
        const std::string dir = wfix::scratchDir();
        const std::string path = createdDictionary(dir);
        WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "kept"}});
        c.make(dir, path);
        const auto bytes = wfix::fileBytes(path);
        const auto journalBytes = wfix::fileBytes(journal::pathFor(path));
        const std::string aside = journal::pathFor(path) + ".refused";

        auto reader = jet::Database::open(path);
        const std::string note = reader.journalNote();
        if (note.find(c.reason) == std::string::npos || note.find(path) == std::string::npos ||
            note.find(journal::pathFor(path)) == std::string::npos ||
            (c.setAside && note.find("moved to " + aside) == std::string::npos))
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": note \"" + note + "\"");
        if (wfix::fileBytes(path) != bytes)
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": the file changed");
        if (c.setAside) {
            CHECK(!wfix::exists(journal::pathFor(path)));
            CHECK(wfix::fileBytes(aside) == journalBytes);
            auto db = WritableDatabase::open(path);
            CHECK(db->recovery() == journal::Recovery::Nothing);
            db->insert("Slovicka", {{"Universal", "after"}});
            CHECK_EQ(rowsOf(path), std::size_t(2));
            continue;
        }
        auto db = WritableDatabase::open(path);
        CHECK(db->recovery() == journal::Recovery::Foreign);
        CHECK_EQ(db->tableNames().size(), std::size_t(1));
        CHECK_WRITE_ERROR(db->insert("Slovicka", {{"Universal", "x"}}), "does not belong to " + path);
        if (wfix::fileBytes(path) != bytes || wfix::fileBytes(journal::pathFor(path)) != journalBytes)
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": the file or the journal changed");
        CHECK(!wfix::exists(aside));
        CHECK_EQ(rowsOf(path), std::size_t(1));
    }
}

TEST(makingAFileAnewRemovesAStaleJournalAtItsName)
{
    const std::string dir = wfix::scratchDir();
    const std::string path = createdDictionary(dir);
    const auto bytes = wfix::fileBytes(path);
    wfix::writeJournal(path, bytes, wfix::patched(bytes, 7 * 4096, std::vector<std::uint8_t>(4096, 0x44)));
    fs::remove(path); // the file is gone, its journal stays
    jet::writer::createDatabase(path, wfix::wordsTable());
    CHECK(!wfix::exists(journal::pathFor(path)));
    auto db = WritableDatabase::open(path);
    CHECK(db->recovery() == journal::Recovery::Nothing);
    db->insert("Slovicka", {{"Universal", "new"}});
    CHECK_EQ(rowsOf(path), std::size_t(1));
}

// C: the journal of a writer at work is no leftover.
TEST(readerWithoutWriteAccessWaitsForALiveWriter)
{
    // Root may write any file, so the reader is told not to write instead.
    const std::string path = createdDictionary(wfix::scratchDir());
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "one"}});
    const auto bytes = wfix::fileBytes(path);
    int ready[2];
    CHECK(pipe(ready) == 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // A writer in the middle of its commit: lock held, journal there, pages half written.
        int error = 0;
        auto file = jet::os::File::open(path, jet::os::File::Mode::ReadWrite, error);
        if (!file || file->lock(jet::os::LockKind::Exclusive) != 0)
            _exit(2);
        wfix::writeJournal(path, bytes, wfix::patched(bytes, 7 * 4096, std::vector<std::uint8_t>(64, 0x55)));
        overwrite(path, 7 * 4096, std::vector<std::uint8_t>(64, 0x55));
        if (write(ready[1], "x", 1) != 1)
            _exit(2);
        usleep(300000);
        overwrite(path, 7 * 4096, {bytes.begin() + 7 * 4096, bytes.begin() + 7 * 4096 + 64}); // "commits"
        fs::remove(journal::pathFor(path));
        _exit(0);
    }
    char c;
    CHECK(read(ready[0], &c, 1) == 1);
    CHECK(wfix::exists(journal::pathFor(path)));
    auto reader = WritableDatabase::open(path, jet::writer::OpenMode::ReadOnly); // waits, does not fail
    CHECK(reader->recovery() == journal::Recovery::Nothing);
    CHECK_EQ(reader->findRows("Slovicka", "ID", 1).size(), std::size_t(1));
    auto plain = jet::Database::open(path);
    CHECK_EQ(plain.tableNames().size(), std::size_t(1));
    int status = 0;
    waitpid(pid, &status, 0);
    CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    CHECK(wfix::fileBytes(path) == bytes);
    close(ready[0]);
    close(ready[1]);
}

TEST(readerSeesAnotherHandlesCommitWithoutReopening)
{
    const std::string path = createdDictionary(wfix::scratchDir());
    auto reader = jet::Database::open(path);
    const jet::TableDef table = reader.tableDef("Slovicka");
    auto count = [&] {
        std::size_t rows = 0;
        reader.forEachRow(table, [&](jet::RowId, const std::vector<jet::Value>&) { ++rows; });
        return rows;
    };
    CHECK_EQ(count(), std::size_t(0));
    auto writer = WritableDatabase::open(path);
    for (int i = 1; i <= 3; ++i) {
        writer->insert("Slovicka", {{"Universal", "w" + std::to_string(i)}, {"Czech", std::string(200, 'x')}});
        CHECK_EQ(count(), std::size_t(i));
    }
}

// D: a lock held by another process past the wait allowed is reported as a busy
// file, naming it, for readers and writers alike; within the bound, work goes on.
TEST(lockHeldPastTheBoundIsReportedBusy)
{
    const std::string path = createdDictionary(wfix::scratchDir());
    int error = 0;
    auto holder = jet::os::File::open(path, jet::os::File::Mode::ReadWrite, error);
    CHECK(holder && holder->lock(jet::os::LockKind::Exclusive) == 0);
    jet::setLockWait(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    try {
        WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "blocked"}});
        CHECK(!"no error while the lock is held");
    } catch (const jet::Error& e) {
        CHECK(e.kind() == jet::ErrorKind::Busy);
        CHECK(std::string(e.what()).find(path) != std::string::npos);
        CHECK(std::string(e.what()).find("in use by another program") != std::string::npos);
    }
    CHECK(std::chrono::steady_clock::now() - start < std::chrono::seconds(5));
    try {
        auto reader = jet::Database::open(path);
        reader.tableDef("Slovicka");
        CHECK(!"no error for a reader while the lock is held");
    } catch (const jet::Error& e) {
        CHECK(e.kind() == jet::ErrorKind::Busy);
    }
    // Released within the bound: the writer goes on.
    jet::setLockWait(std::chrono::milliseconds(3000));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder->unlock();
    });
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "after"}});
    release.join();
    CHECK_EQ(rowsOf(path), std::size_t(1));
    jet::setLockWait(std::chrono::milliseconds(-1));
}

// E: making a file anew (lexara-import --rebuild) takes the old file's
// exclusive lock for real: it waits for a writer at work, and a writer that
// had the old file open is refused its next change instead of writing into
// a file that no longer has a name.
TEST(replacingAFileWaitsForItsWriterWhichIsThenRefused)
{
    const std::string dir = wfix::scratchDir();
    const std::string path = createdDictionary(dir);
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "old"}});
    const std::string made = createdDictionary(dir, "made.mdb");
    WritableDatabase::open(made)->insert("Slovicka", {{"Universal", "new"}});

    auto writer = WritableDatabase::open(path);
    std::optional<jet::writer::WriteBatch> batch(writer->beginBatch());
    batch->insert("Slovicka", {{"Universal", "during"}});

    // Within no wait at all: busy, and nothing replaced.
    jet::setLockWait(std::chrono::milliseconds(0));
    try {
        jet::writer::replaceDatabase(made, path);
        CHECK(!"the file was replaced while its writer was at work");
    } catch (const jet::Error& e) {
        CHECK(e.kind() == jet::ErrorKind::Busy);
        CHECK(std::string(e.what()).find(path) != std::string::npos);
    }
    jet::setLockWait(std::chrono::milliseconds(-1));
    CHECK(wfix::exists(made));

    // Waiting: the replacement comes after the writer's commit.
    std::thread replace([&] { jet::writer::replaceDatabase(made, path); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    CHECK(wfix::exists(made));
    batch->commit();
    batch.reset();
    replace.join();
    CHECK(!wfix::exists(made));
    auto rows = wfix::mdbExport(path, "Slovicka");
    CHECK_EQ(rows.lines.size(), std::size_t(2));
    CHECK(rows.lines.size() == 2 && rows.lines[1].find("\"new\"") != std::string::npos);

    // The writer still holds the old file: refused, the new file untouched.
    CHECK_WRITE_ERROR(writer->insert("Slovicka", {{"Universal", "orphaned"}}), "was replaced or removed by another program");
    CHECK_EQ(rowsOf(path), std::size_t(1));
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "reopened"}});
    CHECK_EQ(rowsOf(path), std::size_t(2));
}

} // namespace

CHECK_MAIN()
