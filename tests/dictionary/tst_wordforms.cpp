// The dictionary forms of inflected words: Hunspell's dictionaries of the
// six languages, the English rules of thumb, and the finder that keeps the
// forms a dictionary holds.

#include "dictionary/forms/EnglishRules.h"
#include "dictionary/forms/FormFinder.h"
#include "dictionary/forms/HunspellForms.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace dictionary;

namespace {

QStringList toList(const std::vector<std::string>& v)
{
    QStringList out;
    for (const std::string& s : v)
        out << QString::fromStdString(s);
    return out;
}

// Forms from a table, for the finder's tests.
class TableForms : public WordForms {
public:
    explicit TableForms(std::map<std::string, std::vector<std::string>> table) : table_(std::move(table)) {}
    std::vector<std::string> baseForms(std::string_view word) const override
    {
        const auto it = table_.find(std::string(word));
        return it == table_.end() ? std::vector<std::string>{} : it->second;
    }

private:
    std::map<std::string, std::vector<std::string>> table_;
};

// The system's Hunspell dictionary of that name (cs_CZ, en_US ...), read
// once for all the rows that ask for it; nullptr when it is not installed.
const HunspellForms* systemDictionary(const QString& name)
{
    static std::map<QString, std::unique_ptr<HunspellForms>> opened;
    auto it = opened.find(name);
    if (it == opened.end()) {
        const std::string base = "/usr/share/hunspell/" + name.toStdString();
        it = opened.emplace(name, HunspellForms::open(base + ".aff", base + ".dic")).first;
    }
    return it->second.get();
}

} // namespace

class WordFormsTest : public QObject {
    Q_OBJECT
private slots:
    // The system's Hunspell dictionary of each language: a word as people
    // copy it from a text and the dictionary form expected among its stems.
    void hunspellFindsTheDictionaryForm_data()
    {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("form");
        const auto row = [](const char* name, const char* dic, const char* word, const char* form) {
            QTest::newRow(name) << dic << QString::fromUtf8(word) << QString::fromUtf8(form);
        };
        row("cs ženy", "cs_CZ", "ženy", "žena");
        row("cs kočkou", "cs_CZ", "kočkou", "kočka");
        row("cs dělali", "cs_CZ", "dělali", "dělat");
        row("cs knihy", "cs_CZ", "knihy", "kniha");
        row("cs městě", "cs_CZ", "městě", "město");
        row("en houses", "en_US", "houses", "house");
        row("en walked", "en_US", "walked", "walk");
        row("en cities", "en_US", "cities", "city");
        row("de Häuser", "de_DE", "Häuser", "Haus");
        row("de Kinder", "de_DE", "Kinder", "Kind");
        row("de Frauen", "de_DE", "Frauen", "Frau");
        row("fr chevaux", "fr", "chevaux", "cheval");
        row("fr allait", "fr", "allait", "aller");
        row("fr maisons", "fr", "maisons", "maison");
        // "case" is the plural of casa and of caso; Hunspell's Italian gives caso only.
        row("it case", "it_IT", "case", "caso");
        row("it ragazze", "it_IT", "ragazze", "ragazza");
        row("it parlavo", "it_IT", "parlavo", "parlare");
        row("es casas", "es_ES", "casas", "casa");
        row("es hablaba", "es_ES", "hablaba", "hablar");
    }
    void hunspellFindsTheDictionaryForm()
    {
        QFETCH(QString, dictionary);
        QFETCH(QString, word);
        QFETCH(QString, form);
        const HunspellForms* forms = systemDictionary(dictionary);
        if (!forms)
            QSKIP("this Hunspell dictionary is not installed (scripts/install-deps.sh)");
        const QStringList got = toList(forms->baseForms(word.toStdString()));
        QVERIFY2(got.contains(form), qPrintable(word + " gave " + got.join(", ")));
        QVERIFY(!got.contains(word));
    }

    // A word typed without accents gives the forms of the word it stands
    // for with them, first: "zeny" is ženy, of žena.
    void hunspellFormsAreAccentBlind()
    {
        const auto forms = HunspellForms::open("/usr/share/hunspell/cs_CZ.aff", "/usr/share/hunspell/cs_CZ.dic");
        if (!forms)
            QSKIP("Hunspell's Czech dictionary is not installed (scripts/install-deps.sh)");
        const QStringList got = toList(forms->baseForms("zeny"));
        QVERIFY2(!got.isEmpty() && got.first() == QString::fromUtf8("žena"), qPrintable("zeny gave " + got.join(", ")));
        QCOMPARE(toList(forms->baseForms("ženy")).first(), QString::fromUtf8("žena"));
    }

    void missingHunspellFilesGiveNothing()
    {
        QVERIFY(!HunspellForms::open("/nonexistent.aff", "/nonexistent.dic"));
    }

    // English rules of thumb: the form and the base expected among the candidates.
    void englishRulesOfThumb_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("form");
        QTest::newRow("irregular verb") << "went" << "go";
        QTest::newRow("irregular plural") << "children" << "child";
        QTest::newRow("irregular plural mice") << "mice" << "mouse";
        QTest::newRow("-s") << "dogs" << "dog";
        QTest::newRow("-es") << "boxes" << "box";
        QTest::newRow("-ies") << "cities" << "city";
        QTest::newRow("-ed") << "walked" << "walk";
        QTest::newRow("-ed lost e") << "liked" << "like";
        QTest::newRow("-ed doubled") << "stopped" << "stop";
        QTest::newRow("-ied") << "carried" << "carry";
        QTest::newRow("-ing") << "reading" << "read";
        QTest::newRow("-ing lost e") << "making" << "make";
        QTest::newRow("-ing doubled") << "running" << "run";
        QTest::newRow("capital") << "Houses" << "house";
    }
    void englishRulesOfThumb()
    {
        QFETCH(QString, word);
        QFETCH(QString, form);
        const QStringList got = toList(EnglishRules().baseForms(word.toStdString()));
        QVERIFY2(got.contains(form), qPrintable(word + " gave " + got.join(", ")));
    }

    void englishRulesLeaveOtherWordsAlone()
    {
        QCOMPARE(toList(EnglishRules().baseForms("glass")), QStringList{});
        QCOMPARE(toList(EnglishRules().baseForms("a")), QStringList{});
    }

    // The finder keeps the forms the dictionary holds, never the typed word,
    // and falls back on the English rules where Hunspell has none.
    void finderKeepsKnownForms()
    {
        FormFinder finder([](Language language) -> std::unique_ptr<WordForms> {
            if (language == Language::Czech)
                return std::make_unique<TableForms>(std::map<std::string, std::vector<std::string>>{
                    {"ženy", {"žena", "ženy"}}, {"psa", {"pes", "psát"}}});
            return nullptr;
        });
        finder.waitUntilLoaded();
        const auto known = [](std::string_view w) { return w == "žena" || w == "pes" || w == "go" || w == "ženy"; };
        QCOMPARE(toList(finder.forms(Language::Czech, "ženy", known)), QStringList{"žena"});
        QCOMPARE(toList(finder.forms(Language::Czech, "psa", known)), QStringList{"pes"});
        QCOMPARE(toList(finder.forms(Language::Czech, "went", known)), QStringList{});
        QCOMPARE(toList(finder.forms(Language::English, "went", known)), QStringList{"go"});
        QCOMPARE(toList(finder.forms(Language::German, "ženy", known)), QStringList{});
    }

    void finderGivesNothingUntilLoaded()
    {
        std::atomic<bool> release{false};
        FormFinder finder([&](Language) -> std::unique_ptr<WordForms> {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::make_unique<TableForms>(std::map<std::string, std::vector<std::string>>{{"ženy", {"žena"}}});
        });
        const auto known = [](std::string_view) { return true; };
        QCOMPARE(toList(finder.forms(Language::Czech, "ženy", known)), QStringList{});
        QVERIFY(!finder.loaded(Language::Czech));
        release = true;
        finder.waitUntilLoaded();
        QCOMPARE(toList(finder.forms(Language::Czech, "ženy", known)), QStringList{"žena"});
    }

    // The system's dictionaries through the finder: a look-up stays well
    // inside a key stroke's time (figures: lexara-bench).
    void systemDictionariesThroughTheFinder()
    {
        FormFinder finder(FormFinder::systemDictionaries());
        finder.waitUntilLoaded();
        if (!finder.loaded(Language::Czech) || !systemDictionary(QStringLiteral("cs_CZ")))
            QSKIP("Hunspell's Czech dictionary is not installed");
        const auto known = [](std::string_view w) { return w == "žena"; };
        QCOMPARE(toList(finder.forms(Language::Czech, "ženy", known)), QStringList{"žena"});
        // Irregular Czech stems that Hunspell's Czech leaves out: the rules of thumb.
        const auto knownIrregular = [](std::string_view w) { return w == "pes" || w == "dům" || w == "člověk"; };
        QCOMPARE(toList(finder.forms(Language::Czech, "psa", knownIrregular)), QStringList{"pes"});
        QCOMPARE(toList(finder.forms(Language::Czech, "domy", knownIrregular)), QStringList{"dům"});
        QCOMPARE(toList(finder.forms(Language::Czech, "lidé", knownIrregular)), QStringList{"člověk"});
    }
};

QTEST_GUILESS_MAIN(WordFormsTest)
#include "tst_wordforms.moc"
