// Faults of the source data that the import cleans away: escaped quotes,
// the English-Czech dictionary's "{en ...}" marks, damaged words, sense
// definitions cut at a comma, texts cut without a mark, and spellings of a
// headword that a search could not find.
#include "Check.h"
#include "RowPrinting.h"
#include "dictionary/import/EntryMapper.h"
#include "dictionary/import/Utf8Text.h"

using namespace lexara::import;

namespace {

std::vector<Row> stardictRows(const std::string& headword, const std::string& definition) {
    return mapStardictEntry(headword, definition, "", "t.idx").rows;
}

}  // namespace

TEST(Clean_escapedQuotes) {
    const Entry e = mapDictdEntry("ain\\'t", "ain\\'t\nnení (\\\"hovor\\\")\nm9t (nic)\n", "t.index:line 1");
    CHECK_EQ(e.headword, std::string("ain't"));
    CHECK(hasRow(e.rows, {"ain't", "není", "\"hovor\""}));
    for (const auto& r : e.rows)
        CHECK(r.universal.find('\\') == std::string::npos && r.note.find('\\') == std::string::npos);
    // "m9t" is a damaged word, not a translation.
    CHECK_EQ(e.rows.size(), 1u);
}

TEST(Clean_englishMarksInNotes) {
    struct Case {
        const char* head;
        const char* body;
        Row row;
    };
    const Case cases[] = {
        {"abaci", "abaci <pl>\npočítadla ({en abacus})\n", {"abaci", "počítadla", "pl; angl. abacus"}},
        {"joint", "joint <n>\nmarihuanová cigareta ({en;cz joint})\n", {"joint", "marihuanová cigareta", "n; angl. joint"}},
        // Braces that are the symbol itself stay.
        {"brace", "brace <n>\nsložená závorka ({})\n", {"brace", "složená závorka", "n; {}"}},
    };
    for (const auto& c : cases) {
        const Entry e = mapDictdEntry(c.head, c.body, "t.index:line 1");
        CHECK_EQ(e.rows.size(), 1u);
        if (!e.rows.empty())
            CHECK_EQ(e.rows[0], c.row);
    }
}

TEST(Clean_explanationsKeptWholePerSense) {
    struct Case {
        const char* head;
        const char* definition;
        std::vector<std::string> czech;
    };
    const Case cases[] = {
        // A clause after the comma goes on with the sense.
        {"prosektura", "místnost, kde se provádějí patologicko-anatomické pitvy",
         {"místnost, kde se provádějí patologicko-anatomické pitvy"}},
        // A phrase after the comma too.
        {"gilda", "středověký cech, hlavně kupecký, k ochraně zájmů proti šlechtě",
         {"středověký cech, hlavně kupecký, k ochraně zájmů proti šlechtě"}},
        // Short synonyms are separate translations; senses stay apart.
        {"anály", "letopisy; nadměrně dlouhý popis, vyprávění", {"letopisy", "nadměrně dlouhý popis", "vyprávění"}},
        {"konzum", "1. spotřeba, konzumace; 2. obchod se smíšeným zbožím",
         {"spotřeba", "konzumace", "obchod se smíšeným zbožím"}},
    };
    for (const auto& c : cases) {
        const auto rows = stardictRows(c.head, c.definition);
        CHECK_EQ(rows.size(), c.czech.size());
        for (std::size_t i = 0; i < rows.size() && i < c.czech.size(); ++i)
            CHECK_EQ(rows[i].czech, c.czech[i]);
    }
}

TEST(Clean_longTextCutAtAWordWithAMark) {
    std::string definition;
    for (int i = 0; i < 40; ++i)
        definition += std::string(i % 2 ? "dlouhé " : "vysvětlení ");
    definition += "konec";
    const auto rows = stardictRows("dlouhý", definition);
    CHECK_EQ(rows.size(), 1u);
    if (rows.empty())
        return;
    const std::string& czech = rows[0].czech;
    CHECK(text::utf8::utf16Length(czech) <= 255);
    CHECK(czech.size() >= 3 && czech.compare(czech.size() - 3, 3, "\xE2\x80\xA6") == 0);
    // Cut after a whole word: what is left is a prefix of the text.
    CHECK(definition.rfind(czech.substr(0, czech.size() - 3), 0) == 0);
    CHECK(czech[czech.size() - 4] != ' ');

    // A text that fits is left alone.
    std::string fits = "krátký text";
    CHECK(!cutWithEllipsis(fits));
    CHECK_EQ(fits, std::string("krátký text"));
}

TEST(Clean_eachSpellingSearchable) {
    const auto rows = stardictRows("konzument, konsument", "spotřebitel, odběratel");
    CHECK(hasRow(rows, {"konzument, konsument", "spotřebitel", ""}));
    CHECK(hasRow(rows, {"konzument, konsument", "odběratel", ""}));
    CHECK(hasRow(rows, {"konsument", "spotřebitel", "též konzument"}));
    CHECK(hasRow(rows, {"konsument", "odběratel", "též konzument"}));
    CHECK_EQ(rows.size(), 4u);

    struct Case {
        const char* head;
        std::vector<std::string> spellings;
    };
    const Case cases[] = {
        {"filozofie, filosofie", {"filozofie", "filosofie"}},
        {"Australopiték, Australopithek", {"Australopiték", "Australopithek"}},
        {"apage, Satanas", {"apage, Satanas"}},     // a phrase, not two spellings
        {"žánr, genre", {"žánr, genre"}},
        {"aorta", {"aorta"}},
    };
    for (const auto& c : cases)
        CHECK(variantSpellings(c.head) == c.spellings);
}
