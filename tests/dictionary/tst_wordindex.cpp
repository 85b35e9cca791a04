// The search keys, the alphabetical orders and the index that answers a
// key stroke from them.

#include "dictionary/search/Collation.h"
#include "dictionary/search/TextFolding.h"
#include "dictionary/search/WordIndex.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace dictionary;

namespace {

// A row's texts are borrowed pointers that reach the builder as views, so whoever fills a Row
// keeps the strings alive while the index is built and read, as every caller here does.
struct Row {
    const char* universal; // nullptr: no value
    // May also be nullptr for no value; makeIndex treats both fields alike.
    const char* czech;
};

// Adds one index row per Row, in the given order, each bookmarked at its own page (1 for the
// first, 2 for the second and so on, offset 0) and never with a third field. The pages let tests
// tell rows of equal text apart.
WordIndex makeIndex(const std::vector<Row>& rows, Language foreign)
{
    WordIndex::Builder b;
    std::uint32_t page = 1;
    for (const Row& r : rows) {
        // Maps nullptr to std::nullopt, which tells the builder a field has no value; building a
        // std::string_view from a null pointer would be undefined.
        auto opt = [](const char* s) { return s ? std::optional<std::string_view>(s) : std::nullopt; };
        b.add(Bookmark{page++, 0}, opt(r.universal), opt(r.czech), std::nullopt);
    }
    // build is called on the moved builder, so b must not be used after this line.
    return std::move(b).build(foreign);
}

// Reads field f of each row in the order the search returned them, so comparing with a QStringList
// checks the ranking as well as the set.
QStringList texts(const WordIndex& index, std::span<const WordIndex::RowNumber> rows, Field f)
{
    QStringList out;
    for (auto row : rows)
        out << QString::fromStdString(std::string(index.text(row, f)));
    return out;
}

// Sorts by the language's sort key. Callers pass the expected list reversed, and a stable sort
// keeps tied words in that reversed order. A test therefore passes only when each neighbouring
// pair has strictly ordered keys.
QStringList sorted(QStringList words, Language language)
{
    std::stable_sort(words.begin(), words.end(), [&](const QString& a, const QString& b) {
        // Keys are rebuilt on every comparison, which costs little for the few words these lists
        // hold.
        return sortKey(a.toStdString(), language) < sortKey(b.toStdString(), language);
    });
    return words;
}

} // namespace

// Each slot with a _data twin runs once per row that QTest::newRow adds and reads that row's
// columns with QFETCH.
class WordIndexTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a text and the key folded() must return: lower case, no diacritics, ß as ss,
    // æ and œ as two letters, ø as o, the typographic apostrophe as the plain one, punctuation
    // kept, and Cyrillic lowered but not spelt in Latin letters.
    void foldingRemovesCaseAndDiacritics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("czech") << "Český" << "cesky";
        QTest::newRow("every czech accent") << "žluťoučký kůň úpěl ďábelské ódy" << "zlutoucky kun upel dabelske ody";
        QTest::newRow("capitals") << "ŽLUŤOUČKÝ" << "zlutoucky";
        QTest::newRow("french") << "École être" << "ecole etre";
        QTest::newRow("german sharp s") << "Straße" << "strasse";
        QTest::newRow("ligatures") << "Æsir œuvre" << "aesir oeuvre";
        QTest::newRow("o with stroke") << "Ørsted" << "orsted";
        // Here the accent is a separate code point after a plain e, not a precomposed letter, and
        // it must vanish as well.
        QTest::newRow("combining accent") << QString::fromUtf8("e\xCC\x81tude") << "etude";
        QTest::newRow("punctuation stays") << "o'clock a* [x] #1 ?" << "o'clock a* [x] #1 ?";
        // The literal is split because c is a hex digit: in a single literal, the escape before
        // clock would swallow the c.
        QTest::newRow("typographic apostrophe") << QString::fromUtf8("o\xE2\x80\x99" "clock") << "o'clock";
        QTest::newRow("cyrillic") << "Москва" << "москва";
    }
    void foldingRemovesCaseAndDiacritics()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        // toStdString gives UTF-8, the encoding folded() reads, and fromStdString reads its result
        // back as UTF-8.
        QCOMPARE(QString::fromStdString(folded(text.toStdString())), key);
    }

    // Rows for appendFolded with a byte limit on what it appends: a limit falling inside a
    // two-byte letter, one past the end, zero, and input that is not valid UTF-8.
    void foldingWithALimitGivesTheKeysStart_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("limit");
        // Stra is four bytes and ß is two, so a limit of 5 lands inside ß. Both stras and strass
        // pass, because each is a start of strasse.
        QTest::newRow("a letter of two bytes across the limit") << QByteArray("Straße") << 5;
        QTest::newRow("cyrillic") << QByteArray("Москва") << 3;
        QTest::newRow("limit past the end") << QByteArray("ab") << 10;
        QTest::newRow("empty") << QByteArray() << 3;
        // Nothing is expected of these bytes except that the limited fold and the whole fold
        // agree.
        QTest::newRow("malformed bytes") << QByteArray("\xff\xfe\xfd") << 1;
        // With a limit of zero, any prefix of the key passes, the empty one included.
        QTest::newRow("zero") << QByteArray("abc") << 0;
    }
    void foldingWithALimitGivesTheKeysStart()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, limit);
        const std::string whole = folded(text.toStdString());
        // Starting from a known byte shows that appendFolded appends. Had it overwritten part,
        // erasing the first byte would drop a folded byte and the comparison below would fail.
        std::string part = "x"; // appends after what is there
        appendFolded(part, text.toStdString(), std::size_t(limit));
        part.erase(0, 1);
        // The limit is a floor, not a ceiling: the output may run past it to finish a letter, but
        // it stops short only when the whole key is shorter.
        QVERIFY(part.size() >= std::min(whole.size(), std::size_t(limit)));
        // What was appended must equal the same number of bytes at the start of the full key, so a
        // limited fold never spells a letter differently.
        QCOMPARE(QByteArray::fromStdString(whole.substr(0, part.size())), QByteArray::fromStdString(part));
    }

    // In the Czech alphabet, á only follows a as a tie. Č, ř, š and ž are letters of their own
    // after c, r, s and z, so cizí comes before č. Ch is a letter after h, so hrad comes before
    // chata.
    void czechOrder()
    {
        const QStringList expected = {"a", "á", "b", "c", "cizí", "č", "čaj", "d", "h", "hrad", "chata", "chrám",
                                      "i", "r", "ř", "s", "š", "z", "ž"};
        QStringList shuffled = expected;
        std::reverse(shuffled.begin(), shuffled.end());
        QCOMPARE(sorted(shuffled, Language::Czech), expected);
    }

    void otherLanguagesOrder_data()
    {
        // The language is stored as an int in the data table and cast back to Language in the
        // test.
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("english: ch is c, h") << int(Language::English) << QStringList{"cat", "chat", "dog", "hat"};
        QTest::newRow("german: umlaut by its letter") << int(Language::German)
                                                      << QStringList{"Apfel", "Äpfel", "Bär", "Mann", "Müll", "Mut"};
        // Coté before côte shows that accents are compared from the first letter on: the first
        // difference is at the o, which is plain in coté. Cotte comes last because letters outrank
        // accents.
        QTest::newRow("french: accents break ties") << int(Language::French)
                                                    << QStringList{"cote", "coté", "côte", "côté", "cotte"};
        QTest::newRow("spanish: ñ after n") << int(Language::Spanish) << QStringList{"nube", "nulo", "ñame", "oso"};
        // A blank ranks before a hyphen, a hyphen before digits, and digits before letters; a
        // shorter word comes before a longer one that starts with it, as ab before abc.
        QTest::newRow("blanks, digits, letters") << int(Language::English)
                                                 << QStringList{"a b", "a-b", "a1", "ab", "abc"};
        // Symbols come first, then digits, then Latin letters, then Greek, Cyrillic and Han
        // characters.
        QTest::newRow("symbols, digits, letters, other scripts")
            << int(Language::English) << QStringList{"#1", "1", "a", "z", "α", "я", "日"};
    }
    void otherLanguagesOrder()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        QStringList shuffled = expected;
        std::reverse(shuffled.begin(), shuffled.end());
        QCOMPARE(sorted(shuffled, Language(language)), expected);
    }

    // French rows, one with no universal text. Searches fold what is typed, so ecole and école
    // find the same two rows, plain before accented, and E finds each universal text starting with
    // e whatever its case or accent.
    void prefixFindsBothWaysInOrder()
    {
        const WordIndex index = makeIndex({{"école", "škola"},
                                           {"ecole", "škola"},
                                           {"Être", "být"},
                                           {"est", "východ"},
                                           {"EAU", "voda"},
                                           {nullptr, "nic"},
                                           {"été", "léto"}},
                                          Language::French);
        // One scratch object serves all the searches in this test.
        SearchScratch scratch;
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Universal, "ecole", scratch), Field::Universal),
                 (QStringList{"ecole", "école"}));
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Universal, "école", scratch), Field::Universal),
                 (QStringList{"ecole", "école"}));
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Universal, "E", scratch), Field::Universal),
                 (QStringList{"EAU", "ecole", "école", "est", "été", "Être"}));
        // An empty prefix finds every row that has a universal text, six of them; allRows counts
        // all seven, the nullptr row included.
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Universal, "", scratch), Field::Universal).size(), 6);
        QCOMPARE(index.allRows().size(), std::size_t(7));
        QVERIFY(index.rowsBeginningWith(Field::Universal, "x", scratch).empty());
        // The Czech field is searched the same way: SKOL folds to skol and matches both škola
        // rows.
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Czech, "SKOL", scratch), Field::Czech),
                 (QStringList{"škola", "škola"}));
    }

    // ß folds to ss, so Straße and strass share the key strass and both fall under STRA, with
    // strass ranked first. Only Straße matches strasse, because strass is one letter short. Straß
    // folds to strass and finds both, and strasses is longer than every key.
    void prefixMeetsLettersOfTwo()
    {
        const WordIndex index =
            makeIndex({{"Straße", "a"}, {"strass", "b"}, {"Strasbourg", "c"}, {"stra", "d"}, {"strom", "e"}},
                      Language::German);
        SearchScratch scratch;
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Universal, "STRA", scratch), Field::Universal),
                 (QStringList{"stra", "Strasbourg", "strass", "Straße"}));
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Universal, "strasse", scratch), Field::Universal),
                 (QStringList{"Straße"}));
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Universal, "straß", scratch), Field::Universal),
                 (QStringList{"strass", "Straße"}));
        QVERIFY(index.rowsBeginningWith(Field::Universal, "strasses", scratch).empty());
    }

    void equalTextsComeInBookmarkOrder()
    {
        // Runs of equal texts, split by a row without a value and by other texts.
        const WordIndex index = makeIndex(
            {{"b", "x"}, {"a", "y"}, {"a", "y"}, {nullptr, "y"}, {"a", "z"}, {"b", "x"}, {"A", "y"}}, Language::English);
        const auto pages = [&](std::span<const WordIndex::RowNumber> rows) {
            QList<std::uint32_t> out;
            for (auto row : rows)
                out << index.bookmark(row).page;
            return out;
        };
        SearchScratch scratch;
        // Pages 1 to 7 hold b/x, a/y, a/y, none/y, a/z, b/x and A/y. allRows follows the universal
        // field: first the row with no value (page 4), then the a rows 2, 3 and 5 in page order
        // with page 7's A after them, then the b rows 1 and 6.
        QCOMPARE(pages(index.allRows()), (QList<std::uint32_t>{4, 2, 3, 5, 7, 1, 6}));
        QCOMPARE(pages(index.rowsBeginningWith(Field::Universal, "a", scratch)), (QList<std::uint32_t>{2, 3, 5, 7}));
        // Y matches the Czech y of pages 2, 3, 4 and 7, in page order; page 4 has no universal
        // text but still has a Czech one.
        QCOMPARE(pages(index.rowsBeginningWith(Field::Czech, "Y", scratch)), (QList<std::uint32_t>{2, 3, 4, 7}));
        // The empty prefix lists the whole Czech field: x (1, 6), then y (2, 3, 4, 7), then z (5).
        QCOMPARE(pages(index.rowsBeginningWith(Field::Czech, "", scratch)), (QList<std::uint32_t>{1, 6, 2, 3, 4, 7, 5}));
    }

    void czechPrefixCOrdersChAfterH()
    {
        const WordIndex index =
            makeIndex({{"x1", "chata"}, {"x2", "cena"}, {"x3", "hrad"}, {"x4", "čaj"}, {"x5", "Chrám"}, {"x6", "cukr"}},
                      Language::English);
        SearchScratch scratch;
        // Typing c finds c, č and ch words alike but not hrad, which sorts between č and ch in
        // Czech. The result keeps the Czech order even though the foreign language is English.
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Czech, "c", scratch), Field::Czech),
                 (QStringList{"cena", "cukr", "čaj", "chata", "Chrám"}));
        QCOMPARE(texts(index, index.rowsBeginningWith(Field::Czech, "ch", scratch), Field::Czech),
                 (QStringList{"chata", "Chrám"}));
    }

    void largeRangeComesInRankOrderToo()
    {
        // Many rows match, so the bitmap path orders them.
        std::vector<std::string> words;
        for (int i = 0; i < 5000; ++i)
            words.push_back((i % 2 ? "ch" : "c") + std::to_string(5000 - i));
        WordIndex::Builder b;
        for (std::size_t i = 0; i < words.size(); ++i)
            b.add(Bookmark{std::uint32_t(i + 1), 0}, std::string_view(words[i]), std::string_view(words[i]), std::nullopt);
        // In Czech, h sorts between the c words and the ch words but must not match c; the count
        // of 5000 checks that it is left out.
        b.add(Bookmark{9999, 0}, std::string_view("h"), std::string_view("h"), std::nullopt);
        const WordIndex index = std::move(b).build(Language::English);
        SearchScratch scratch;
        const auto rows = index.rowsBeginningWith(Field::Czech, "c", scratch);
        QCOMPARE(rows.size(), std::size_t(5000));
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // The strict less-than means no two results tie and none is out of Czech order.
            QVERIFY(sortKey(index.text(rows[i - 1], Field::Czech), Language::Czech) <
                    sortKey(index.text(rows[i], Field::Czech), Language::Czech));
        }
        // The last row must be a ch word, since ch sorts after every c word.
        QCOMPARE(QString::fromStdString(std::string(index.text(rows.back(), Field::Czech))).left(2), "ch");
    }

    void bookmarksAreFound()
    {
        const WordIndex index = makeIndex({{"a", "a"}, {"b", "b"}}, Language::English);
        // With a and b added in their sorted order, page 2 is row 1. value_or(99) turns a miss
        // into a number the comparison rejects.
        QCOMPARE(index.find(Bookmark{2, 0}).value_or(99), 1u);
        QVERIFY(!index.find(Bookmark{3, 0}));
    }
    // Which entry a search shows first: the first that keeps the typed
    // accents when there is one, else the first in the order. A case is a
    // dictionary of words (searched in the foreign field, or the Czech one
    // for Czech), the typed text and the word expected first.
    void accentsTypedChooseTheFirstEntry_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        const auto cs = int(Language::Czech);
        const QStringList byt{"byt", "bytí", "bytost", "být"};
        // Být folds to byt, so all four rows match. Být is the match whose text keeps the typed
        // accent, so it is shown first even though byt sorts before it.
        QTest::newRow("cs být, not byt") << cs << byt << "být" << "být";
        QTest::newRow("cs byt stays first") << cs << byt << "byt" << "byt";
        QTest::newRow("cs capital kept accent") << cs << byt << "BÝT" << "být";
        const QStringList sit{"sít", "síť", "sítko", "šít", "šíp"};
        QTest::newRow("cs šít, not sít") << cs << sit << "šít" << "šít";
        QTest::newRow("cs síť") << cs << sit << "síť" << "síť";
        // With no accents typed, the first row in the order wins: sít, not síť or šít.
        QTest::newRow("cs sit without accents") << cs << sit << "sit" << "sít";
        const QStringList dum{"dub", "dům", "dumat", "důmyslný"};
        // Dum matches dům, dumat and důmyslný. With nothing accented typed, dům comes first only
        // because of the order.
        QTest::newRow("cs dum finds dům") << cs << dum << "dum" << "dům";
        QTest::newRow("cs důmy") << cs << dum << "důmy" << "důmyslný";
        // Češ folds to ces and matches all four words; only čeština keeps both č and š.
        QTest::newRow("cs čeština") << cs << QStringList{"cesta", "čest", "Česko", "čeština"} << "Češ" << "čeština";
        // When no match keeps the typed accents, the first match in the order is shown.
        QTest::newRow("cs no entry keeps the accents") << cs << QStringList{"byt", "bytost"} << "být" << "byt";
        const auto de = int(Language::German);
        const QStringList schon{"schon", "schonen", "schön", "Schönheit"};
        QTest::newRow("de schön") << de << schon << "schön" << "schön";
        QTest::newRow("de Schön capital") << de << schon << "SCHÖN" << "schön";
        QTest::newRow("de schon") << de << schon << "schon" << "schon";
        QTest::newRow("de Schönh") << de << schon << "schönh" << "Schönheit";
        // Müs matches Muse, müssen, Mus and Muster; müssen is the only one with ü.
        QTest::newRow("de müssen") << de << QStringList{"Muse", "müssen", "Mus", "Muster"} << "müs" << "müssen";
        const auto fr = int(Language::French);
        const QStringList pate{"pate", "pâte", "pâté", "patte"};
        QTest::newRow("fr pâté") << fr << pate << "pâté" << "pâté";
        QTest::newRow("fr pâte") << fr << pate << "pâte" << "pâte";
        QTest::newRow("fr pate") << fr << pate << "pate" << "pate";
        QTest::newRow("fr où") << fr << QStringList{"ou", "où", "ouvrir"} << "où" << "où";
        const auto es = int(Language::Spanish);
        const QStringList ano{"ano", "anual", "año", "añoranza"};
        QTest::newRow("es año") << es << ano << "año" << "año";
        QTest::newRow("es ano") << es << ano << "ano" << "ano";
        QTest::newRow("es añor") << es << ano << "añor" << "añoranza";
        const auto it = int(Language::Italian);
        QTest::newRow("it è") << it << QStringList{"e", "è", "ecco"} << "è" << "è";
        QTest::newRow("it perché") << it << QStringList{"perche", "perché", "percorso"} << "perché" << "perché";
    }
    void accentsTypedChooseTheFirstEntry()
    {
        QFETCH(int, language);
        QFETCH(QStringList, words);
        QFETCH(QString, typed);
        QFETCH(QString, first);
        const auto lang = Language(language);
        std::vector<std::string> kept;
        for (const QString& w : words)
            kept.push_back(w.toStdString());
        // Kept is filled completely before any c_str is taken. A growing vector of strings moves
        // them, and a short string's buffer moves with it, so earlier pointers would dangle.
        std::vector<Row> rows;
        for (const std::string& w : kept)
            rows.push_back({w.c_str(), w.c_str()});
        // A Czech case searches the Czech field, built with English as the foreign language; as
        // czechPrefixCOrdersChAfterH shows, that field keeps the Czech order anyway.
        const WordIndex index = makeIndex(rows, lang == Language::Czech ? Language::English : lang);
        const Field f = lang == Language::Czech ? Field::Czech : Field::Universal;
        SearchScratch scratch;
        const std::string prefix = typed.toStdString();
        const auto found = index.rowsBeginningWith(f, prefix, scratch);
        // Found must not be empty, because firstKeepingAccents returns a position in it that is
        // read at once.
        QVERIFY(!found.empty());
        // The result is a position within found, not a row number, so it is used as found[at].
        const std::size_t at = index.firstKeepingAccents(found, f, prefix);
        QCOMPARE(QString::fromStdString(std::string(index.text(found[at], f))), first);
    }

    // The closest words for a search that finds nothing, best first: a
    // dictionary, the mistyped word and the words offered (all of them).
    void closestWordsForATypo_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        const auto en = int(Language::English);
        const QStringList house{"hose", "house", "household", "horse", "mouse", "hut"};
        // Hosue is house with two letters swapped, and house ranks first. Hose, horse and mouse
        // follow, while household and hut are left out.
        QTest::newRow("en hosue: swapped letters") << en << house << "hosue" << QStringList{"house", "hose", "horse", "mouse"};
        // House and house fold to the same key and give one offer, house.
        QTest::newRow("en one capital counted once") << en << QStringList{"House", "house"} << "hosue" << QStringList{"house"};
        const QStringList beautiful{"beautiful", "beautify", "bountiful", "beauty"};
        QTest::newRow("en beautifull") << en << beautiful << "beautifull" << QStringList{"beautiful"};
        QTest::newRow("en recieve") << en << QStringList{"receive", "recipe", "relieve"} << "recieve" << QStringList{"receive", "relieve", "recipe"};
        QTest::newRow("en nothing near") << en << house << "xylophone" << QStringList{};
        // Two typed letters get no offers, although ab and ba are each one letter away from bb.
        QTest::newRow("en too short to guess") << en << QStringList{"ab", "ba"} << "bb" << QStringList{};
        // A four-letter word allows one edit. The swap in wrod counts as one and reaches word,
        // while ward needs two substitutions.
        QTest::newRow("en 4 letters: 1 edit") << en << QStringList{"word", "ward", "wild"} << "wrod" << QStringList{"word"};
        // Words are looked at by length: the shortest and longest lengths
        // within reach, and lengths beyond the longest word, count too.
        QTest::newRow("en longer than every word") << en << QStringList{"cat", "cart", "at"} << "carts" << QStringList{"cart", "cat"};
        // Elephan reaches elephant with one added letter and elephants with two; elf is too far.
        QTest::newRow("en the longest word, 2 more") << en << QStringList{"elephants", "elf", "elephant"} << "elephan"
                                                     << QStringList{"elephant", "elephants"};
        // Kangaroose is one letter from kangaroos and one from kangarooses, but three letters
        // longer than kangaro, which is left out.
        QTest::newRow("en 2 shorter") << en << QStringList{"kangaroos", "kangaro", "kangarooses"} << "kangaroose"
                                      << QStringList{"kangaroos", "kangarooses"};
        const auto cs = int(Language::Czech);
        QTest::newRow("cs knhia") << cs << QStringList{"kniha", "knihovna", "kino"} << "knhia" << QStringList{"kniha"};
        // Accents are ignored: slovnk is slovník missing one letter, and slovo and slon are
        // offered too.
        QTest::newRow("cs slovnk, accents not typed") << cs << QStringList{"slovník", "slovo", "slon"} << "slovnk" << QStringList{"slovník", "slovo", "slon"};
        QTest::newRow("cs pocitca") << cs << QStringList{"počítač", "počet", "pocit"} << "pocitca" << QStringList{"počítač", "pocit"};
        const auto de = int(Language::German);
        // Straße folds to strasse, which has one letter more than Strase.
        QTest::newRow("de Strase") << de << QStringList{"Straße", "Strand", "Stern"} << "Strase" << QStringList{"Straße", "Strand"};
        QTest::newRow("de Hasu") << de << QStringList{"Haus", "Hase", "Hals"} << "Hasu" << QStringList{"Haus", "Hase"};
        const auto fr = int(Language::French);
        QTest::newRow("fr bonjuor") << fr << QStringList{"bonjour", "bonsoir", "journal"} << "bonjuor" << QStringList{"bonjour"};
        QTest::newRow("fr fentre") << fr << QStringList{"fenêtre", "fente", "fenouil"} << "fentre" << QStringList{"fenêtre", "fente"};
        const auto es = int(Language::Spanish);
        QTest::newRow("es graicas") << es << QStringList{"gracias", "grande", "graso"} << "graicas" << QStringList{"gracias"};
        const auto it = int(Language::Italian);
        QTest::newRow("it bouno") << it << QStringList{"buono", "bueno", "suono"} << "bouno" << QStringList{"buono", "bueno", "suono"};
    }
    void closestWordsForATypo()
    {
        QFETCH(int, language);
        QFETCH(QStringList, words);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        const auto lang = Language(language);
        std::vector<std::string> kept;
        for (const QString& w : words)
            kept.push_back(w.toStdString());
        std::vector<Row> rows;
        for (const std::string& w : kept)
            rows.push_back({w.c_str(), w.c_str()});
        const WordIndex index = makeIndex(rows, lang == Language::Czech ? Language::English : lang);
        const Field f = lang == Language::Czech ? Field::Czech : Field::Universal;
        QStringList got;
        // At most 10 offers are returned. No row here expects more than four, so the whole ranked
        // list is compared.
        for (const auto row : index.closest(f, typed.toStdString(), 10))
            got << QString::fromStdString(std::string(index.text(row, f)));
        QCOMPARE(got, offered);
    }
    // Full text: a word inside any field, accent-blind, whole words only,
    // entries whose field is the word first.
    void fullTextFindsAWordInAnyField_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("found"); // foreign words, in order
        // The Czech field of dog is exactly pes, so dog leads. Hound and watchdog have pes only
        // inside a phrase and follow in the order of their foreign words, hound first even though
        // watchdog was added first. Pest does not match pes.
        QTest::newRow("cs inside a phrase, exact first") << "pes" << QStringList{"dog", "hound", "watchdog"};
        // Both entries list krásný among comma-separated items, but in neither is it the whole
        // field, so they come in foreign order.
        QTest::newRow("cs accents not typed") << "krasny" << QStringList{"beautiful", "pretty"};
        QTest::newRow("cs accents typed") << "krásný" << QStringList{"beautiful", "pretty"};
        QTest::newRow("en in the foreign word") << "house" << QStringList{"house", "house arrest"};
        // Archaic is found only in the third field of hound, its note.
        QTest::newRow("note") << "archaic" << QStringList{"hound"};
        // Pe begins pes and pest but is not a whole word in either.
        QTest::newRow("whole words only") << "pe" << QStringList{};
        // Blanks around the typed word are dropped before matching.
        QTest::newRow("blanks around") << "  dog " << QStringList{"dog"};
        QTest::newRow("nothing") << "zebra" << QStringList{};
    }
    void fullTextFindsAWordInAnyField()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, found);
        WordIndex::Builder b;
        const std::vector<std::array<const char*, 3>> rows = {
            {"watchdog", "hlídací pes", nullptr}, {"beautiful", "krásný, hezký", nullptr}, {"dog", "pes", nullptr},
            {"hound", "lovecký pes", "archaic"},  {"pretty", "hezký, krásný", nullptr},    {"house", "dům", nullptr},
            {"house arrest", "domácí vězení", nullptr}, {"pest", "škůdce", nullptr}};
        std::uint32_t page = 1;
        for (const auto& r : rows) {
            auto opt = [](const char* s) { return s ? std::optional<std::string_view>(s) : std::nullopt; };
            // The third element becomes the builder's last argument; only hound has one.
            b.add(Bookmark{page++, 0}, opt(r[0]), opt(r[1]), opt(r[2]));
        }
        const WordIndex index = std::move(b).build(Language::English);
        QStringList got;
        for (const auto row : index.rowsContaining(word.toStdString()))
            got << QString::fromStdString(std::string(index.text(row, Field::Universal)));
        QCOMPARE(got, found);
    }

    // A field holds a word when it is the word or begins with it as its
    // first item; what only begins with its letters does not.
    void hasWordTakesTheFirstItem_data()
    {
        // In the index below, the first item of a field ends at a comma or at a bracketed note; a
        // blank inside an item does not end it.
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("czech");
        QTest::addColumn<bool>("has");
        QTest::newRow("whole field") << "pes" << true << true;
        // Byt is být with its case and accent changed, so folding applies here too.
        QTest::newRow("accents and case") << "Byt" << true << true;
        QTest::newRow("first item before a comma") << "ten" << true << true;
        QTest::newRow("before a note in brackets") << "být" << true << true;
        QTest::newRow("a later item") << "ta" << true << false;
        // Hlídací pes is one item, and its first word alone does not count.
        QTest::newRow("first word of a phrase") << "hlídací" << true << false;
        QTest::newRow("letters only") << "te" << true << false;
        // In the universal field, der is the first item of der, die, das.
        QTest::newRow("foreign first item") << "der" << false << true;
        QTest::newRow("not there") << "kočka" << true << false;
    }
    void hasWordTakesTheFirstItem()
    {
        QFETCH(QString, word);
        QFETCH(bool, czech);
        QFETCH(bool, has);
        const WordIndex index = makeIndex({{"dog", "pes"},
                                           {"watchdog", "hlídací pes"},
                                           {"der, die, das", "ten, ta, to (určitý člen)"},
                                           {"this", "ten hle"},
                                           {"sein", "být (sloveso)"},
                                           {"tent", "stan"}},
                                          Language::German);
        // Every row uses the same index; the czech column chooses which field is searched.
        QCOMPARE(index.hasWord(czech ? Field::Czech : Field::Universal, word.toStdString()), has);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. Because the class is declared in
// this .cpp file, its moc output is included below.
QTEST_GUILESS_MAIN(WordIndexTest)
#include "tst_wordindex.moc"
