// Plain-text helpers: UTF-8 length and cutting, markup, sense splitting.
#include "Check.h"
#include "dictionary/import/Markup.h"
#include "dictionary/import/SenseSplitter.h"
#include "dictionary/import/Utf8Text.h"

#include <string>
#include <vector>

using namespace lexara::import;

// Each case cuts a copy of the input in place to at most max UTF-16 units, then checks the
// returned flag (true only when text was removed), the text left and the new length. For example,
// "one two three four" with 12: "one two three" would be 13 units, so the cut falls back to "one
// two".
TEST(Text_cutAtWordBoundary) {
    struct Case { std::string in; std::size_t max; std::string out; bool cut; };
    const std::vector<Case> cases{
        {"short text", 255, "short text", false},
        {"exactly ten", 11, "exactly ten", false},
        {"one two three four", 12, "one two", true},          // cut at the blank, not inside "three"
        {"žluťoučký kůň úpěl", 12, "žluťoučký", true},         // counted in characters, not bytes
        {"abcdefghijklmnop", 5, "abcde", true},                 // no blank: cut at a character
        {"aa bbbbbbbbbbbbbbbbbbbb", 20, "aa bbbbbbbbbbbbbbbbb", true},  // blank too early: hard cut
        {"pes, kočka, myš", 11, "pes, kočka", true},           // trailing comma goes with the cut
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        CHECK_EQ(cutAtWordBoundary(text, c.max), c.cut);
        CHECK_EQ(text, c.out);
        // The limit is measured in UTF-16 units, not bytes, so this bound must hold for every case
        // whatever its byte length.
        CHECK(text::utf8::utf16Length(text) <= c.max);
    }
    // The emoji is one code point but two UTF-16 units, so the string counts 4. A limit of 2
    // cannot keep "a" plus half of the pair, so the whole emoji goes and only "a" is left.
    std::string emoji = "a\xF0\x9F\x98\x80" "b";   // a, U+1F600 (two UTF-16 units), b
    CHECK_EQ(text::utf8::utf16Length(emoji), 4u);
    CHECK(cutAtWordBoundary(emoji, 2));
    CHECK_EQ(emoji, std::string("a"));
}

// The first string mixes ASCII with a multi-byte character and must pass. Each rejected case holds
// exactly one kind of malformed sequence.
TEST(Text_utf8Validation) {
    CHECK(text::utf8::isValid("pes \xC5\xBE" "ena"));
    CHECK(!text::utf8::isValid("caf\xE9"));                 // Latin-1, not UTF-8
    CHECK(!text::utf8::isValid("\xC0\xAF"));                // overlong
    CHECK(!text::utf8::isValid("\xED\xA0\x80"));            // surrogate
    CHECK(!text::utf8::isValid("ab\xE2\x82"));              // cut short
}

// As the results show, indexKey lowercases and drops blanks and hyphens, and foldCase lowercases
// accented capitals but keeps blanks. collapseBlanks trims both ends and turns each run of spaces,
// tabs and newlines into one space.
TEST(Text_indexKeyAndFold) {
    CHECK_EQ(indexKey("A ball-park Figure"), std::string("aballparkfigure"));
    CHECK_EQ(indexKey("Červený Půlměsíc"), std::string("červenýpůlměsíc"));
    CHECK_EQ(foldCase("ŽLUŤOUČKÝ ÉÈ"), std::string("žluťoučký éè"));
    CHECK_EQ(collapseBlanks("  a \t b\n\nc  "), std::string("a b c"));
}

// Tags are removed, <br> becomes a newline and each paragraph is wrapped in newlines. Named and
// numeric entities are decoded. Angle brackets and ampersands that do not form a complete tag or a
// known entity stay as written.
TEST(Text_markupToText) {
    struct Case { std::string in; std::string out; };
    const std::vector<Case> cases{
        {"<b>dům</b> &amp; domov", "dům & domov"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<p>one</p><p>two</p>", "\none\n\ntwo\n"},
        {"&lt;tag&gt; &quot;x&quot; &#233;&#xE9; a&nbsp;b", "<tag> \"x\" éé a b"},
        {"5 < 6 and >FDA< said", "5 < 6 and >FDA< said"},   // not tags
        {"&unknown; &#; &#xZZ; & alone", "&unknown; &#; &#xZZ; & alone"},
        {"<i class=\"x\">kurzíva</i>", "kurzíva"},
        {"never closed <b", "never closed <b"},
    };
    for (const auto& c : cases)
        CHECK_EQ(markupToText(c.in), c.out);
    // With false as the second argument the result stays on one line: the newline in the input
    // becomes a blank.
    CHECK_EQ(markupToText("line\none", false), std::string("line one"));
    // Only numeric references are decoded here. "&amp;" survives as written, and the empty
    // reference "&#;" is kept.
    CHECK_EQ(decodeNumericReferences("a&#8211;b &amp; &#x41;&#;"), std::string("a\u2013b &amp; A&#;"));
}

namespace {
// Takes only each translation's text and ignores remarks, so the cases compare where the senses
// were split.
std::vector<std::string> texts(const SplitLine& s) {
    std::vector<std::string> out;
    for (const auto& t : s.translations)
        out.push_back(t.text);
    return out;
}
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : "|") + s;
    return out;
}
}  // namespace

// Commas and semicolons split senses, and "1." or "1.hrubý" numbering is dropped. A number inside
// the text, commas within parentheses or quotes, a comma with no blank after it, and the commas of
// a long explanatory sentence do not split. A repeated translation is kept once.
TEST(Text_splitSenses) {
    struct Case { std::string in; std::string out; };
    const std::vector<Case> cases{
        {"pes", "pes"},
        {"pokles, úpadek", "pokles|úpadek"},
        {"zdrženlivost; upjatost", "zdrženlivost|upjatost"},
        {"1. zařízení na reakce; 2. jaderný reaktor", "zařízení na reakce|jaderný reaktor"},
        {"1.hrubý produkt, 2.vývojové praktiky", "hrubý produkt|vývojové praktiky"},
        {"svátek 1. listopadu", "svátek 1. listopadu"},                 // a date, not a sense number
        {"za 2. světové války", "za 2. světové války"},
        {"představení (výtvarných, zvukových) efektů, podívaná", "představení (výtvarných, zvukových) efektů|podívaná"},
        {"Skupina \"deseti, pěti\", klub", "Skupina \"deseti, pěti\"|klub"},
        {"pes, pes", "pes"},                                              // repeated translation once
        {"1,5 litru", "1,5 litru"},                                       // comma without a blank
        {"představení s velkým množstvím vnějších (výtvarných, zvukových, světelných) efektů, podívaná",
         "představení s velkým množstvím vnějších (výtvarných, zvukových, světelných) efektů|podívaná"},
        // a sentence of explanation keeps its commas
        {"dýchá za pacienta, pokud je jeho frekvence nižší než frekvence nastavená na ventilátoru; přístroj",
         "dýchá za pacienta, pokud je jeho frekvence nižší než frekvence nastavená na ventilátoru|přístroj"},
    };
    for (const auto& c : cases)
        CHECK_EQ(joined(texts(splitSenses(c.in))), c.out);
}

// The leading bracketed label belongs to the whole line, while the trailing remark is copied onto
// every translation, so both "nedostatek času" and "pozdě" carry it.
TEST(Text_splitSensesLabelAndRemarks) {
    auto s = splitSenses(" [eko] nedostatek času, pozdě (Doslova: \"špatně čas\")");
    CHECK_EQ(s.label, std::string("eko"));
    CHECK_EQ(joined(texts(s)), std::string("nedostatek času|pozdě"));
    CHECK_EQ(s.translations.at(0).remark, std::string("Doslova: \"špatně čas\""));
    CHECK_EQ(s.translations.at(1).remark, std::string("Doslova: \"špatně čas\""));

    // Doubled parentheses still make one remark, with both pairs stripped.
    s = splitSenses("klimatizace ((air conditioning))");
    CHECK_EQ(s.translations.at(0).text, std::string("klimatizace"));
    CHECK_EQ(s.translations.at(0).remark, std::string("air conditioning"));

    // Parentheses joined to a word with no blank stay in the word. Only the separate group becomes
    // the remark, and its commas split nothing.
    s = splitSenses("on(a) (užíváno, nevím-li zda muž, či žena)");
    CHECK_EQ(s.translations.at(0).text, std::string("on(a)"));      // "(a)" is part of the word
    CHECK_EQ(s.translations.at(0).remark, std::string("užíváno, nevím-li zda muž, či žena"));

    // With both options off, the whole line stays one translation, parentheses and comma included.
    SplitOptions keep;
    keep.takeRemarks = false;
    keep.splitCommas = false;
    s = splitSenses("ante Christum (natum), x", keep);
    CHECK_EQ(joined(texts(s)), std::string("ante Christum (natum), x"));
}
