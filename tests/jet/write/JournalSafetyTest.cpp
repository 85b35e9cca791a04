// Where a journal lies and what a journal may be: a file reached through a
// symbolic link keeps its journal beside the file itself, so a writer coming
// through any name rolls back what one through another left (A); a file with
// several hard links is not written (B); a journal is read by pieces, and one
// whose length or header cannot be a journal's is moved aside, never read
// whole (C).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Check.h"
#include "CheckWriteError.h"
#include "ChildProcesses.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/storage/Journal.h"
#include "jet/write/WritableDatabase.h"

#if defined(__SANITIZE_ADDRESS__)
#define LEXARA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEXARA_ADDRESS_SANITIZER 1
#endif
#endif

namespace fs = std::filesystem;
using jet::writer::WritableDatabase;
namespace journal = jet::writer::journal;

namespace {

std::string createdDictionary(const std::string& dir, const std::string& name = "real.mdb")
{
    const std::string path = dir + "/" + name;
    jet::writer::createDatabase(path, wfix::wordsTable());
    return path;
}

std::vector<std::string> universals(const std::string& path)
{
    std::vector<std::string> out;
    auto db = jet::Database::open(path);
    const jet::TableDef t = db.tableDef("Slovicka");
    const int column = t.columnIndex("Universal");
    db.forEachRow(t, [&](jet::RowId, const std::vector<jet::Value>& v) {
        out.push_back(jet::toText(v[std::size_t(column)]));
    });
    std::sort(out.begin(), out.end());
    return out;
}

// A: the attack of a writer that dies through a link, then a commit through
// the real name, then an open through the link.
TEST(aJournalMadeThroughASymbolicLinkIsFoundThroughTheRealName)
{
    const std::string dir = wfix::scratchDir();
    const std::string real = createdDictionary(dir);
    const std::string link = dir + "/link.mdb";
    fs::create_symlink("real.mdb", link);
    WritableDatabase::open(real)->insert("Slovicka", {{"Universal", "before"}});

    wfix::killWriterMidCommit(link, 300);
    CHECK(wfix::exists(real + "-journal"));
    CHECK(!wfix::exists(link + "-journal"));
    CHECK_EQ(journal::pathFor(jet::os::resolveLink(link)), journal::pathFor(real));

    auto writer = WritableDatabase::open(real);
    CHECK(writer->recovery() == journal::Recovery::RolledBack);
    writer->insert("Slovicka", {{"Universal", "committed_after"}});
    writer.reset();
    CHECK(!wfix::exists(real + "-journal"));

    // Through the link, nothing is left to roll back: the committed row stays.
    auto again = WritableDatabase::open(link);
    CHECK(again->recovery() == journal::Recovery::Nothing);
    again->insert("Slovicka", {{"Universal", "through_link"}});
    const std::vector<std::string> want{"before", "committed_after", "through_link"};
    CHECK(universals(link) == want);
    CHECK(universals(real) == want);
    CHECK(fs::is_symlink(link));
    auto e = wfix::mdbExport(real, "Slovicka");
    CHECK(e.ok && e.lines.size() == 4);
}

// A chain of links in other folders leads to the one journal too.
TEST(aChainOfLinksLeadsToTheFilesOwnJournal)
{
    const std::string dir = wfix::scratchDir();
    const std::string real = createdDictionary(dir);
    const std::string other = wfix::scratchDir();
    fs::create_symlink(real, other + "/first.mdb");
    fs::create_symlink(other + "/first.mdb", other + "/second.mdb");
    WritableDatabase::open(real)->insert("Slovicka", {{"Universal", "before"}});
    wfix::killWriterMidCommit(other + "/second.mdb", 50);
    CHECK(wfix::exists(real + "-journal"));
    auto reader = jet::Database::open(real); // rolls back under the lock
    CHECK(!wfix::exists(real + "-journal"));
    CHECK(universals(other + "/second.mdb") == std::vector<std::string>{"before"});
}

// B: several names of one file: reading goes on, writing is refused with the reason.
TEST(aFileWithSeveralHardLinksIsNotWritten)
{
    const std::string dir = wfix::scratchDir();
    const std::string real = createdDictionary(dir);
    WritableDatabase::open(real)->insert("Slovicka", {{"Universal", "kept"}});
    auto openedBefore = WritableDatabase::open(real); // while it had one name
    fs::create_hard_link(real, dir + "/hard.mdb");
    const auto bytes = wfix::fileBytes(real);

    for (const std::string& name : {real, dir + "/hard.mdb"}) {
        auto db = WritableDatabase::open(name);
        CHECK(db->readOnly());
        CHECK(db->readOnlyReason().find("hard links") != std::string::npos);
        CHECK_WRITE_ERROR(db->insert("Slovicka", {{"Universal", "x"}}), "2 names (hard links)");
        CHECK_EQ(db->findRows("Slovicka", "ID", 1).size(), std::size_t(1)); // reading goes on
        CHECK(universals(name) == std::vector<std::string>{"kept"});
    }
    CHECK_WRITE_ERROR(openedBefore->insert("Slovicka", {{"Universal", "x"}}), "hard links");
    CHECK_WRITE_ERROR(openedBefore->update("Slovicka", {1, 0}, {{"Universal", "x"}}), "hard links");
    CHECK(wfix::fileBytes(real) == bytes);
    CHECK(!wfix::exists(real + "-journal"));

    // With one name again, it is written.
    fs::remove(dir + "/hard.mdb");
    openedBefore->insert("Slovicka", {{"Universal", "one name"}});
    CHECK_EQ(universals(real).size(), std::size_t(2));
}

// C: journals that would not fit in memory. Each case runs in a child whose
// address space is bounded well below the journal's length, so reading one
// whole fails there.
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

void put64(std::uint8_t* p, std::uint64_t v)
{
    put32(p, std::uint32_t(v));
    put32(p + 4, std::uint32_t(v >> 32));
}

// A sparse journal of the given length beginning with head; with trailer,
// it ends as a complete journal does (its checksum zero, so wrong).
void sparseJournal(const std::string& path, const std::vector<std::uint8_t>& head, std::uint64_t length,
                   bool trailer)
{
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    }
    fs::resize_file(path, length);
    if (trailer) {
        std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(std::streamoff(length - 8));
        out.write("COMPLETE", 8);
    }
}

std::vector<std::uint8_t> journalHeader(std::uint32_t pageSize, std::uint32_t count, std::uint64_t originalSize)
{
    std::vector<std::uint8_t> h(48, 0);
    std::memcpy(h.data(), "LXJOURN3", 8);
    put32(h.data() + 8, pageSize);
    put32(h.data() + 12, count);
    put64(h.data() + 16, originalSize);
    put64(h.data() + 24, originalSize); // the length after the change
    return h;
}
// A page saved in the journal: its number, its bytes, a hash of each 512 bytes.
constexpr std::uint64_t kSavedRecord = 4 + 4096 + 8 * 8;

// Runs body in a child limited to 512 MB of address space; its exit status.
int inBoundedChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
#if !defined(LEXARA_ADDRESS_SANITIZER)
        // The address sanitizer reserves far more address space than this.
        rlimit limit{512ull << 20, 512ull << 20};
        setrlimit(RLIMIT_AS, &limit);
#endif
        int status = 3;
        try {
            status = body();
        } catch (const std::exception& e) {
            std::cerr << "child: " << e.what() << '\n';
            status = 4;
        } catch (...) {
            status = 5;
        }
        std::cerr.flush();
        _exit(status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(hugeJournalsAreJudgedByPiecesAndRefusedWhenTheyCannotBeOne)
{
    constexpr std::uint64_t GB = 1ull << 30;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> head;
        std::uint64_t length;
        bool refused;      // moved aside with a note, writing goes on; otherwise removed as cut short
        const char* reason; // in the note
        bool trailer = false;
    };
    const std::uint32_t pages300k = 300000, pages150k = 150000;
    const Case cases[] = {
        {"1.2 GB of zeros (cut short before its header)", {}, GB + GB / 5, false, ""},
        {"a header and 1.2 GB, as long as it says, without its trailer",
         journalHeader(4096, pages300k, std::uint64_t(pages300k) * 4096),
         48 + pages300k * kSavedRecord + 16, false, ""},
        {"a header, 600 MB and a trailer, its checksum wrong",
         journalHeader(4096, pages150k, std::uint64_t(pages150k) * 4096),
         48 + pages150k * kSavedRecord + 16, false, "", true},
        {"a header of one page and 20 GB", journalHeader(4096, 1, 16 * 4096), 20 * GB, true,
         "where its header gives 4228 bytes"},
        {"more pages than the database had", journalHeader(4096, pages300k, 16 * 4096),
         48 + pages300k * kSavedRecord + 16, true, "more than the database had"},
        {"a page size no file has", journalHeader(1 << 20, 1, 1 << 20), 48 + (1 << 20) + 4 + 16, true,
         "page size of 1048576"},
        {"longer than any journal", {}, 100 * GB, true, "more than a rollback journal can be"},
    };
    for (const auto& c : cases) {
        const std::string path = createdDictionary(wfix::scratchDir());
        WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "kept"}});
        sparseJournal(journal::pathFor(path), c.head, c.length, c.trailer);

        const int status = inBoundedChild([&] {
            auto db = WritableDatabase::open(path);
            const bool refusedHere = db->recovery() == journal::Recovery::SetAside;
            if (refusedHere != c.refused)
                return 10;
            if (c.refused) {
                if (db->journalNote().find(c.reason) == std::string::npos ||
                    db->journalNote().find("cannot be a rollback journal") == std::string::npos) {
                    std::cerr << "note: " << db->journalNote() << '\n';
                    return 11;
                }
            }
            db->insert("Slovicka", {{"Universal", "after"}});
            return 0;
        });
        if (status != 0)
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": child status " + std::to_string(status));
        CHECK(!wfix::exists(journal::pathFor(path)));
        CHECK_EQ(wfix::exists(journal::pathFor(path) + ".refused"), c.refused);
        CHECK_EQ(universals(path).size(), std::size_t(2));
        fs::remove(journal::pathFor(path) + ".refused");
    }
}

} // namespace

CHECK_MAIN()
