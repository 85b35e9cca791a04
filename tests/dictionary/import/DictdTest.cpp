// dictd dictionaries: base64 numbers, plain and dictzip data, FreeDict's
// entry layout, and the errors for a malformed index.
#include "Check.h"
#include "Fixtures.h"
#include "RowPrinting.h"
#include "dictionary/import/DictData.h"
#include "dictionary/import/DictdReader.h"
#include "dictionary/import/Importer.h"

using namespace lexara::import;
using fixtures::ScratchDir;

namespace {

// The index keys and bodies the fixture writes in this order, one index line each. The expected
// headwords come from each body's first line, not the key: "achieve st" gives "achieve st." and
// the empty key gives "-". Of the eleven entries, "00databaseshort" and "nothing" (its second line
// is empty) are skipped, and the repeated "dog" with only "pes" counts as a duplicate, which
// leaves ten rows.
const std::vector<std::pair<std::string, std::string>> kEntries{
    {"00databaseshort", "Test dictionary\n"},
    {"cat", "cat /kæt/ <n>\nkočka\n"},
    {"dog", "dog <n>\npes, hafan\n"},
    {"run", "run <v>\n1. běžet; 2. řídit\n"},
    {"house", "house\n<b>dům</b> &amp; domov\n"},
    {"admission entrance charge", "admission /entrance/ charge\n [eko] vstupní poplatek\n"},
    {"achieve st", "achieve st.\ndosáhnout\n         Note: čeho\n"},
    {"", "- <n>\npomlčka\n"},
    {"nothing", "nothing <n>\n\n"},
    {"6 am", "6 AM\n6 hodin dopoledne\n"},
    {"dog", "dog\npes\n"},                   // the same pair again, without the note
};

// Runs the importer on base + ".index" and returns the collected rows; the report is copied out
// only when a pointer is given.
std::vector<Row> importDictd(const std::string& base, ImportReport* reportOut = nullptr) {
    CollectRows rows;
    auto report = runImport(base + ".index", Format::Dictd, rows);
    if (reportOut)
        *reportOut = report;
    return rows.rows;
}

// The expectations shared by the plain and dictzip tests, so both data forms must give the same
// rows and the same report. The /kæt/ pronunciation moves into the note in brackets before the
// part of speech, slashes inside a headword stay, and "&amp;" and the <b> tags are gone from the
// translation.
void checkFreeDictMapping(const std::vector<Row>& rows, const ImportReport& report) {
    CHECK(hasRow(rows, {"cat", "kočka", "[kæt]; n"}));
    CHECK(hasRow(rows, {"dog", "pes", "n"}));
    CHECK(hasRow(rows, {"dog", "hafan", "n"}));
    CHECK(hasRow(rows, {"run", "běžet", "v"}));
    CHECK(hasRow(rows, {"run", "řídit", "v"}));
    CHECK(hasRow(rows, {"house", "dům & domov", ""}));
    CHECK(hasRow(rows, {"admission /entrance/ charge", "vstupní poplatek", "eko"}));
    CHECK(hasRow(rows, {"achieve st.", "dosáhnout", "čeho"}));
    CHECK(hasRow(rows, {"-", "pomlčka", "n"}));
    CHECK(hasRow(rows, {"6 AM", "6 hodin dopoledne", ""}));
    CHECK_EQ(rows.size(), 10u);
    CHECK_EQ(report.rowsWritten, 10u);
    CHECK_EQ(report.entriesRead, kEntries.size());
    CHECK_EQ(report.duplicatesLeftOut, 1u);
    CHECK_EQ(report.skipped.size(), 2u);
    CHECK_EQ(report.skipped.at(0).headword, std::string("00databaseshort"));
    CHECK_EQ(report.skipped.at(1).headword, std::string("nothing"));
    CHECK_EQ(report.skipped.at(1).reason, std::string("no translation"));
    // "nothing" is the ninth index line, which is what the location names.
    CHECK_EQ(report.skipped.at(1).where, std::string("t.index:line 9"));
}

}  // namespace

// Digits run most significant first over A–Z, a–z, 0–9, + and /: "ETiJ" is 4, 19, 34 and 9, so
// 4·64³ + 19·64² + 34·64 + 9. Empty input, a character outside the alphabet and fourteen digits
// (84 bits) give no value; the last loop round-trips through the fixture's encoder.
TEST(Dictd_numbers) {
    struct Case { std::string digits; std::uint64_t value; };
    for (const auto& c : std::vector<Case>{{"A", 0}, {"B", 1}, {"/", 63}, {"BA", 64}, {"ETiJ", 4*262144 + 19*4096 + 34*64 + 9}})
        CHECK_EQ(*decodeDictdNumber(c.digits), c.value);
    CHECK(!decodeDictdNumber(""));
    CHECK(!decodeDictdNumber("AB-C"));
    CHECK(!decodeDictdNumber("//////////////"));   // does not fit 64 bits
    for (std::uint64_t v : {0ull, 5ull, 4095ull, 123456789ull})
        CHECK_EQ(*decodeDictdNumber(fixtures::dictdNumber(v)), v);
}

TEST(Dictd_plainData) {
    ScratchDir dir("dictd-plain");
    fixtures::writeDictd(dir.file("t"), kEntries, false);
    ImportReport report;
    const auto rows = importDictd(dir.file("t"), &report);
    checkFreeDictMapping(rows, report);
}

TEST(Dictd_dictzipData) {
    // Chunks of 16 bytes: nearly every entry spans two or more chunks.
    ScratchDir dir("dictd-dz");
    // Sixteen-byte chunks, so an entry's bytes must be joined across chunk borders.
    fixtures::writeDictd(dir.file("t"), kEntries, true, 16);
    ImportReport report;
    const auto rows = importDictd(dir.file("t"), &report);
    checkFreeDictMapping(rows, report);
}

// Five thousand lines split into 1000-byte chunks; offsets 999 and 1000 sit on either side of the
// first border, and text.size() - 7 reads the last seven bytes.
TEST(Dictd_dictzipRandomAccess) {
    ScratchDir dir("dz");
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "řádek " + std::to_string(i) + "\n";
    fixtures::writeFile(dir.file("x.dict.dz"), fixtures::dictzip(text, 1000));
    DictData data(dir.file("x.dict.dz"));
    CHECK(data.isDictzip());
    for (std::uint64_t offset : {0ull, 999ull, 1000ull, 12345ull, static_cast<unsigned long long>(text.size() - 7)})
        CHECK_EQ(data.read(offset, 7), text.substr(offset, 7));
    // Bytes 500 to 3499 lie in chunks 0 through 3.
    CHECK_EQ(data.read(500, 3000), text.substr(500, 3000));   // across four chunks
    CHECK_THROWS_WITH(data.read(text.size() + 2000, 10), "runs past the end");
    // Offset plus length overflows 64 bits here; the read must still be refused rather than wrap
    // to a small offset.
    CHECK_THROWS_WITH(data.read(~0ull - 3, 10), "runs past the end");    // no wrap-around

    // A gzip file without the chunk table is read as a whole.
    fixtures::writeFile(dir.file("y.dict.dz"), fixtures::gzip(text));
    // Without the chunk table isDictzip() is false, yet the same reads and bounds check work.
    DictData whole(dir.file("y.dict.dz"));
    CHECK(!whole.isDictzip());
    CHECK_EQ(whole.read(12345, 20), text.substr(12345, 20));
    CHECK_THROWS_WITH(whole.read(~0ull - 3, 10), "runs past the end");

    fixtures::writeFile(dir.file("z.dict"), text);
    DictData plain(dir.file("z.dict"));
    CHECK_EQ(plain.read(999, 30), text.substr(999, 30));
    CHECK_THROWS_WITH(plain.read(~0ull - 3, 10), "runs past the end");
}

TEST(Dictd_damagedDictzip) {
    ScratchDir dir("dz-bad");
    // 4000 bytes in four chunks, then the file is cut in half, so the chunk holding offset 3500 is
    // gone and the read error names the file.
    std::string packed = fixtures::dictzip(std::string(4000, 'x'), 1000);
    packed.resize(packed.size() / 2);
    fixtures::writeFile(dir.file("cut.dict.dz"), packed);
    DictData data(dir.file("cut.dict.dz"));
    CHECK_THROWS_WITH(data.read(3500, 10), "cut.dict.dz: byte offset");
    // The header stops after six bytes although its flag byte announces an extra field, so opening
    // alone must fail.
    fixtures::writeFile(dir.file("head.dict.dz"), std::string("\x1f\x8b\x08\x04\0\0", 6));
    CHECK_THROWS_WITH(DictData(dir.file("head.dict.dz")), "gzip header is cut short");
}

TEST(Dictd_malformedIndex) {
    ScratchDir dir("dictd-bad");
    struct Case { std::string index; std::string message; };
    const std::vector<Case> cases{
        {"cat\tA\tB\ndog\tB\n", "t.index: line 2: expected headword, offset and length"},
        {"cat\tA\tB\ndog\tA-\tB\n", "t.index: line 2: invalid base64 offset or length"},
        {"cat\tA\tB\n\ndog\tZZZ\tB\n", "t.index: line 3"},   // offset past the data
        {"caf\xE9\tA\tB\n", "t.index: line 1: the headword is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        fixtures::writeFile(dir.file("t.index"), c.index);
        fixtures::writeFile(dir.file("t.dict"), "cat\nkočka\n");
        CollectRows rows;
        CHECK_THROWS_WITH(runImport(dir.file("t.index"), Format::Dictd, rows), c.message);
    }
    // With the data file removed, the error says neither .dict.dz nor .dict was found.
    std::filesystem::remove(dir.file("t.dict"));
    CollectRows rows;
    CHECK_THROWS_WITH(runImport(dir.file("t.index"), Format::Dictd, rows), "no .dict.dz or .dict file");
}

TEST(Dictd_dataPathGivenInsteadOfIndex) {
    ScratchDir dir("dictd-name");
    fixtures::writeDictd(dir.file("t"), {{"dog", "dog\npes\n"}}, true);
    CollectRows rows;
    // The .dict.dz path is given, and the import still yields the one row of t.index.
    runImport(dir.file("t.dict.dz"), Format::Dictd, rows);
    CHECK_EQ(rows.rows.size(), 1u);
}

// A .dict.dz without the dictzip table that inflates to 300 MiB: read as a
// stream, keeping only the entries' texts; an entry that claims more than
// the limit is left out with a note, not read.
TEST(Dictd_gzipBombIsReadInPieces) {
    ScratchDir dir("dz-bomb");
    // 300 MiB, what the 300 members of gzipBomb inflate to. zebra and zebra2 point at the same 30
    // bytes 40 from the end, ant at offset 5, and whale claims 200 MiB, over the 1 MiB per-entry
    // limit, so it is skipped. ant's bytes come first in the stream, yet the rows keep index
    // order.
    constexpr std::uint64_t inflated = 300ull << 20;
    fixtures::writeFile(dir.file("b.dict.dz"), fixtures::gzipBomb(300));
    fixtures::writeFile(dir.file("b.index"),
                        "zebra\t" + fixtures::dictdNumber(inflated - 40) + "\t" + fixtures::dictdNumber(30) + "\n" +
                            "ant\t" + fixtures::dictdNumber(5) + "\t" + fixtures::dictdNumber(10) + "\n" +
                            "whale\t" + fixtures::dictdNumber(0) + "\t" + fixtures::dictdNumber(200u << 20) + "\n" +
                            "zebra2\t" + fixtures::dictdNumber(inflated - 40) + "\t" + fixtures::dictdNumber(30) + "\n");
    CollectRows rows;
    ImportReport report;
    // Growth is in KiB, so the bound is 64 MiB against 300 MiB of inflated data.
    const std::size_t growth = fixtures::peakGrowthKb([&] { report = runImport(dir.file("b.index"), Format::Dictd, rows); });
    CHECK(growth < 64 * 1024);
    CHECK_EQ(report.entriesRead, 4u);
    CHECK_EQ(rows.rows.size(), 3u);
    CHECK_EQ(rows.rows[0].universal, std::string("zebra"));     // the order of the index
    CHECK_EQ(rows.rows[1].universal, std::string("ant"));
    CHECK_EQ(rows.rows[2].universal, std::string("zebra2"));
    // Every inflated byte is 'a', so zebra2's text is its 30 bytes.
    CHECK_EQ(rows.rows[2].czech, std::string(30, 'a'));
    CHECK_EQ(report.skipped.size(), 1u);
    CHECK(report.skipped[0].reason.find("more than the 1048576 an entry may have") != std::string::npos);

    // Past the end of the stream: an error naming the line.
    fixtures::writeFile(dir.file("b.index"), "far\t" + fixtures::dictdNumber(inflated + 5) + "\tB\n");
    // rows still holds the three earlier rows; only the error is checked.
    CHECK_THROWS_WITH(runImport(dir.file("b.index"), Format::Dictd, rows), "b.index: line 1");
}
