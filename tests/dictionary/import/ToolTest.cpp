// lexara-import as a command: its exit codes, its report and its messages.
#include "Check.h"
#include "Fixtures.h"
#include "jet/read/Database.h"
#include "jet/os/OsFile.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

using fixtures::ScratchDir;

namespace {

struct Run {
    int status;
    std::string out;
    std::string err;
};

// Builds one shell command that runs the tool with stdout and stderr sent to two files in the
// scratch folder, then reads both files back. Each run overwrites those two files. The tool path
// and the two output files are wrapped in single quotes here, but args is pasted in as given, so
// callers quote their own paths. The status is the exit code when the process exited normally, and
// -1 otherwise (for example when it was killed by a signal).
Run runTool(const std::string& args, const ScratchDir& dir) {
    const std::string out = dir.file("stdout.txt");
    const std::string err = dir.file("stderr.txt");
    const std::string command = std::string("'") + LEXARA_IMPORT_TOOL + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    // On POSIX, std::system returns a wait status rather than the exit code itself, so WIFEXITED
    // and WEXITSTATUS are needed to get the code out.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, fixtures::readFile(out), fixtures::readFile(err)};
}

// Counts the rows of table Slovicka by visiting each one. This is how the tests see what an import
// really left in the file, independent of what the report claims.
std::size_t rowsIn(const std::string& path) {
    jet::Database db = jet::Database::open(path);
    std::size_t n = 0;
    db.forEachRow(db.tableDef("Slovicka"), [&n](jet::RowId, const std::vector<jet::Value>&) { ++n; });
    return n;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// The dictd entry for dog has two comma-separated translations and a <n> on its headword line. The
// entry for empty has no translation at all.
TEST(Tool_dumpTsvWithReport) {
    ScratchDir dir("tool");
    fixtures::writeDictd(dir.file("en"), {{"dog", "dog <n>\npes, hafan\n"}, {"empty", "empty\n\n"}}, true);
    const Run r = runTool("--dump-tsv '" + dir.file("en.index") + "' '" + dir.file("out.tsv") + "'", dir);
    CHECK_EQ(r.status, 0);
    // The translations "pes, hafan" become two rows. Each row carries the n from <n> as its third
    // column.
    CHECK_EQ(fixtures::readFile(dir.file("out.tsv")), std::string("dog\tpes\tn\ndog\thafan\tn\n"));
    CHECK(contains(r.out, "skipped: en.index:line 2: \"empty\": no translation"));
    // Two entries were read (dog and empty), both written rows come from dog, and empty is the one
    // skipped entry.
    CHECK(contains(r.out, "2 entries read, 2 rows written, 1 entries skipped, 0 texts cut"));
}

// Bad input or a failed import exits with 1. A command line the tool cannot act on exits with 2.
TEST(Tool_errorsAndUsage) {
    ScratchDir dir("tool-err");
    fixtures::writeFile(dir.file("bad.tsv"), "pes\tdog\nbroken\n");
    Run r = runTool("--dump-tsv '" + dir.file("bad.tsv") + "' -", dir);
    CHECK_EQ(r.status, 1);
    // The second line of bad.tsv has a single field, and the error names the file and that line.
    CHECK(contains(r.err, "bad.tsv: line 2: expected 2 or 3 tab-separated fields"));

    // With no option the import targets x.mdb. It fails, and the target must not have been
    // created.
    r = runTool("'" + dir.file("bad.tsv") + "' '" + dir.file("x.mdb") + "'", dir);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.err, "is as it was"));
    CHECK(!std::filesystem::exists(dir.file("x.mdb")));

    r = runTool("--format csv a b", dir);
    CHECK_EQ(r.status, 2);
    CHECK(contains(r.err, "unknown format csv"));

    // The extension .unknown maps to no format, so the tool asks for --format instead of guessing.
    r = runTool("list.unknown out.mdb", dir);
    CHECK_EQ(r.status, 2);
    CHECK(contains(r.err, "give --format"));

    r = runTool("--bogus a b", dir);
    CHECK_EQ(r.status, 2);
    CHECK(contains(r.err, "usage: lexara-import"));
}

// The fixture takes a database through three steps: made with --new, added to by a plain import,
// and rebuilt with --rebuild.
TEST(Tool_createAddAndRebuild) {
    ScratchDir dir("tool-db");
    fixtures::writeFile(dir.file("list.tsv"), "chien\tpes\nchat\tkočka\n");
    const std::string db = dir.file("FrCz.mdb");
    Run r = runTool("--new '" + dir.file("list.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.out, "2 rows written"));
    CHECK(contains(r.out, "the file was made by this import"));
    CHECK_EQ(rowsIn(db), 2u);
    fixtures::writeFile(dir.file("more.tsv"), "chien\tpes\nmaison\tdům\n");
    r = runTool("'" + dir.file("more.tsv") + "' '" + db + "'", dir);    // adds what is new
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.out, "1 rows written"));
    // chien/pes is already in the file, so only maison/dům is added, bringing the total to 3.
    CHECK(contains(r.out, "1 rows already in the dictionary left out"));
    CHECK(contains(r.out, "the rows were added to the existing file"));
    CHECK_EQ(rowsIn(db), 3u);
    // --rebuild replaces the content with list.tsv alone, so the count drops from 3 back to 2. No
    // -journal file may be left beside the database.
    r = runTool("--rebuild '" + dir.file("list.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 0);
    CHECK_EQ(rowsIn(db), 2u);
    CHECK(!std::filesystem::exists(db + "-journal"));
    const Run e = runTool("--dump-tsv '" + dir.file("list.tsv") + "' -", dir);
    // A two-field list dumps with an empty note column, which leaves a tab at the end of each
    // line.
    CHECK_EQ(e.out, std::string("chien\tpes\t\nchat\tkočka\t\n"));
}

// Through a symbolic link the file it leads to is made anew; the link stays
// a link and leads to the new file.
TEST(Tool_rebuildThroughALinkReplacesTheFileItLeadsTo) {
    ScratchDir dir("tool-link");
    namespace fs = std::filesystem;
    fixtures::writeFile(dir.file("list.tsv"), "chien\tpes\nchat\tkočka\n");
    fs::create_directory(dir.file("real"));
    const std::string real = dir.file("real/FrCz.mdb");
    CHECK_EQ(runTool("--new '" + dir.file("list.tsv") + "' '" + real + "'", dir).status, 0);
    const std::string link = dir.file("FrCz.mdb");
    // The link is made only after the real file exists. It points at it by the real file's path.
    fs::create_symlink(real, link);
    fixtures::writeFile(dir.file("one.tsv"), "maison\tdům\n");
    const Run r = runTool("--rebuild '" + dir.file("one.tsv") + "' '" + link + "'", dir);
    CHECK_EQ(r.status, 0);
    CHECK(fs::is_symlink(link));
    // Both paths show the one row of one.tsv. This shows the rebuild wrote through the link while
    // the link itself stayed a symlink.
    CHECK_EQ(rowsIn(real), 1u);
    CHECK_EQ(rowsIn(link), 1u);
}

// A target that does not exist is made only with --new; the report says
// whether the file was made, the header taken and the rows already present.
TEST(Tool_newTargetHeaderAndRowsAlreadyPresent) {
    ScratchDir dir("tool-new");
    // The first line names all three columns, so it is read as a header and not as a row.
    fixtures::writeFile(dir.file("list.tsv"), "Universal\tCzech\tNote\nchien\tpes\tm.\nchat\tkočka\n");
    const std::string db = dir.file("FrCz.mdb");
    // Without --new, a missing target fails with 1 and is not created.
    Run r = runTool("'" + dir.file("list.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.err, db + ": does not exist; give --new"));
    CHECK(!std::filesystem::exists(db));

    r = runTool("--new '" + dir.file("list.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.out, "2 rows written, 0 entries skipped"));
    CHECK(contains(r.out, "the first line was taken as the column names"));
    CHECK(contains(r.out, "the file was made by this import"));
    CHECK_EQ(rowsIn(db), 2u);

    // The same list again: nothing doubled.
    r = runTool("--new '" + dir.file("list.tsv") + "' '" + db + "'", dir);
    // --new on a file that already exists still imports. It adds to the file, and both rows are
    // counted as already present.
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.out, "0 rows written"));
    CHECK(contains(r.out, "2 rows already in the dictionary left out"));
    CHECK(contains(r.out, "the rows were added to the existing file"));
    CHECK_EQ(rowsIn(db), 2u);

    // --new and --rebuild together are a usage error (2).
    r = runTool("--new --rebuild '" + dir.file("list.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 2);
}

// A dictionary another program holds locked: the import waits as long as
// --wait says, then fails naming the file, and nothing is written.
TEST(Tool_waitsABoundedTimeForALock) {
    ScratchDir dir("tool-wait");
    fixtures::writeFile(dir.file("list.tsv"), "chien\tpes\n");
    const std::string db = dir.file("FrCz.mdb");
    CHECK_EQ(runTool("--new '" + dir.file("list.tsv") + "' '" + db + "'", dir).status, 0);
    fixtures::writeFile(dir.file("more.tsv"), "chat\tkočka\n");
    int error = 0;
    // The test process opens the database read-write and holds an exclusive lock on it, as another
    // program would, for as long as holder lives.
    auto holder = jet::os::File::open(db, jet::os::File::Mode::ReadWrite, error);
    CHECK(holder && holder->lock(jet::os::LockKind::Exclusive) == 0);
    // The tool gives up after waiting 0.3 s, exits with 1, and names the file and the time it
    // waited.
    Run r = runTool("--wait 0.3 '" + dir.file("more.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.err, db + ": is in use by another program (waited 0.3 s for it)"));
    CHECK(contains(r.err, "nothing was written"));
    r = runTool("--wait 0.3 --rebuild '" + dir.file("more.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.err, "is in use by another program"));
    // Resetting holder closes the file and so releases the lock. The count is still 1, so neither
    // failed run wrote anything.
    holder.reset();
    CHECK_EQ(rowsIn(db), 1u);

    // A negative value, a non-number and a very large value are all refused as usage errors before
    // any file is touched.
    for (const char* bad : {"--wait -1", "--wait x", "--wait 1e9"}) {
        r = runTool(std::string(bad) + " '" + dir.file("more.tsv") + "' '" + db + "'", dir);
        CHECK_EQ(r.status, 2);
        CHECK(contains(r.err, "--wait takes a number of seconds"));
    }
    // With the lock released, the import goes through within its 5 s allowance and adds chat.
    r = runTool("--wait 5 '" + dir.file("more.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 0);
    CHECK_EQ(rowsIn(db), 2u);
}

// A word of a megabyte is shown by its start in the report, not whole.
TEST(Tool_reportLinesShowTheStartOfALongWord) {
    ScratchDir dir("tool-long");
    // The word is 1 << 20 = 1048576 letters, which is the number the cut message reports.
    const std::string word(1u << 20, 'w');
    fixtures::writeFile(dir.file("list.tsv"), word + "\tslovo\n" + word + "x\t\n");
    const Run r = runTool("--dump-tsv '" + dir.file("list.tsv") + "' '" + dir.file("out.tsv") + "'", dir);
    CHECK_EQ(r.status, 0);
    CHECK(contains(r.out, "cut: list.tsv:line 1: \"" + std::string(60, 'w') + "...\": Universal cut from 1048576"));
    CHECK(contains(r.out, "skipped: list.tsv:line 2: \"" + std::string(60, 'w') + "...\": no Czech text"));
    // Both report lines show only 60 letters followed by "...". Keeping the whole output under
    // 1000 bytes proves neither word was printed in full.
    CHECK(r.out.size() < 1000);
}
