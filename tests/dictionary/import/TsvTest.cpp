// Tab-separated word lists: comments, empty lines, the optional note, and a
// malformed line reported with its file and line.
#include "Check.h"
#include "Fixtures.h"
#include "RowPrinting.h"
#include "dictionary/import/Importer.h"
#include "dictionary/import/TsvReader.h"

#include <sstream>

using namespace lexara::import;

namespace {
// Reads the text as if it were a file named list.tsv, passing each entry through a RowFitter into
// a CollectRows. The report comes from finish(), and the rows are copied out afterwards. An
// ImportError thrown by readTsv leaves this function without a report, which is what the
// malformed-line checks rely on.
ImportReport importText(const std::string& text, std::vector<Row>& rows) {
    std::istringstream in(text);
    CollectRows sink;
    RowFitter fitter(sink);
    readTsv(in, "list.tsv", [&](Entry&& e) { fitter(std::move(e)); });
    auto report = fitter.finish();
    rows = sink.rows;
    return report;
}
}  // namespace

// The input covers a byte-order mark, a # comment, a blank line, a whitespace-only line, a CRLF
// ending, a line whose first field is #, padded fields and &apos;. Only five lines carry words.
TEST(Tsv_rowsCommentsAndNotes) {
    std::vector<Row> rows;
    const auto report = importText(
        "\xEF\xBB\xBF# French - Czech\n"
        "le chien\tpes\tm.\n"
        "\n"
        "   \n"
        "la maison\tdům\r\n"
        "bonjour\tdobrý den, ahoj\tpozdrav\n"
        "#\tcommented\tout\n"
        "  le  chat \t kočka \t \n"
        "l&apos;eau\tvoda\tf.\n",
        rows);
    CHECK_EQ(rows.size(), 5u);
    CHECK(hasRow(rows, {"le chien", "pes", "m."}));
    CHECK(hasRow(rows, {"la maison", "dům", ""}));
    CHECK(hasRow(rows, {"bonjour", "dobrý den, ahoj", "pozdrav"}));   // one line, one row
    // The fields are trimmed and the inner run of blanks is collapsed, so "  le  chat " becomes
    // "le chat". The blank note becomes "".
    CHECK(hasRow(rows, {"le chat", "kočka", ""}));
    CHECK(hasRow(rows, {"l'eau", "voda", "f."}));
    CHECK_EQ(report.skipped.size(), 0u);
}

TEST(Tsv_emptyFieldsAreSkippedAndReported) {
    std::vector<Row> rows;
    const auto report = importText("pes\tdog\n\tkočka\nmyš\t\n", rows);
    CHECK_EQ(rows.size(), 1u);
    CHECK_EQ(report.skipped.size(), 2u);
    CHECK_EQ(report.skipped.at(0).where, std::string("list.tsv:line 2"));
    CHECK_EQ(report.skipped.at(0).reason, std::string("no foreign word"));
    CHECK_EQ(report.skipped.at(1).where, std::string("list.tsv:line 3"));
    CHECK_EQ(report.skipped.at(1).reason, std::string("no Czech text"));
}

// Unlike an empty field, each of these aborts the whole import. The error message gives the file,
// the 1-based line (counting comment and blank lines) and, where it applies, the field count
// found.
TEST(Tsv_malformedLines) {
    struct Case { std::string text; std::string message; };
    const std::vector<Case> cases{
        {"pes\tdog\njustoneword\n", "list.tsv: line 2: expected 2 or 3 tab-separated fields"},
        {"# c\n\na\tb\tc\td\n", "list.tsv: line 3: expected 2 or 3 tab-separated fields (foreign word, Czech, note), found 4"},
        {"caf\xE9\tkavárna\n", "list.tsv: line 1: the text is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        std::vector<Row> rows;
        CHECK_THROWS_WITH(importText(c.text, rows), c.message);
    }
    CollectRows rows;
    // A path that cannot be opened throws the same kind of error through runImport.
    CHECK_THROWS_WITH(runImport("/nonexistent/list.tsv", Format::Tsv, rows), "cannot open the file");
}

// A first line of column names is a header: its order is the lines' order.
// A header that names a column twice or lacks one is refused, naming the
// file, the line and the column.
TEST(Tsv_headerLine) {
    struct Case {
        std::string text;
        bool header;
        std::vector<Row> rows;
    };
    // Header names match regardless of case and surrounding blanks. A comment may come before the
    // header, and the header's order decides which field is which. A line with a name the importer
    // doesn't know (Comment), or a header-like line that is not first, is read as data.
    const std::vector<Case> cases{
        {"Universal\tCzech\tNote\nchien\tpes\tm.\n", true, {{"chien", "pes", "m."}}},
        {"# list\n czech \tUNIVERSAL\npes\tchien\n", true, {{"chien", "pes", ""}}},
        {"Note\tUniversal\tCzech\nm.\tchien\tpes\n", true, {{"chien", "pes", "m."}}},
        {"Universal\tCzech\tComment\nchien\tpes\n", false, {{"Universal", "Czech", "Comment"}, {"chien", "pes", ""}}},
        {"chien\tpes\nUniversal\tCzech\n", false, {{"chien", "pes", ""}, {"Universal", "Czech", ""}}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<Row> rows;
        // readTsv returns whether it took the first line as a header. Here the rows go straight
        // from the entries, without a RowFitter.
        const bool header = readTsv(in, "list.tsv", [&](Entry&& e) {
            for (auto& r : e.rows)
                rows.push_back(r);
        });
        CHECK_EQ(header, c.header);
        CHECK(rows == c.rows);
    }
    struct Bad {
        std::string text;
        std::string message;
    };
    // Duplicate names are caught regardless of case (universal and Universal). A missing Czech
    // column is refused. A data line with more fields than the header names is reported on its own
    // line number.
    const std::vector<Bad> bad{
        {"Universal\tCzech\tCzech\nchien\tpes\tm.\n", "list.tsv: line 1: the header names the column Czech twice"},
        {"\nuniversal\tUniversal\tCzech\n", "list.tsv: line 2: the header names the column Universal twice"},
        {"Universal\tNote\nchien\tm.\n", "list.tsv: line 1: the header has no column Czech"},
        {"Universal\tCzech\nchien\tpes\tm.\n", "list.tsv: line 2: has 3 tab-separated fields, the header names 2 columns"},
    };
    for (const auto& b : bad) {
        std::istringstream in(b.text);
        CHECK_THROWS_WITH(readTsv(in, "list.tsv", [](Entry&&) {}), b.message);
    }
}

TEST(Report_cutTextsAndRepeatedRows) {
    std::string longCzech;
    // 60 copies of "slovo " make 360 characters. Trimming the last blank leaves the 359 that the
    // cut message reports.
    for (int i = 0; i < 60; ++i)
        longCzech += "slovo ";          // 360 characters
    std::vector<Row> rows;
    const auto report = importText("long\t" + longCzech + "\tpoznámka\npes\tdog\npes\tdog\npes\tdog\tn.\n", rows);
    CHECK_EQ(rows.size(), 2u);
    // The cut falls after a whole word: 42 × 5 letters plus 41 blanks is 251.
    CHECK_EQ(rows.at(0).czech.size(), 251u);     // 42 words of 5 letters with blanks between
    CHECK_EQ(report.textsCut, 1u);
    CHECK_EQ(report.cut.size(), 1u);
    CHECK_EQ(report.cut.at(0).where, std::string("list.tsv:line 1"));
    CHECK_EQ(report.cut.at(0).reason, std::string("Czech cut from 359 to 251 characters"));
    // pes/dog appears three times. Two are left out, and the note n. from the third is put on the
    // row kept from the first.
    CHECK_EQ(report.duplicatesLeftOut, 2u);
    CHECK_EQ(rows.at(1), (Row{"pes", "dog", "n."}));   // the later note fills the earlier row
    CHECK_EQ(report.rowsWritten, 2u);
}

TEST(Format_guessedFromName) {
    struct Case { std::string path; std::optional<Format> format; };
    // The extension is matched regardless of case (A.IFO), and a .dz or .gz suffix is looked past
    // to the name before it. .mdb and a bare name give no format.
    for (const auto& c : std::vector<Case>{{"a.index", Format::Dictd}, {"a.dict.dz", Format::Dictd},
                                           {"A.IFO", Format::Stardict}, {"x.idx.gz", Format::Stardict},
                                           {"FrCz.tsv", Format::Tsv}, {"list.txt", Format::Tsv},
                                           {"list.mdb", std::nullopt}, {"noext", std::nullopt}})
        CHECK(guessFormat(c.path) == c.format);
    CHECK(parseFormat("stardict") == Format::Stardict);
    CHECK(!parseFormat("csv"));
}
