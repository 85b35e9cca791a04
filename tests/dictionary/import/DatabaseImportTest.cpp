// The safe write around an import: a new file is made only when complete,
// an existing one is replaced only by a checked copy, and any failure leaves
// the old file exactly as it was, with nothing left beside it.
#include "Check.h"
#include "Fixtures.h"
#include "RowPrinting.h"
#include "dictionary/import/DatabaseImport.h"

#include <filesystem>
#include <sstream>

using namespace lexara::import;
using fixtures::ScratchDir;
namespace fs = std::filesystem;

namespace {

// A stand-in database: a text file "FAKEDB" followed by one line a row. It
// can be told to fail half way through a batch, or to lose a row unnoticed.
class FakeWriter : public TableWriter {
public:
    enum class Fault { None, FailHalfWay, LoseRow };
    Fault fault = Fault::None;
    int calls = 0;

    void createDictionary(const std::string& path) override {
        ++calls;
        fixtures::writeFile(path, "FAKEDB\n");
    }
    // Like the engine: all rows in one transaction, nothing written when
    // it fails.
    Count appendRows(const std::string& path, const std::vector<Row>& rows) override {
        ++calls;
        Count count;
        count.before = countRows(path);
        std::string text = fixtures::readFile(path);
        if (text.rfind("FAKEDB\n", 0) != 0)
            throw std::runtime_error("not a database");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (fault == Fault::FailHalfWay && i == rows.size() / 2)
                throw std::runtime_error("disk full");
            if (fault == Fault::LoseRow && i == 0)
                continue;
            text += rows[i].universal + "\t" + rows[i].czech + "\n";
        }
        fixtures::writeFile(path, text);
        count.after = countRows(path);
        return count;
    }
    std::size_t countRows(const std::string& path) override {
        std::istringstream in(fixtures::readFile(path));
        std::string line;
        std::size_t n = 0;
        while (std::getline(in, line))
            ++n;
        return n - 1;
    }
};

std::size_t filesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(Database_newFileIsMade) {
    ScratchDir dir("db-new");
    fixtures::writeFile(dir.file("list.tsv"), "pes\tdog\nkočka\tcat\n");
    FakeWriter writer;
    const auto report = importIntoDatabase({dir.file("list.tsv"), Format::Tsv, dir.file("x.mdb"), false, true}, writer);
    CHECK_EQ(report.rowsWritten, 2u);
    CHECK_EQ(fixtures::readFile(dir.file("x.mdb")), std::string("FAKEDB\npes\tdog\nkočka\tcat\n"));
    CHECK_EQ(filesIn(dir.path()), 2u);    // the list and the database, no temporary file
}

TEST(Database_existingFileGetsRowsAdded) {
    ScratchDir dir("db-add");
    fixtures::writeFile(dir.file("x.mdb"), "FAKEDB\nuser\tedit\n");
    fixtures::writeFile(dir.file("list.tsv"), "pes\tdog\n");
    FakeWriter writer;
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, dir.file("x.mdb"), false, true}, writer);
    CHECK_EQ(fixtures::readFile(dir.file("x.mdb")), std::string("FAKEDB\nuser\tedit\npes\tdog\n"));
    CHECK_EQ(filesIn(dir.path()), 2u);
}

TEST(Database_rebuildReplacesTheFile) {
    ScratchDir dir("db-rebuild");
    fixtures::writeFile(dir.file("x.mdb"), "FAKEDB\nold\trow\n");
    fixtures::writeFile(dir.file("list.tsv"), "pes\tdog\n");
    FakeWriter writer;
    importIntoDatabase({dir.file("list.tsv"), Format::Tsv, dir.file("x.mdb"), true}, writer);
    CHECK_EQ(fixtures::readFile(dir.file("x.mdb")), std::string("FAKEDB\npes\tdog\n"));
    CHECK_EQ(filesIn(dir.path()), 2u);
}

TEST(Database_failuresLeaveTheOldFileIntact) {
    struct Case { FakeWriter::Fault fault; bool rebuild; std::string input; std::string message; int writerCalls; };
    const std::vector<Case> cases{
        {FakeWriter::Fault::FailHalfWay, false, "a\tb\nc\td\ne\tf\n", "writing failed: disk full", 1},
        {FakeWriter::Fault::FailHalfWay, true, "a\tb\nc\td\ne\tf\n", "writing failed: disk full", 2},
        {FakeWriter::Fault::LoseRow, true, "a\tb\nc\td\n", "holds 1 rows where 2 were expected", 2},
        {FakeWriter::Fault::None, false, "a\tb\nbroken line\n", "list.tsv: line 2", 0},
        {FakeWriter::Fault::None, true, "a\tb\nbroken line\n", "list.tsv: line 2", 0},
    };
    for (const auto& c : cases) {
        ScratchDir dir("db-fail");
        const std::string before = "FAKEDB\nuser\tedit\n";
        fixtures::writeFile(dir.file("x.mdb"), before);
        fixtures::writeFile(dir.file("list.tsv"), c.input);
        FakeWriter writer;
        writer.fault = c.fault;
        CHECK_THROWS_WITH(importIntoDatabase({dir.file("list.tsv"), Format::Tsv, dir.file("x.mdb"), c.rebuild, true}, writer),
                          c.message);
        CHECK_EQ(fixtures::readFile(dir.file("x.mdb")), before);
        CHECK_EQ(filesIn(dir.path()), 2u);
        CHECK_EQ(writer.calls, c.writerCalls);
    }
}

TEST(Database_lostRowWhenAddingIsReported) {
    ScratchDir dir("db-lost");
    fixtures::writeFile(dir.file("x.mdb"), "FAKEDB\nuser\tedit\n");
    fixtures::writeFile(dir.file("list.tsv"), "a\tb\nc\td\n");
    FakeWriter writer;
    writer.fault = FakeWriter::Fault::LoseRow;
    CHECK_THROWS_WITH(importIntoDatabase({dir.file("list.tsv"), Format::Tsv, dir.file("x.mdb"), false, true}, writer),
                      "x.mdb: the written file holds 2 rows where 3 were expected");
    // The append had committed: the error must not claim the file is as it was.
    try {
        importIntoDatabase({dir.file("list.tsv"), Format::Tsv, dir.file("x.mdb"), false, true}, writer);
    } catch (const ImportError& e) {
        CHECK(e.committed);
        CHECK(std::string(e.what()).find("the import was committed") != std::string::npos);
    }
}

TEST(Database_failedNewFileLeavesNothing) {
    ScratchDir dir("db-fail-new");
    fixtures::writeFile(dir.file("list.tsv"), "a\tb\nc\td\n");
    FakeWriter writer;
    writer.fault = FakeWriter::Fault::FailHalfWay;
    CHECK_THROWS_WITH(importIntoDatabase({dir.file("list.tsv"), Format::Tsv, dir.file("x.mdb"), false, true}, writer), "disk full");
    CHECK(!fs::exists(dir.file("x.mdb")));
    CHECK_EQ(filesIn(dir.path()), 1u);
}

TEST(Database_targetThatIsNoFile) {
    ScratchDir dir("db-dir");
    fs::create_directory(dir.file("x.mdb"));
    fixtures::writeFile(dir.file("list.tsv"), "a\tb\n");
    FakeWriter writer;
    CHECK_THROWS_WITH(importIntoDatabase({dir.file("list.tsv"), Format::Tsv, dir.file("x.mdb"), true}, writer),
                      "is not a regular file");
    CHECK(fs::is_directory(dir.file("x.mdb")));
}
