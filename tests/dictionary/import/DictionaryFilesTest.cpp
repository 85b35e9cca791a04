// The six dictionaries that scripts/make-dictionaries.sh made in the
// application folder's data/: each opens in our reader and in mdb-export
// with the rows its source gives, and a Czech search finds what it should.
// Skipped (exit 77) when the files have not been made.
#include "Check.h"
#include "RowPrinting.h"
#include "dictionary/import/Importer.h"
#include "jet/read/Database.h"

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace lexara::import;
namespace fs = std::filesystem;

namespace {

// The folder of the made dictionaries, set at build time; each test reads code.mdb from here.
const std::string kData = LEXARA_DATA_DIR;

// code names the .mdb file and the reports list, source is the list it was made from, and atLeast
// is a lower bound checked besides the exact count.
struct Dictionary {
    std::string code;
    std::string source;
    std::size_t atLeast;
};

const std::vector<Dictionary> kDictionaries{
    {"EnCz", "/usr/share/dictd/freedict-eng-ces.index", 140000},
    {"FrCz", LEXARA_SOURCE_DIR "/resources/wordlists/FrCz.tsv", 600},
    {"DeCz", LEXARA_SOURCE_DIR "/resources/wordlists/DeCz.tsv", 600},
    {"ItCz", LEXARA_SOURCE_DIR "/resources/wordlists/ItCz.tsv", 600},
    {"SpCz", LEXARA_SOURCE_DIR "/resources/wordlists/SpCz.tsv", 600},
    {"UniCz", "/usr/share/stardict/dic/czech-cizi.ifo", 18000},
};

// Counts rows without keeping them.
struct CountRows : RowSink {
    void add(const Row&) override { ++rows; }
    std::size_t rows = 0;
};

// The list that make-dictionaries.sh imported: the one lexara-pivot wrote
// beside the reports when it ran, else the source itself.
std::string importedList(const Dictionary& d) {
    const std::string made = kData + "/../import-reports/" + d.code + ".tsv";
    return fs::exists(made) ? made : d.source;
}

// The expected count is what the importer itself gives for the imported list; guessFormat's result
// is dereferenced unchecked, so the list must be of a format it recognises.
std::size_t expectedRows(const Dictionary& d) {
    CountRows counter;
    const std::string list = importedList(d);
    runImport(list, *guessFormat(list), counter);
    return counter.rows;
}

// Reads every row of Slovicka through the jet reader, columns found by name and each value turned
// into text, in the order forEachRow gives them.
std::vector<Row> readWithOurReader(const std::string& path) {
    jet::Database db = jet::Database::open(path);
    const jet::TableDef table = db.tableDef("Slovicka");
    const int u = table.columnIndex("Universal");
    const int c = table.columnIndex("Czech");
    const int n = table.columnIndex("Note");
    std::vector<Row> rows;
    db.forEachRow(table, [&](jet::RowId, const std::vector<jet::Value>& v) {
        rows.push_back({jet::toText(v[u]), jet::toText(v[c]), jet::toText(v[n])});
    });
    return rows;
}

// The number of data lines mdb-export prints for the table.
long mdbExportRows(const std::string& path) {
    // -Q leaves fields unquoted and -d sets a tab delimiter; stderr is dropped, so a missing tool
    // or table shows only as a wrong count.
    const std::string command = "mdb-export -Q -d '\\t' '" + path + "' Slovicka 2>/dev/null";
    // pclose is the deleter, so the pipe is closed on each return path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return -1;
    long lines = 0;
    // Counts newline bytes: a header alone gives 0, no output at all gives -1, the same as a
    // failed popen.
    for (int ch; (ch = std::fgetc(pipe.get())) != EOF;)
        lines += ch == '\n';
    return lines - 1;   // the header line
}

bool allMade() {
    for (const auto& d : kDictionaries)
        if (!fs::exists(kData + "/" + d.code + ".mdb"))
            return false;
    return true;
}

}  // namespace

// Each file must match the importer's count for its list, reach its minimum, and give the same
// count through mdb-export.
TEST(Files_sixDictionariesOpenWithTheirRows) {
    for (const auto& d : kDictionaries) {
        const std::string path = kData + "/" + d.code + ".mdb";
        const auto rows = readWithOurReader(path);
        const std::size_t expected = expectedRows(d);
        std::cout << d.code << ": " << rows.size() << " rows\n";
        CHECK_EQ(rows.size(), expected);
        CHECK(rows.size() >= d.atLeast);
        CHECK_EQ(mdbExportRows(path), static_cast<long>(expected));
    }
}

TEST(Files_czechSearchForPesFindsDog) {
    const auto rows = readWithOurReader(kData + "/EnCz.mdb");
    bool found = false;
    for (const auto& r : rows)
        found = found || (r.czech.rfind("pes", 0) == 0 && r.universal == "dog");
    CHECK(found);
    const auto foreign = readWithOurReader(kData + "/UniCz.mdb");
    CHECK(hasRow(foreign, {"a capella", "vokální skladba bez instrumentálního doprovodu", "[a kapela]"}));
}

TEST(Files_handWrittenRowsFirstAndUnchanged) {
    // For the four TSV dictionaries the hand-written list must open the file, row for row.
    for (const char* code : {"FrCz", "DeCz", "ItCz", "SpCz"}) {
        CollectRows handWritten;
        runImport(LEXARA_SOURCE_DIR "/resources/wordlists/" + std::string(code) + ".tsv", Format::Tsv, handWritten);
        const auto rows = readWithOurReader(kData + "/" + code + ".mdb");
        CHECK(rows.size() >= handWritten.rows.size());
        // same starts false when the file is shorter, so the loop never indexes past rows.
        bool same = rows.size() >= handWritten.rows.size();
        for (std::size_t i = 0; same && i < handWritten.rows.size(); ++i)
            same = rows[i] == handWritten.rows[i];
        CHECK(same);
        // What follows was found through English and says so.
        for (std::size_t i = handWritten.rows.size(); i < rows.size(); ++i) {
            // Rows after the hand-written ones need a note beginning "angl. "; the first one
            // without it is reported and the rest are not checked.
            if (rows[i].note.rfind("angl. ", 0) != 0) {
                check::fail(__FILE__, __LINE__, std::string(code) + ": a row without its English words: " +
                                                    rows[i].universal + " | " + rows[i].czech);
                break;
            }
        }
    }
}

TEST(Files_cleanEnglishAndForeignWords) {
    const auto english = readWithOurReader(kData + "/EnCz.mdb");
    std::size_t escapes = 0, marks = 0;
    for (const auto& r : english) {
        // Counts rows with a backslash in any field and notes still carrying "{en ".
        escapes += (r.universal + r.czech + r.note).find("\\") != std::string::npos;
        marks += r.note.find("{en ") != std::string::npos;
    }
    CHECK_EQ(escapes, 0u);
    CHECK_EQ(marks, 0u);
    const auto foreign = readWithOurReader(kData + "/UniCz.mdb");
    bool variant = false;
    for (const auto& r : foreign)
        variant = variant || (r.universal == "konsument" && r.czech == "spotřebitel");
    CHECK(variant);
}

int main(int argc, char** argv) {
    // The check runs before runAll, so no test opens a missing file.
    if (!allMade()) {
        std::cout << "the dictionaries are not made in " << kData << "; run scripts/make-dictionaries.sh\n";
        return 77;
    }
    return check::runAll(argc, argv);
}
