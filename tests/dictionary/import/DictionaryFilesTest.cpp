// The six dictionaries that scripts/make-dictionaries.sh made in the
// application folder's data/: each opens in our reader and in mdb-export
// with the rows its source gives, and a Czech search finds what it should.
// Skipped (exit 77) when the files have not been made.
#include "Check.h"
#include "RowPrinting.h"
#include "dictionary/import/Importer.h"
#include "jet/Database.h"

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace lexara::import;
namespace fs = std::filesystem;

namespace {

const std::string kData = LEXARA_DATA_DIR;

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

struct CountRows : RowSink {
    void add(const Row&) override { ++rows; }
    std::size_t rows = 0;
};

std::size_t expectedRows(const Dictionary& d) {
    CountRows counter;
    runImport(d.source, *guessFormat(d.source), counter);
    return counter.rows;
}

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
    const std::string command = "mdb-export -Q -d '\\t' '" + path + "' Slovicka 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return -1;
    long lines = 0;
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

int main(int argc, char** argv) {
    if (!allMade()) {
        std::cout << "the dictionaries are not made in " << kData << "; run scripts/make-dictionaries.sh\n";
        return 77;
    }
    return check::runAll(argc, argv);
}
