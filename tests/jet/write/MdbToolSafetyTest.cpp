// lexara-mdb where a user's input or another program could make it write the
// wrong thing: numbers out of range (row addresses, IDs, --wait), a column
// given twice, a file locked by another program, and the explicit rollback of
// a crashed file copied with its journal (recover).
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "Check.h"
#include "ChildProcesses.h"
#include "MdbToolRun.h"
#include "WriteFixture.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/storage/Journal.h"
#include "jet/os/OsFile.h"
#include "jet/write/WritableDatabase.h"

namespace fs = std::filesystem;
using jet::writer::WritableDatabase;

namespace {

using wfix::Run;
using wfix::contains;
using wfix::tool;

// Creates the words table and inserts all the rows in one committed batch, so each call runs a
// single transaction.
std::string dictionary(const std::string& dir, int rows, const std::string& name = "d.mdb")
{
    const std::string path = dir + "/" + name;
    jet::writer::createDatabase(path, wfix::wordsTable());
    auto db = WritableDatabase::open(path);
    auto batch = db->beginBatch();
    for (int i = 0; i < rows; ++i)
        batch.insert("Slovicka", {{"Universal", "w" + std::to_string(i)}, {"Czech", "c"}});
    batch.commit();
    return path;
}

std::size_t rowsOf(const std::string& path)
{
    auto e = wfix::mdbExport(path, "Slovicka");
    // A failed export gives size_t(-1), which no expected count can match, so the check that
    // follows fails.
    return e.ok ? e.lines.size() - 1 : std::size_t(-1);
}

// A set of arguments that the tool must refuse, and a part of the message it must print.
struct Refusal {
    std::string args;
    std::string message;
};

// Each is refused with its message, and the file is left byte for byte.
void checkRefused(const std::string& path, const std::vector<Refusal>& cases, int status = 1)
{
    for (const auto& c : cases) {
        // Each case gets a fresh byte snapshot, so a change made by one case is blamed on that
        // case and not on a later one.
        const auto before = wfix::fileBytes(path);
        const Run r = tool(c.args);
        if (r.status != status || !contains(r.output, c.message))
            check::fail(__FILE__, __LINE__,
                        c.args + ": status " + std::to_string(r.status) + ", output \"" + r.output + "\"");
        if (wfix::fileBytes(path) != before)
            check::fail(__FILE__, __LINE__, c.args + ": the file changed");
    }
}

TEST(numbersOutOfRangeAreRefusedNeverWrapped)
{
    const std::string path = dictionary(wfix::scratchDir(), 3);
    // The row with ID 2 supplies a real page and row number, so each out-of-range address below is
    // that row's address plus a power of two.
    const auto rows = WritableDatabase::open(path)->findRows("Slovicka", "ID", 2);
    CHECK_EQ(rows.size(), std::size_t(1));
    const std::string page = std::to_string(rows.at(0).page), row = std::to_string(rows.at(0).row);
    const std::string del = "delete " + path + " Slovicka ";
    const std::string upd = "update " + path + " Slovicka ";
    // Each bad number is a true value plus a power of two, so a parser that wrapped it would land
    // on the real row. For example, 4294967298 is 2^32 + 2, which in 32 bits wraps to ID 2. The
    // messages show that the page of a row address fails at 2^24 and its row at 256. The values
    // 2147483648 and -2147483649 fall one past each end of a 32-bit signed ID. Signs, spaces and
    // trailing characters are refused as not whole numbers.
    checkRefused(path, {
        {del + std::to_string(4294967296ull + rows[0].page) + ":" + row, "out of range"},
        {del + std::to_string(16777216 + rows[0].page) + ":" + row, "out of range for the page of a row address"},
        {del + page + ":" + std::to_string(256 + rows[0].row), "out of range for the row of a row address"},
        {del + page + ":" + std::to_string(65536 + rows[0].row), "out of range"},
        {del + "-1:" + row, "out of range"},
        {del + page + ":-1", "out of range"},
        {del + "+" + page + ":" + row, "is not a whole number"},
        {del + page + ":" + row + "x", "is not a whole number"},
        {del + page + ":", "is not a whole number"},
        {del + "' " + page + "':" + row, "is not a whole number"},
        {del + std::to_string(4294967296ull + 2), "\"4294967298\" is out of range for an ID"},
        {del + "2147483648", "out of range for an ID"},
        {del + "-2147483649", "out of range for an ID"},
        {del + "99999999999999999999999999", "out of range for an ID"},
        {del + "2x", "neither an ID number nor a PAGE:ROW"},
        {upd + std::to_string(4294967296ull + rows[0].page) + ":" + row + " Note=x", "out of range"},
        {upd + "4294967298 Note=x", "out of range for an ID"},
    });
    // Errors in the options exit with status 2, not 1. --wait accepts 0 to 86400 seconds.
    // 18446744073709551617 is 2^64 + 1, which would wrap to 1 in 64 bits, and 0.0001 is refused as
    // not a number of seconds.
    checkRefused(path, {
        {"--wait -1 delete " + path + " Slovicka 2", "is not a number of seconds"},
        {"--wait 1e3 delete " + path + " Slovicka 2", "is not a number of seconds"},
        {"--wait 0.0001 delete " + path + " Slovicka 2", "is not a number of seconds"},
        {"--wait 86401 delete " + path + " Slovicka 2", "out of range for --wait (from 0 to 86400)"},
        {"--wait 18446744073709551617 delete " + path + " Slovicka 2", "out of range for --wait"},
        {"--wait= delete " + path + " Slovicka 2", "is not a number of seconds"},
        {"--wait", "--wait needs a number of seconds"},
        {"--waiting 3 delete " + path + " Slovicka 2", "unknown option --waiting"},
    }, 2);
    // None of the refused commands removed a row, so all three are still there.
    CHECK_EQ(rowsOf(path), std::size_t(3));

    // In range, the same forms work.
    CHECK_EQ(tool("--wait 2.5 delete " + path + " Slovicka " + page + ":" + row).status, 0);
    CHECK_EQ(tool("--wait=0 delete " + path + " Slovicka 0003").status, 0);
    CHECK_EQ(rowsOf(path), std::size_t(1));
}

TEST(aColumnGivenTwiceIsRefused)
{
    const std::string path = dictionary(wfix::scratchDir(), 1);
    // Column names match without regard to case, so universal and UNIVERSAL count as the same
    // column. An empty value such as Note= still counts as giving the column.
    checkRefused(path, {
        {"insert " + path + " Slovicka Universal=a Universal=b", "column Universal is given twice"},
        {"insert " + path + " Slovicka universal=a Czech=c UNIVERSAL=b", "column UNIVERSAL is given twice"},
        {"insert " + path + " Slovicka Universal=a Note= Note=x", "column Note is given twice"},
        {"update " + path + " Slovicka 1 Note=a Note=b", "column Note is given twice"},
    });
    CHECK_EQ(rowsOf(path), std::size_t(1));
    // The same insert without the repeated column succeeds, so the refusals above came from the
    // repetition alone.
    CHECK_EQ(tool("insert " + path + " Slovicka Universal=a Czech=b").status, 0);
}

// A process that holds the file's exclusive lock until it is killed.
pid_t holdLock(const std::string& path)
{
    return wfix::holdingChild([&] {
        int error = 0;
        // The File object is static, so it outlives the lambda and the exclusive lock stays held
        // after the lambda returns true.
        static std::unique_ptr<jet::os::File> file; // kept open until the child is killed
        file = jet::os::File::open(path, jet::os::File::Mode::ReadWrite, error);
        return file && file->lock(jet::os::LockKind::Exclusive) == 0;
    });
}

TEST(aLockedFileIsWaitedForABoundedTimeThenNamed)
{
    const std::string path = dictionary(wfix::scratchDir(), 1);
    const pid_t holder = holdLock(path);
    CHECK(holder > 0);
    const std::string busy = path + ": is in use by another program";
    // Every command waits for the lock, including the reading commands export and tables and also
    // recover. After --wait runs out, each names the file as in use, and the file is left
    // unchanged. With --wait 0 the message leaves out the waiting time.
    checkRefused(path, {
        {"--wait 0.3 insert " + path + " Slovicka Universal=x", busy + " (waited 0.3 s for it)"},
        {"--wait 0 delete " + path + " Slovicka 1", busy},
        {"--wait 0.2 export " + path + " Slovicka", busy},
        {"--wait 0.2 tables " + path, busy},
        {"--wait 0.2 recover " + path, busy},
        // Without --wait: ten seconds, then the same.
        {"insert " + path + " Slovicka Universal=x", busy + " (waited 10 s for it)"},
    });
    // Once the holder is killed, its lock is released, and an insert with no wait succeeds.
    wfix::killChild(holder);
    CHECK_EQ(tool("--wait 0 insert " + path + " Slovicka Universal=x").status, 0);
    CHECK_EQ(rowsOf(path), std::size_t(2));
}

TEST(recoverRollsBackTheJournalOfACopiedCrashedFile)
{
    const std::string dir = wfix::scratchDir();
    const std::string crashed = dictionary(dir, 5, "crashed.mdb");
    const auto before = wfix::fileBytes(crashed);
    // The writer is killed while committing, which leaves the file partly written and its journal
    // beside it. The two are saved, so the end of the test can show that they were never changed.
    wfix::killWriterMidCommit(crashed, 300);
    CHECK(wfix::exists(crashed + "-journal"));
    CHECK(wfix::fileBytes(crashed) != before);
    const auto crashedBytes = wfix::fileBytes(crashed);
    const auto journalBytes = wfix::fileBytes(crashed + "-journal");

    // Copied with its journal: opening it leaves the journal alone.
    const std::string copy = dir + "/copy.mdb";
    fs::copy_file(crashed, copy);
    fs::copy_file(crashed + "-journal", copy + "-journal");
    // The journal belongs to crashed.mdb, so an ordinary command on the copy only reports the
    // mismatch and does not roll it back.
    Run r = tool("tables " + copy);
    CHECK(contains(r.output, "does not belong to " + copy));
    CHECK(wfix::fileBytes(copy) == crashedBytes);

    // recover rolls the journal back on request. It restores the file to its bytes from before the
    // killed commit and its length, removes the journal, and the five committed rows read again.
    r = tool("recover " + copy);
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.output, "rolled back " + copy + "-journal into " + copy + ": put back "));
    CHECK(contains(r.output, "length " + std::to_string(before.size()) + " bytes; the journal was removed"));
    CHECK(wfix::fileBytes(copy) == before);
    CHECK(!wfix::exists(copy + "-journal"));
    CHECK_EQ(rowsOf(copy), std::size_t(5));

    // Moved elsewhere, the journal is named on the command line.
    const std::string moved = wfix::scratchDir() + "/moved.mdb";
    fs::copy_file(crashed, moved);
    fs::copy_file(crashed + "-journal", dir + "/saved-journal");
    // When the journal is named as a second argument, it is rolled back into the moved file and
    // then removed from where it lay.
    r = tool("recover " + moved + " " + dir + "/saved-journal");
    CHECK_EQ(r.status, 0);
    CHECK(wfix::fileBytes(moved) == before);
    CHECK(!wfix::exists(dir + "/saved-journal"));

    // The crashed file itself was not touched by any of this.
    CHECK(wfix::fileBytes(crashed) == crashedBytes);
    CHECK(wfix::fileBytes(crashed + "-journal") == journalBytes);
}

TEST(recoverRefusesAJournalThatDoesNotMatchAndChangesNothing)
{
    const std::string dir = wfix::scratchDir();
    const std::string crashed = dictionary(dir, 5, "crashed.mdb");
    const auto before = wfix::fileBytes(crashed);
    wfix::killWriterMidCommit(crashed, 300);
    // Kept under a name of its own: at crashed.mdb-journal it is crashed.mdb's alone.
    const std::string journal = wfix::scratchDir() + "/kept.journal";
    fs::copy_file(crashed + "-journal", journal);
    const auto journalBytes = wfix::fileBytes(journal);

    struct Case {
        const char* what;
        // Makes the file to recover (its journal is `journal`, given on the command line).
        std::function<std::string(const std::string& target)> make;
        const char* reason;
    };
    // Each target fails a different check. The first holds neither the old nor the new page
    // contents. The second, cut to two pages, is shorter than the length the journal leaves. The
    // third is an unrelated database.
    const Case cases[] = {
        {"the file as it was before the change, then written on",
         [&](const std::string& target) {
             std::ofstream(target, std::ios::binary)
                 .write(reinterpret_cast<const char*>(before.data()), std::streamsize(before.size()));
             auto db = WritableDatabase::open(target);
             db->insert("Slovicka", {{"Universal", "later"}, {"Czech", std::string(100, 'l')}});
             return target;
         },
         "holds neither what that change found there nor what it wrote"},
        {"a file shorter than the journal's length",
         [&](const std::string& target) {
             fs::copy_file(crashed, target);
             fs::resize_file(target, 4096 * 2);
             return target;
         },
         "long where the change the journal was made for leaves"},
        {"another Access file",
         [&](const std::string& target) {
             fs::copy_file(wfix::copyOf("testV2000.mdb"), target);
             return target;
         },
         "or it is another file"},
    };
    for (const auto& c : cases) {
        const std::string target = c.make(wfix::scratchDir() + "/target.mdb");
        const auto bytes = wfix::fileBytes(target);
        const Run r = tool("recover " + target + " " + journal);
        // A refusal must exit with 1, name both files, give the reason and state that nothing was
        // changed. Both the target and the journal must keep their bytes.
        if (r.status != 1 || !contains(r.output, "refused to roll back " + journal + " into " + target) ||
            !contains(r.output, c.reason) || !contains(r.output, "nothing was changed"))
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": " + r.output);
        CHECK(wfix::fileBytes(target) == bytes);
        CHECK(wfix::fileBytes(journal) == journalBytes);
    }

    // A journal cut short, and none at all.
    const std::string target = wfix::scratchDir() + "/short.mdb";
    fs::copy_file(crashed, target);
    fs::copy_file(journal, target + "-journal");
    // Dropping the last 9 bytes leaves a journal that is incomplete. recover refuses it and leaves
    // both files exactly as they were.
    fs::resize_file(target + "-journal", journalBytes.size() - 9);
    const auto bytes = wfix::fileBytes(target);
    Run r = tool("recover " + target);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.output, "the journal is incomplete"));
    CHECK(wfix::fileBytes(target) == bytes);
    CHECK_EQ(wfix::fileBytes(target + "-journal").size(), journalBytes.size() - 9);
    fs::remove(target + "-journal");
    // Once the journal is removed and none is named, recover fails and reports that there is no
    // such journal.
    r = tool("recover " + target);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.output, "there is no such journal"));
    CHECK(wfix::fileBytes(target) == bytes);
}

} // namespace

CHECK_MAIN()
