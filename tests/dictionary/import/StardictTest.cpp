// StarDict dictionaries: the .ifo, plain and gzipped .idx, plain and
// dictzipped .dict, typed fields, the pronunciation in brackets, and the
// errors for a damaged set.
#include "Check.h"
#include "Fixtures.h"
#include "RowPrinting.h"
#include "dictionary/import/Importer.h"
#include "dictionary/import/StardictReader.h"

using namespace lexara::import;
using fixtures::ScratchDir;

namespace {

// The layout of the Czech dictionary of foreign words: Pango markup, the
// pronunciation as its own line in brackets, one meaning a <b> line.
const std::vector<std::pair<std::string, std::string>> kForeignWords{
    {"a capella", "\n    [<i>a kapela</i>]\n\n<b>vokální skladba bez doprovodu</b>\n"},
    {"fix", "\n    <b>1. skutečná poloha letadla; 2. tužka s lihovou náplní</b>\n"},
    {"okcident", "\n    <b>Západ, západní svět</b>\n    <b>západ</b>\n"},
    {"ab ovo", "\n    <b>od počátku (od vejce)</b>\n"},
    {"prázdné", "\n    <b></b>\n"},
    {"show", "\n    [<i>šou</i>]\n\n<b>představení &amp; podívaná</b>\n"},
};

void checkForeignWords(const std::vector<Row>& rows, const ImportReport& report) {
    CHECK(hasRow(rows, {"a capella", "vokální skladba bez doprovodu", "[a kapela]"}));
    CHECK(hasRow(rows, {"fix", "skutečná poloha letadla", ""}));
    CHECK(hasRow(rows, {"fix", "tužka s lihovou náplní", ""}));
    CHECK(hasRow(rows, {"okcident", "Západ", ""}));
    CHECK(hasRow(rows, {"okcident", "západní svět", ""}));
    CHECK(hasRow(rows, {"okcident", "západ", ""}));
    CHECK(hasRow(rows, {"ab ovo", "od počátku", "od vejce"}));
    CHECK(hasRow(rows, {"show", "představení & podívaná", "[šou]"}));
    CHECK_EQ(rows.size(), 8u);
    CHECK_EQ(report.skipped.size(), 1u);
    CHECK_EQ(report.skipped.at(0).headword, std::string("prázdné"));
}

std::vector<Row> importSet(const std::string& path, ImportReport& report) {
    CollectRows rows;
    report = runImport(path, Format::Stardict, rows);
    return rows.rows;
}

}  // namespace

TEST(Stardict_allFileVariants) {
    struct Case { bool gzipIndex; bool dictzip; const char* openAs; };
    for (const auto& c : std::vector<Case>{{false, false, ".ifo"}, {true, false, ".idx.gz"}, {false, true, ".dict.dz"}, {true, true, ".ifo"}}) {
        ScratchDir dir("sd");
        fixtures::writeStardict(dir.file("cizi"), kForeignWords, "g", c.gzipIndex, c.dictzip);
        ImportReport report;
        const auto rows = importSet(dir.file("cizi") + c.openAs, report);
        checkForeignWords(rows, report);
    }
}

TEST(Stardict_typedFieldsWithoutSameTypeSequence) {
    // Each field led by its type letter: 't' is the phonetic, 'm' plain
    // text, 'h' HTML, 'W' a sound that is passed over.
    ScratchDir dir("sd-types");
    std::string cat = std::string("tkæt") + '\0' + "W" + std::string("\0\0\0\3abc", 7) + "mkočka; kocour" + '\0';
    std::string house = std::string("h<p>dům</p>\n<p>domov</p>") + '\0';
    fixtures::writeStardict(dir.file("en"), {{"cat", cat}, {"house", house}}, "", false, false);
    ImportReport report;
    const auto rows = importSet(dir.file("en.ifo"), report);
    CHECK(hasRow(rows, {"cat", "kočka", "[kæt]"}));
    CHECK(hasRow(rows, {"cat", "kocour", "[kæt]"}));
    CHECK(hasRow(rows, {"house", "dům", ""}));
    CHECK(hasRow(rows, {"house", "domov", ""}));
    CHECK_EQ(rows.size(), 4u);
}

TEST(Stardict_sameTypeSequenceOfTwo) {
    // "tm": the phonetic ends with NUL, the last field runs to the entry's end.
    ScratchDir dir("sd-tm");
    fixtures::writeStardict(dir.file("en"), {{"dog", std::string("dɒɡ") + '\0' + "pes"}}, "tm", false, false);
    ImportReport report;
    const auto rows = importSet(dir.file("en.ifo"), report);
    CHECK_EQ(rows.size(), 1u);
    CHECK(hasRow(rows, {"dog", "pes", "[dɒɡ]"}));
}

TEST(Stardict_entitiesEscapedTwice) {
    // The foreign-words dictionary escapes some entities twice and leaves
    // them in headwords as they are.
    ScratchDir dir("sd-twice");
    fixtures::writeStardict(dir.file("d"), {{"Alláh&#8217;u", "<b>(arabsky &amp;#8222;Bůh&amp;#8220;) &amp;#8211; pozdrav</b>"}},
                            "g", false, false);
    ImportReport report;
    const auto rows = importSet(dir.file("d.ifo"), report);
    CHECK(hasRow(rows, {"Alláh\u2019u", "(arabsky \u201EBůh\u201C) \u2013 pozdrav", ""}));
    CHECK_EQ(rows.size(), 1u);
}

TEST(Stardict_infoErrors) {
    struct Case { std::string ifo; std::string message; };
    const std::vector<Case> cases{
        {"Not a dictionary\nwordcount=1\n", "line 1: not a StarDict .ifo file"},
        {"StarDict's dict ifo file\nversion=2.4.2\n", "gives no wordcount"},
        {"StarDict's dict ifo file\nwordcount=12x\n", "line 2: wordcount is not a number"},
        {"StarDict's dict ifo file\nwordcount=1\nidxoffsetbits=48\n", "line 3: idxoffsetbits must be 32 or 64"},
    };
    for (const auto& c : cases)
        CHECK_THROWS_WITH(parseStardictInfo(c.ifo, "x.ifo"), c.message);
    const auto info = parseStardictInfo("StarDict's dict ifo file\r\nwordcount=7\r\nidxoffsetbits=64\r\nsametypesequence=tm\r\n", "x.ifo");
    CHECK_EQ(info.wordCount, 7u);
    CHECK_EQ(info.offsetBits, 64u);
    CHECK_EQ(info.sameTypeSequence, std::string("tm"));
}

TEST(Stardict_damagedIndex) {
    ScratchDir dir("sd-bad");
    fixtures::writeStardict(dir.file("d"), kForeignWords, "g", false, false);
    std::string idx = fixtures::readFile(dir.file("d.idx"));

    // Cut in the middle of the second record.
    const std::size_t second = idx.find('\0') + 9;
    fixtures::writeFile(dir.file("d.idx"), idx.substr(0, second + 5));
    ImportReport report;
    CHECK_THROWS_WITH(importSet(dir.file("d.ifo"), report),
                      "d.idx: byte offset " + std::to_string(second) + ": the index record is cut short");

    // A record pointing past the end of the data.
    std::string far = idx;
    far[idx.find('\0') + 1] = '\x7f';
    fixtures::writeFile(dir.file("d.idx"), far);
    CHECK_THROWS_WITH(importSet(dir.file("d.ifo"), report), "runs past the end");

    // Fewer records than the .ifo promises.
    fixtures::writeFile(dir.file("d.idx"), idx.substr(0, second));
    CHECK_THROWS_WITH(importSet(dir.file("d.ifo"), report), "holds 1 entries, but the .ifo promises 6");

    std::filesystem::remove(dir.file("d.idx"));
    CHECK_THROWS_WITH(importSet(dir.file("d.ifo"), report), "no .idx or .idx.gz");
}

// An .idx.gz of 300 MiB of crafted records against an .ifo that promises one
// entry: refused at the second record, read in pieces; an .ifo of many
// megabytes is not read whole.
TEST(Stardict_craftedIndexIsReadInPieces) {
    ScratchDir dir("sd-bomb");
    fixtures::writeStardict(dir.file("d"), kForeignWords, "g", false, false);
    fixtures::writeFile(dir.file("d.ifo"), "StarDict's dict ifo file\nwordcount=1\n");
    std::filesystem::remove(dir.file("d.idx"));
    fixtures::writeFile(dir.file("d.idx.gz"), fixtures::gzipBomb(300));
    ImportReport report;
    const std::size_t growth = fixtures::peakGrowthKb(
        [&] { CHECK_THROWS_WITH(importSet(dir.file("d.ifo"), report), "the headword is longer than 65536 bytes"); });
    CHECK(growth < 64 * 1024);

    fixtures::writeFile(dir.file("d.idx.gz"), fixtures::gzip(std::string("a\0\0\0\0\0\0\0\0\0b\0\0\0\0\0\0\0\0\0", 20)));
    CHECK_THROWS_WITH(importSet(dir.file("d.ifo"), report), "d.idx.gz: byte offset 10: holds more entries than the 1");

    fixtures::writeFile(dir.file("d.ifo"), "StarDict's dict ifo file\nwordcount=1\n" + std::string(2u << 20, '#'));
    CHECK_THROWS_WITH(importSet(dir.file("d.ifo"), report), "not a StarDict .ifo file");
}
