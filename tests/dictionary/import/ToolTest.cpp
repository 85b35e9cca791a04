// lexara-import as a command: its exit codes, its report and its messages.
#include "Check.h"
#include "Fixtures.h"
#include "jet/Database.h"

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

Run runTool(const std::string& args, const ScratchDir& dir) {
    const std::string out = dir.file("stdout.txt");
    const std::string err = dir.file("stderr.txt");
    const std::string command = std::string("'") + LEXARA_IMPORT_TOOL + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, fixtures::readFile(out), fixtures::readFile(err)};
}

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

TEST(Tool_dumpTsvWithReport) {
    ScratchDir dir("tool");
    fixtures::writeDictd(dir.file("en"), {{"dog", "dog <n>\npes, hafan\n"}, {"empty", "empty\n\n"}}, true);
    const Run r = runTool("--dump-tsv '" + dir.file("en.index") + "' '" + dir.file("out.tsv") + "'", dir);
    CHECK_EQ(r.status, 0);
    CHECK_EQ(fixtures::readFile(dir.file("out.tsv")), std::string("dog\tpes\tn\ndog\thafan\tn\n"));
    CHECK(contains(r.out, "skipped: en.index:line 2: \"empty\": no translation"));
    CHECK(contains(r.out, "2 entries read, 2 rows written, 1 entries skipped, 0 texts cut"));
}

TEST(Tool_errorsAndUsage) {
    ScratchDir dir("tool-err");
    fixtures::writeFile(dir.file("bad.tsv"), "pes\tdog\nbroken\n");
    Run r = runTool("--dump-tsv '" + dir.file("bad.tsv") + "' -", dir);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.err, "bad.tsv: line 2: expected 2 or 3 tab-separated fields"));

    r = runTool("'" + dir.file("bad.tsv") + "' '" + dir.file("x.mdb") + "'", dir);
    CHECK_EQ(r.status, 1);
    CHECK(contains(r.err, "is as it was"));
    CHECK(!std::filesystem::exists(dir.file("x.mdb")));

    r = runTool("--format csv a b", dir);
    CHECK_EQ(r.status, 2);
    CHECK(contains(r.err, "unknown format csv"));

    r = runTool("list.unknown out.mdb", dir);
    CHECK_EQ(r.status, 2);
    CHECK(contains(r.err, "give --format"));

    r = runTool("--bogus a b", dir);
    CHECK_EQ(r.status, 2);
    CHECK(contains(r.err, "usage: lexara-import"));
}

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
    CHECK(contains(r.out, "1 rows already in the dictionary left out"));
    CHECK(contains(r.out, "the rows were added to the existing file"));
    CHECK_EQ(rowsIn(db), 3u);
    r = runTool("--rebuild '" + dir.file("list.tsv") + "' '" + db + "'", dir);
    CHECK_EQ(r.status, 0);
    CHECK_EQ(rowsIn(db), 2u);
    CHECK(!std::filesystem::exists(db + "-journal"));
    const Run e = runTool("--dump-tsv '" + dir.file("list.tsv") + "' -", dir);
    CHECK_EQ(e.out, std::string("chien\tpes\t\nchat\tkočka\t\n"));
}
