// Translation through English: reading FreeDict entries, the junk that may
// not link words, the rule of two English words, the order of the rows of
// one headword, and the tool's output with the hand-written list first.
#include "Check.h"
#include "Fixtures.h"
#include "RowPrinting.h"
#include "dictionary/pivot/FreedictEntry.h"
#include "dictionary/pivot/Pivot.h"
#include "dictionary/pivot/RowOrder.h"
#include "dictionary/pivot/TermFilter.h"

#include <cstdlib>

using namespace lexara;
using namespace lexara::pivot;
using fixtures::ScratchDir;

TEST(Pivot_readsDingEntry) {
    const auto e = parseFreedictBody(
        "Wettbewerb /vɛtbəvɛʁp/ <masc, n, sg>\n"
        " [econ.] competition <n>, contest <n> [sport]\n"
        "      \"im Wettbewerb stehen\"  - be in competition\n"
        "   Synonyms: {Konkurrenz}\n"
        " see: {Wettbewerbe}\n"
        "         Note: zwischen jdm.\n");
    CHECK_EQ(e.head.text, std::string("Wettbewerb"));
    CHECK(e.head.pos & kNoun);
    CHECK_EQ(e.translations.size(), 2u);
    if (e.translations.size() == 2) {
        CHECK_EQ(e.translations[0].text, std::string("competition"));
        CHECK_EQ(e.translations[0].label, std::string("econ."));
        CHECK(e.translations[0].pos & kNoun);
        CHECK_EQ(e.translations[1].text, std::string("contest"));
    }
    // "Bevölkerung <fem>Bev.": the abbreviation after the tag is not part of the word.
    const auto p = parseFreedictBody("population /pɒpjʊˈleɪʃən/\nBevölkerung <fem>Bev.,  /bɛv/\n");
    CHECK(!p.translations.empty() && p.translations[0].text == "Bevölkerung" && (p.translations[0].pos & kNoun));
    // Numbered senses of the smaller dictionaries.
    const auto c = parseFreedictBody("casa /kaza/\n1. house\n2. home\n");
    CHECK_EQ(c.translations.size(), 2u);
}

TEST(Pivot_junkTermsLeftOut) {
    struct Case {
        const char* text;
        unsigned pos;
        bool usable;
    };
    const Case cases[] = {
        {"Wettbewerb", kNoun, true},
        {"in Kraft treten", kVerb, true},
        {"etwas in die Wege leiten", kVerb, false},    // more than three words
        {"jdn. anrufen", kVerb, false},                 // placeholders
        {"call sb.", kVerb, false},
        {"look after sth", kVerb, false},
        {"z. B.", 0, false},                            // abbreviations
        {"EU", 0, false},
        {"Abk", kAbbreviation, false},
        {"Wettbewerbe", kPlural, false},                // an inflected form
        {"Leute", kPlural | kNoun, true},               // a noun that has only a plural
        {"\xE2\x80\xA6 zufolge", 0, false},             // a fragment
        {"er/sie entscheidet", kVerb, false},
        {"Geht's?", 0, false},
    };
    for (const auto& c : cases) {
        if (isUsableTerm(Term{c.text, c.pos, {}}) != c.usable)
            check::fail(__FILE__, __LINE__, std::string("usable(") + c.text + ") != " + (c.usable ? "true" : "false"));
    }
    CHECK(englishKey(Term{"to Decide", kVerb, {}}) == std::optional<std::string>("decide"));
    CHECK(englishKey(Term{"the house", kNoun, {}}) == std::optional<std::string>("house"));
    CHECK(looksInflected("decided", 0));
    CHECK(!looksInflected("interesting", kAdjective));
}

namespace {

struct World {
    Interner english, czech;
    ForeignEnglish side{english};
    EnglishCzech e2c{english, czech};
};

}  // namespace

TEST(Pivot_twoEnglishWordsLinkAPair) {
    World w;
    w.side.add("Wettbewerb", "competition", kNoun, kDirect, 3);
    w.side.add("Wettbewerb", "contest", kNoun, kDirect, 3);
    w.side.add("Wettbewerb", "race", kNoun, kDirect, 1);
    w.e2c.add("competition", "soutěž", kNoun, 0);
    w.e2c.add("competition", "konkurence", kNoun, 1);
    w.e2c.add("contest", "soutěž", kNoun, 0);
    w.e2c.add("contest", "zápas", kNoun, 1);
    w.e2c.add("race", "závod", kNoun, 0);
    w.e2c.add("race", "rasa", kNoun, 1);
    // A verb reached through a noun does not count.
    w.e2c.add("contest", "konkurence", kVerb, 2);
    const auto rows = pivotRowsFor("Wettbewerb", w.side, w.e2c);
    CHECK_EQ(rows.size(), 1u);
    if (!rows.empty()) {
        CHECK_EQ(rows[0].czech, std::string("soutěž"));
        CHECK_EQ(pivotNote(rows[0]), std::string("angl. competition, contest"));
    }
    CHECK(pivotRowsFor("unknown", w.side, w.e2c).empty());
}

TEST(Pivot_weakerLinksOnlyWithoutAPair) {
    World w;
    // One own English word that both dictionaries give: its first two Czech
    // words, only when allowed and nothing better exists.
    w.side.add("doute", "doubt", kNoun, kDirect, 3);
    w.e2c.add("doubt", "pochybnost", kNoun, 0);
    w.e2c.add("doubt", "nejistota", kNoun, 1);
    w.e2c.add("doubt", "podezření", kNoun, 2);
    w.e2c.add("doubt", "pochybovat", kVerb, 3);
    CHECK(pivotRowsFor("doute", w.side, w.e2c, 2, 10, false).empty());
    const auto rows = pivotRowsFor("doute", w.side, w.e2c, 2, 10, true);
    CHECK_EQ(rows.size(), 2u);
    if (rows.size() == 2) {
        CHECK_EQ(rows[0].czech, std::string("pochybnost"));
        CHECK_EQ(rows[1].czech, std::string("nejistota"));
    }
    // A synonym through German confirms an own link, but never links alone.
    w.side.add("doute", "uncertainty", kNoun, kSynonym);
    w.e2c.add("uncertainty", "podezření", kNoun, 0);
    w.side.add("soupçon", "suspicion", kNoun, kSynonym);
    w.e2c.add("suspicion", "podezření", kNoun, 0);
    const auto confirmed = pivotRowsFor("doute", w.side, w.e2c, 2, 10, true);
    CHECK(confirmed.size() == 1 && confirmed[0].czech == "podezření");
    CHECK(pivotRowsFor("soupçon", w.side, w.e2c, 2, 10, true).empty());
}

// Spellings of one English word count once in the order (Verkehr: traffic
// before "intercourse, sexual intercourse"; unklar: "woolly, wooly" last),
// and a Czech word of more senses of the foreign word comes first.
TEST(Pivot_commonSenseFirst) {
    World w;
    w.side.add("Verkehr", "sexual intercourse", kNoun, kDirect, 3);
    w.side.add("Verkehr", "intercourse", kNoun, kDirect, 3);
    w.side.add("Verkehr", "traffic", kNoun, kDirect, 3);
    w.side.add("Verkehr", "transport", kNoun, kDirect, 3);
    w.e2c.add("sexual intercourse", "pohlavní styk", kNoun, 0);
    w.e2c.add("intercourse", "pohlavní styk", kNoun, 0);
    w.e2c.add("traffic", "doprava", kNoun, 1);
    w.e2c.add("transport", "doprava", kNoun, 0);
    auto rows = pivotRowsFor("Verkehr", w.side, w.e2c);
    CHECK(!rows.empty() && rows[0].czech == "doprava");
    // Both rows stay: spellings of one word still make a pair.
    CHECK_EQ(rows.size(), 2u);

    // gehen: "go" in two senses, "extend, stretch" in one.
    w.side.add("gehen", "go", kVerb, kDirect, 3);
    w.side.add("gehen", "leave", kVerb, kDirect, 3);
    w.side.add("gehen", "go", kVerb, kDirect, 1);
    w.side.add("gehen", "extend", kVerb, kDirect, 3);
    w.side.add("gehen", "stretch", kVerb, kDirect, 3);
    w.e2c.add("extend", "roztáhnout", kVerb, 0);
    w.e2c.add("stretch", "roztáhnout", kVerb, 0);
    w.e2c.add("go", "odejít", kVerb, 3);
    w.e2c.add("leave", "odejít", kVerb, 2);
    rows = pivotRowsFor("gehen", w.side, w.e2c);
    CHECK(rows.size() == 2 && rows[0].czech == "odejít");
}

// When the foreign-English dictionary has the word, a pair needs one of its
// English words: "right" -> inmediatamente of the English-Spanish
// dictionary (a "right away" filed under "right") makes no pair alone.
TEST(Pivot_pairNeedsTheForwardDictionary) {
    World w;
    w.side.add("inmediatamente", "immediately", kAdverb, kDirect, 1);
    w.side.add("inmediatamente", "at once", kAdverb, kDirect, 1);
    w.side.add("inmediatamente", "right", 0, kDirect, 2);
    w.side.add("inmediatamente", "fair", 0, kThroughGerman, 0, 7);
    w.e2c.add("immediately", "okamžitě", kAdverb, 0);
    w.e2c.add("at once", "okamžitě", kAdverb, 0);
    w.e2c.add("right", "spravedlivý", kAdjective, 0);
    w.e2c.add("fair", "spravedlivý", kAdjective, 0);
    auto rows = pivotRowsFor("inmediatamente", w.side, w.e2c);
    CHECK(rows.size() == 1 && rows[0].czech == "okamžitě");
    // A word that the foreign-English dictionary lacks keeps the pairs of
    // the English-foreign one.
    w.side.add("otro", "other", kAdjective, kDirect, 2);
    w.side.add("otro", "another", kAdjective, kDirect, 2);
    w.e2c.add("other", "jiný", kAdjective, 0);
    w.e2c.add("another", "jiný", kAdjective, 0);
    rows = pivotRowsFor("otro", w.side, w.e2c);
    CHECK(rows.size() == 1 && rows[0].czech == "jiný");
}

TEST(Pivot_rowsOfAHeadwordBestFirst) {
    using import::Row;
    std::vector<Row> rows{
        {"house", "ubytovat", "v"},
        {"house", "firma", "n"},
        {"house", "dům", "n"},
        {"house", "Dům", "n; hovor"},                // differs only in case: merged
        {"house", "dům", "n; archit"},               // repeated pair: notes joined
        {"house", "obytný dům", "n"},
        {"house", "house", "n"},                    // only the headword again: left out
        {"Xfree86", "Xfree86", "angl. Xfree86"},    // marked as the same word: kept
        {"good", "prospěch", "n"},
        {"good", "dobrý", "adj"},
    };
    const Agreement agreement = [](const Row& r) { return r.czech == "dům" || r.czech == "dobrý" ? 2 : 0; };
    OrderReport report;
    const auto out = cleanAndOrder(rows, agreement, &report);
    const std::vector<Row> expected{
        {"house", "dům", "n; hovor; archit"},
        {"house", "ubytovat", "v"},
        {"house", "firma", "n"},
        {"house", "obytný dům", "n"},
        {"Xfree86", "Xfree86", "angl. Xfree86"},
        {"good", "dobrý", "adj"},
        {"good", "prospěch", "n"},
    };
    CHECK_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size() && i < expected.size(); ++i)
        CHECK_EQ(out[i], expected[i]);
    CHECK_EQ(report.merged, 2u);
    CHECK_EQ(report.sameWord, 1u);
    // Without agreement: single words before phrases, then the source's order.
    const auto plain = cleanAndOrder({{"a", "dlouhý výraz", ""}, {"a", "slovo", ""}, {"a", "jiné", ""}}, nullptr);
    CHECK(plain.size() == 3 && plain[0].czech == "slovo" && plain[1].czech == "jiné" && plain[2].czech == "dlouhý výraz");
}

TEST(Pivot_toolKeepsHandWrittenRowsFirst) {
    ScratchDir dir("pivot-tool");
    const std::string dictd = dir.file("dictd");
    std::filesystem::create_directories(dictd);
    auto write = [&](const std::string& pair, const std::vector<std::pair<std::string, std::string>>& entries) {
        fixtures::writeDictd(dictd + "/freedict-" + pair, entries, false);
    };
    write("deu-eng", {{"wettbewerb", "Wettbewerb <masc, n, sg>\ncompetition <n>, contest <n>\n"},
                      {"haus", "Haus <neut, n, sg>\nhouse <n>\n"}});
    write("eng-deu", {{"house", "house <n>\nHaus <neut>\n"}});
    for (const char* pair : {"fra-eng", "eng-fra", "ita-eng", "eng-ita", "spa-eng", "eng-spa", "ita-deu", "spa-deu"})
        write(pair, {{"x", "x\ny\n"}});
    write("eng-ces", {{"competition", "competition <n>\nsoutěž\n"},
                      {"competition", "competition <n>\nkonkurence\n"},
                      {"contest", "contest <n>\nsoutěž\n"},
                      {"house", "house <v>\nubytovat\n"},
                      {"house", "house <n>\ndům\n"}});
    const std::string lists = dir.file("lists");
    std::filesystem::create_directories(lists);
    const std::string handWritten = "# Domov\nHaus\tdům\nBuch\tkniha\tknížka\n";
    fixtures::writeFile(lists + "/DeCz.tsv", handWritten);
    for (const char* code : {"FrCz", "ItCz", "SpCz"})
        fixtures::writeFile(lists + "/" + std::string(code) + ".tsv", "");
    const std::string out = dir.file("out");
    const std::string command = std::string(LEXARA_PIVOT_TOOL) + " --dictd " + dictd + " --wordlists " + lists +
                                " " + out + " 2>/dev/null";
    CHECK_EQ(std::system(command.c_str()), 0);
    const std::string de = fixtures::readFile(out + "/DeCz.tsv");
    CHECK(de.rfind(handWritten, 0) == 0);
    CHECK(de.find("Wettbewerb\tsoutěž\tangl. competition, contest\n") != std::string::npos);
    CHECK(de.find("Wettbewerb\tkonkurence") == std::string::npos);      // one English word only
    // English-Czech: "dům" first, backed by the German list's "Haus".
    const std::string en = fixtures::readFile(out + "/EnCz.tsv");
    const auto dum = en.find("house\tdům"), ubytovat = en.find("house\tubytovat");
    CHECK(dum != std::string::npos && ubytovat != std::string::npos && dum < ubytovat);
}
