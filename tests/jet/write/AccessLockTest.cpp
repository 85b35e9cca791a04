// Microsoft Access's lock file beside a database (FILE.ldb, FILE.laccdb):
// while someone holds a byte-range lock in it (Access, or Samba for a Windows
// client), the file opens read-only and every write is refused; a lock file
// nobody holds is stale and writing goes on. Access itself is played by a
// child process that takes the byte-range lock.
#include <csignal>
#include <fcntl.h>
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
#include "jet/write/WritableDatabase.h"

namespace fs = std::filesystem;
using jet::writer::WritableDatabase;
using wfix::contains;
using wfix::tool;

namespace {

// A process that holds a lock on one byte of path, as Access does on its
// lock file, until it is killed.
pid_t holdRangeLock(const std::string& path)
{
    return wfix::holdingChild([&] {
        const int fd = open(path.c_str(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0x10000001;
        fl.l_len = 1;
        return fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0;
    });
}

std::size_t rowsOf(const std::string& path)
{
    auto e = wfix::mdbExport(path, "Slovicka");
    return e.ok ? e.lines.size() - 1 : std::size_t(-1);
}

TEST(aHeldAccessLockFileKeepsEveryWriterOff)
{
    struct Case {
        const char* file;
        const char* lockFile;
        jet::writer::NewFileFormat format;
    };
    const Case cases[] = {
        {"d.mdb", "d.ldb", jet::writer::NewFileFormat::Access2000},
        {"d.accdb", "d.laccdb", jet::writer::NewFileFormat::Access2010},
    };
    for (const auto& c : cases) {
        const std::string dir = wfix::scratchDir();
        const std::string path = dir + "/" + c.file;
        const std::string lockFile = dir + "/" + c.lockFile;
        jet::writer::createDatabase(path, wfix::wordsTable(), c.format);
        auto openedBefore = WritableDatabase::open(path);
        openedBefore->insert("Slovicka", {{"Universal", "before"}});

        std::ofstream(lockFile) << std::string(64, ' ');
        const pid_t access = holdRangeLock(lockFile);
        CHECK(access > 0);
        const auto bytes = wfix::fileBytes(path);
        {
            auto db = WritableDatabase::open(path);
            CHECK(db->readOnly());
            CHECK(contains(db->readOnlyReason(), "Microsoft Access has it open (its lock file " + lockFile + " is held)"));
            CHECK_EQ(db->findRows("Slovicka", "ID", 1).size(), std::size_t(1)); // reading goes on
        }
        CHECK_WRITE_ERROR(openedBefore->insert("Slovicka", {{"Universal", "x"}}), "Microsoft Access has it open");
        const wfix::Run r = tool("insert " + path + " Slovicka Universal=x");
        CHECK_EQ(r.status, 1);
        CHECK(contains(r.output, "Microsoft Access has it open"));
        CHECK(wfix::fileBytes(path) == bytes);

        // Access gone, its lock file left behind: stale, writing goes on.
        wfix::killChild(access);
        openedBefore->insert("Slovicka", {{"Universal", "after"}});
        CHECK(!WritableDatabase::open(path)->readOnly());
        CHECK_EQ(tool("insert " + path + " Slovicka Universal=y").status, 0);
        CHECK_EQ(rowsOf(path), std::size_t(3));
        CHECK(wfix::exists(lockFile)); // not ours to remove
    }
}

// Something other than a regular file at the lock file's name is neither
// followed nor waited on; it counts as held.
TEST(aLockFileThatIsNotAFileCountsAsHeld)
{
    const std::string dir = wfix::scratchDir();
    const std::string path = dir + "/d.mdb";
    jet::writer::createDatabase(path, wfix::wordsTable());
    CHECK(mkfifo((dir + "/d.ldb").c_str(), 0644) == 0);
    auto db = WritableDatabase::open(path); // does not block on the pipe
    CHECK(db->readOnly());
    CHECK(contains(db->readOnlyReason(), dir + "/d.ldb"));
    fs::remove(dir + "/d.ldb");
    CHECK(!WritableDatabase::open(path)->readOnly());
}

} // namespace

CHECK_MAIN()
