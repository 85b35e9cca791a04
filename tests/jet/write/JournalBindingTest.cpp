// A journal is rolled back only onto the state its own change left: an old
// journal of the same file, copied back or named to `recover` after later
// commits, is refused and the commits stay (A); `recover` never touches the
// journal at another database's name, live or left by a crash (B); a named
// pipe or a symbolic link at the journal's name is never waited on or
// followed (C).
#include <csignal>
#include <functional>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Check.h"
#include "CheckWriteError.h"
#include "ChildProcesses.h"
#include "MdbToolRun.h"
#include "WriteFixture.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/os/OsFile.h"
#include "jet/read/Database.h"
#include "jet/storage/Journal.h"
#include "jet/write/WritableDatabase.h"

namespace fs = std::filesystem;
using jet::writer::WritableDatabase;
namespace journal = jet::writer::journal;
using wfix::contains;
using wfix::Run;
using wfix::tool;

namespace {

std::string dictionary(const std::string& dir, int rows, const std::string& name, const std::string& prefix = "w")
{
    const std::string path = dir + "/" + name;
    if (!wfix::exists(path))
        jet::writer::createDatabase(path, wfix::wordsTable());
    auto db = WritableDatabase::open(path);
    auto batch = db->beginBatch();
    for (int i = 0; i < rows; ++i)
        batch.insert("Slovicka", {{"Universal", prefix + std::to_string(i)}, {"Czech", "c"}});
    batch.commit();
    return path;
}

std::size_t rowsOf(const std::string& path)
{
    auto e = wfix::mdbExport(path, "Slovicka");
    return e.ok ? e.lines.size() - 1 : std::size_t(-1);
}

// A: the attack of the issue: a crash, the journal kept, the rollback, 350
// rows committed; then the kept journal named to recover, or copied back.
TEST(anOldJournalOfTheFileIsNeverRolledBackOverLaterCommits)
{
    const std::string dir = wfix::scratchDir();
    const std::string path = dictionary(dir, 50, "f.mdb");
    wfix::killWriterMidCommit(path, 300);
    const std::string kept = wfix::scratchDir() + "/saved.journal";
    fs::copy_file(journal::pathFor(path), kept);
    CHECK(WritableDatabase::open(path)->recovery() == journal::Recovery::RolledBack);
    dictionary(dir, 350, "f.mdb", "later");
    CHECK_EQ(rowsOf(path), std::size_t(400));
    const auto bytes = wfix::fileBytes(path);
    const auto keptBytes = wfix::fileBytes(kept);

    Run r = tool("recover " + path + " " + kept);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.output, "refused to roll back " + kept + " into " + path));
    CHECK(contains(r.output, "nothing was changed"));
    CHECK(wfix::fileBytes(path) == bytes);
    CHECK(wfix::fileBytes(kept) == keptBytes);

    // Copied back beside the file (a restore, a sync tool): the next reader
    // moves it aside and reads all 400 rows.
    fs::copy_file(kept, journal::pathFor(path));
    r = tool("export " + path + " Slovicka");
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.output, "the journal " + journal::pathFor(path) + " was not rolled back into " + path));
    CHECK(contains(r.output, "moved to " + journal::pathFor(path) + ".refused"));
    CHECK(wfix::fileBytes(path) == bytes);
    CHECK(!wfix::exists(journal::pathFor(path)));
    CHECK(wfix::fileBytes(journal::pathFor(path) + ".refused") == keptBytes);
    CHECK_EQ(rowsOf(path), std::size_t(400));
    r = tool("check " + path);
    CHECK_EQ(r.status, 0);

    // A second copy goes to the next free name.
    fs::copy_file(kept, journal::pathFor(path));
    CHECK(WritableDatabase::open(path)->journalNote().find(".refused-2") != std::string::npos);
    CHECK(wfix::fileBytes(path) == bytes);
}

// The journal of a copy of the file (cp before the crash), named to recover
// once the file itself has been written: refused. Named while the file is
// still as the copy was, its rollback changes nothing.
TEST(theJournalOfACopyIsRolledBackOnlyOntoTheStateItsChangeLeft)
{
    const std::string dir = wfix::scratchDir();
    const std::string path = dictionary(dir, 5, "f.mdb");
    const std::string copy = dir + "/copy.mdb";
    fs::copy_file(path, copy);
    wfix::killWriterMidCommit(copy, 300);
    const std::string kept = dir + "/copy.journal";
    fs::rename(journal::pathFor(copy), kept);
    const auto unchanged = wfix::fileBytes(path);

    fs::copy_file(kept, dir + "/second.journal");
    Run r = tool("recover " + path + " " + dir + "/second.journal");
    CHECK_EQ(r.status, 0);
    CHECK(wfix::fileBytes(path) == unchanged);

    dictionary(dir, 20, "f.mdb", "later");
    const auto bytes = wfix::fileBytes(path);
    r = tool("recover " + path + " " + kept);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.output, "refused to roll back"));
    CHECK(wfix::fileBytes(path) == bytes);
    CHECK_EQ(rowsOf(path), std::size_t(25));
}

// B: a writer of o.mdb in the middle of its change (lock held, journal made,
// a page half written), then killed; and o.mdb crashed.
pid_t pausedWriter(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return wfix::holdingChild([&] {
        int error = 0;
        static std::unique_ptr<jet::os::File> file; // kept open, and locked, until the child is killed
        file = jet::os::File::open(path, jet::os::File::Mode::ReadWrite, error);
        if (!file || file->lock(jet::os::LockKind::Exclusive) != 0)
            return false;
        const auto changed = wfix::patched(bytes, 7 * 4096, std::vector<std::uint8_t>(4096, 0x55));
        wfix::writeJournal(path, bytes, changed);
        // One sector of the page written, as a write cut short leaves it.
        const std::string sector(512, '\x55');
        std::fstream(path, std::ios::in | std::ios::out | std::ios::binary)
            .seekp(7 * 4096)
            .write(sector.data(), std::streamsize(sector.size()));
        return true;
    });
}

TEST(recoverNeverTouchesAnotherDatabasesJournal)
{
    for (const bool live : {true, false}) {
        const std::string dir = wfix::scratchDir();
        const std::string o = dictionary(dir, 5, "o.mdb");
        const std::string copy = dir + "/copy.mdb";
        fs::copy_file(o, copy);
        const auto before = wfix::fileBytes(o);
        const pid_t writer = live ? pausedWriter(o, before) : 0;
        if (!live)
            wfix::killWriterMidCommit(o, 300);
        CHECK(writer >= 0);
        const auto journalBytes = wfix::fileBytes(journal::pathFor(o));
        const auto copyBytes = wfix::fileBytes(copy);

        const Run r = tool("--wait 0 recover " + copy + " " + journal::pathFor(o));
        CHECK_EQ(r.status, 1);
        CHECK(contains(r.output, "it lies at the journal name of " + o + ", another file"));
        CHECK(wfix::fileBytes(journal::pathFor(o)) == journalBytes);
        CHECK(wfix::fileBytes(copy) == copyBytes);

        if (live)
            wfix::killChild(writer);
        // o's own next reader rolls its change back.
        auto reader = jet::Database::open(o);
        CHECK(!wfix::exists(journal::pathFor(o)));
        CHECK(wfix::fileBytes(o) == before);
        CHECK_EQ(rowsOf(o), std::size_t(5));
    }
}

// C: runs body in a child that is stopped after 10 s; whether it finished.
bool finishesInTime(const std::function<void()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        try {
            body();
        } catch (const std::exception& e) {
            std::cerr << "child: " << e.what() << '\n';
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(aNamedPipeAtTheJournalNameIsNeverWaitedOn)
{
    const std::string path = dictionary(wfix::scratchDir(), 3, "h.mdb");
    const std::string name = journal::pathFor(path);
    CHECK(mkfifo(name.c_str(), 0644) == 0);
    const auto bytes = wfix::fileBytes(path);

    // A reader that may not move it reads on and says why it left it.
    CHECK(finishesInTime([&] {
        auto db = WritableDatabase::open(path, jet::writer::OpenMode::ReadOnly);
        if (db->journalNote().find("a named pipe (FIFO)") == std::string::npos ||
            db->findRows("Slovicka", "ID", 1).size() != 1)
            _exit(5);
    }));
    struct stat st {};
    CHECK(lstat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));

    // One that may moves it aside; a writer then writes.
    CHECK(finishesInTime([&] {
        auto reader = jet::Database::open(path);
        if (reader.journalNote().find("moved to " + name + ".refused") == std::string::npos)
            _exit(6);
        WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "after"}});
    }));
    CHECK(!wfix::exists(name));
    CHECK(lstat((name + ".refused").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    CHECK_EQ(rowsOf(path), std::size_t(4));
    CHECK(wfix::fileBytes(path) != bytes);
}

TEST(aSymbolicLinkAtTheJournalNameIsNeverFollowed)
{
    const std::string dir = wfix::scratchDir();
    const std::string elsewhere = wfix::scratchDir();
    const std::string path = dictionary(dir, 3, "h.mdb");
    const std::string name = journal::pathFor(path);

    // The journal itself is made anew, never through a link.
    fs::create_symlink(elsewhere + "/planted", name);
    {
        int error = 0;
        auto file = jet::os::File::open(path, jet::os::File::Mode::ReadWrite, error);
        const auto bytes = wfix::fileBytes(path);
        CHECK_WRITE_ERROR(journal::write(*file, 4096, bytes.size(), bytes.size(), {}),
                          "a symbolic link to " + elsewhere + "/planted is already at that name");
        CHECK(!wfix::exists(elsewhere + "/planted"));
    }

    // A writer moves the link aside (it cannot be a journal) and writes.
    WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "q"}});
    CHECK(!wfix::exists(elsewhere + "/planted"));
    CHECK(fs::is_symlink(name + ".refused"));
    CHECK(!fs::exists(fs::symlink_status(name)));
    CHECK_EQ(rowsOf(path), std::size_t(4));

    // A link to a file that exists is not read or written either.
    std::ofstream(elsewhere + "/victim") << "precious";
    fs::create_symlink(elsewhere + "/victim", name);
    Run r = tool("insert " + path + " Slovicka Universal=r");
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.output, "a symbolic link to " + elsewhere + "/victim"));
    CHECK(fs::is_symlink(name + ".refused-2"));
    CHECK(wfix::fileBytes(elsewhere + "/victim") == std::vector<std::uint8_t>({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    CHECK_EQ(rowsOf(path), std::size_t(5));
}

} // namespace

CHECK_MAIN()
