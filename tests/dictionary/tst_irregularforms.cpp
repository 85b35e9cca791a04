// The dictionary forms of irregular words from our own tables, the German
// rules of thumb for weak verbs and compounds, and phrases whose first word
// is inflected, as the finder offers them.

#include "dictionary/forms/FormFinder.h"
#include "dictionary/forms/GermanRules.h"
#include "dictionary/forms/IrregularForms.h"

#include <QtTest>

#include <set>

using namespace dictionary;

namespace {

// Turns the finder's std::string results into a QStringList, so that QCOMPARE and
// QStringList::contains can check them and print them when a check fails.
QStringList toList(const std::vector<std::string>& v)
{
    QStringList out;
    for (const std::string& s : v)
        out << QString::fromStdString(s);
    return out;
}

// Maps a row's language code to its Language value. std::map::at throws std::out_of_range for any
// code missing from the table, so every data row must use one of the six codes listed here.
Language languageOf(const QString& code)
{
    static const std::map<QString, Language> languages{
        {QStringLiteral("cs"), Language::Czech},   {QStringLiteral("en"), Language::English},
        {QStringLiteral("de"), Language::German},  {QStringLiteral("fr"), Language::French},
        {QStringLiteral("it"), Language::Italian}, {QStringLiteral("es"), Language::Spanish}};
    return languages.at(code);
}

// A finder without Hunspell: only our own tables and rules.
FormFinder& tablesOnly()
{
    // Built once as a function-local static and shared by every row. The factory returns nullptr
    // for each language, so the finder has no word-form source of its own, and only its tables and
    // rules can answer.
    static FormFinder finder([](Language) -> std::unique_ptr<WordForms> { return nullptr; });
    // Runs on every call, so each caller gets the finder only after waitUntilLoaded has returned.
    finder.waitUntilLoaded();
    return finder;
}

} // namespace

class IrregularFormsTest : public QObject {
    Q_OBJECT
private slots:
    void tableGivesTheDictionaryForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("form");
        // Each row is named by its language and word, for example "de ging", and that name must
        // stay unique within this data function. Words and forms are read as UTF-8, so accented
        // letters such as the one in "wäre" arrive intact.
        const auto row = [](const char* lang, const char* word, const char* form) {
            QTest::newRow((QByteArray(lang) + ' ' + word).constData())
                << QString::fromLatin1(lang) << QString::fromUtf8(word) << QString::fromUtf8(form);
        };
        // German: every finite form and the participle of strong and mixed verbs.
        row("de", "ist", "sein");
        row("de", "wäre", "sein");
        row("de", "ging", "gehen");
        row("de", "gingen", "gehen");
        row("de", "gegangen", "gehen");
        row("de", "gäbe", "geben");
        row("de", "gibst", "geben");
        row("de", "hieß", "heißen");
        row("de", "vergaß", "vergessen");
        row("de", "brachte", "bringen");
        row("de", "dächte", "denken");
        row("de", "wusste", "wissen");
        row("de", "kann", "können");
        row("de", "möchte", "mögen");
        row("de", "wird", "werden");
        row("de", "hat", "haben");
        // Separable verbs keep their prefix in the expected form: "ausging" gives "ausgehen", and
        // the participle "angekommen" gives "ankommen".
        row("de", "ausging", "ausgehen");
        row("de", "angekommen", "ankommen");
        // French
        row("fr", "est", "être");
        row("fr", "sont", "être");
        row("fr", "fut", "être");
        row("fr", "ont", "avoir");
        row("fr", "aient", "avoir");
        row("fr", "vont", "aller");
        row("fr", "irons", "aller");
        row("fr", "faisaient", "faire");
        row("fr", "fasse", "faire");
        row("fr", "peuvent", "pouvoir");
        row("fr", "verra", "voir");
        row("fr", "tiennent", "tenir");
        // The tables also hold contracted and plural function words, not only verbs: "du" gives
        // "de", and "yeux" gives "oeil".
        row("fr", "du", "de");
        row("fr", "yeux", "oeil");
        // Italian
        row("it", "sono", "essere");
        row("it", "è", "essere");
        row("it", "ero", "essere");
        row("it", "ha", "avere");
        row("it", "avremo", "avere");
        row("it", "vado", "andare");
        row("it", "andranno", "andare");
        row("it", "fece", "fare");
        row("it", "vorrei", "volere");
        row("it", "della", "di");
        row("it", "gli", "il");
        row("it", "uomini", "uomo");
        // Spanish
        row("es", "es", "ser");
        row("es", "fue", "ser");
        row("es", "hubo", "haber");
        row("es", "hay", "haber");
        row("es", "tuvo", "tener");
        row("es", "tenga", "tener");
        row("es", "dijo", "decir");
        row("es", "quiso", "querer");
        row("es", "oí", "oír");
        row("es", "del", "de");
        row("es", "mejor", "bueno");
        // English
        row("en", "went", "go");
        row("en", "gone", "go");
        row("en", "children", "child");
        row("en", "mice", "mouse");
        row("en", "better", "good");
        row("en", "thought", "think");
        // Czech
        row("cs", "jsem", "být");
        row("cs", "je", "být");
        row("cs", "šel", "jít");
        row("cs", "lidí", "člověk");
        row("cs", "dětí", "dítě");
        row("cs", "očí", "oko");
        row("cs", "řekl", "říci");
        row("cs", "může", "moci");
        row("cs", "svou", "svůj");
        row("cs", "abych", "aby");
        row("cs", "ve", "v");
    }
    void tableGivesTheDictionaryForm()
    {
        QFETCH(QString, language);
        QFETCH(QString, word);
        QFETCH(QString, form);
        const forms::IrregularForms table(languageOf(language));
        const QStringList forms = toList(table.baseForms(word.toStdString()));
        // The check uses contains rather than equality, because a word may have more than one base
        // form. When it fails, the message lists every form that came back, for example "ist gave
        // sein".
        QVERIFY2(forms.contains(form), qPrintable(word + QStringLiteral(" gave ") + forms.join(QLatin1Char(','))));
    }

    // Forms are matched with their accents: "e" (and) is no form of essere,
    // "Ware" (goods) none of sein; an unknown word gives nothing.
    void accentsAndUnknownWords()
    {
        // A plain "e" must not match the accented "è" that the table maps to essere.
        QVERIFY(forms::IrregularForms(Language::Italian).baseForms("e").empty());
        QVERIFY(forms::IrregularForms(Language::German).baseForms("Ware").empty());
        QVERIFY(forms::IrregularForms(Language::German).baseForms("Haus").empty());
        // QCOMPARE demands exactly one form here. The capital letter in "Ging" still finds
        // "gehen", while "Haus", which is not in the table, gives an empty list.
        QCOMPARE(toList(forms::IrregularForms(Language::German).baseForms("Ging")), QStringList{"gehen"});
    }

    // The finder with no Hunspell: tables and rules alone, only forms the
    // dictionary holds.
    void finderOffersTheRulesOfThumb_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("expected");
        // The expected list is compared whole, so both the forms and their order matter:
        // "Wirtschaftskrise" must give "Wirtschaft" and then "Krise".
        const auto row = [](const char* lang, const char* word, QStringList expected) {
            QTest::newRow((QByteArray(lang) + ' ' + word).constData())
                << QString::fromLatin1(lang) << QString::fromUtf8(word) << expected;
        };
        row("de", "ging", {"gehen"});
        // Only "beschweren" is expected, even though the dictionary below also holds "Beschwerer".
        row("de", "beschwert", {"beschweren"});
        row("de", "arbeitete", {"arbeiten"});
        row("de", "aufgemacht", {"aufmachen"});
        row("de", "aufzuhalten", {"aufhalten"});
        row("de", "Bürgermeisterin", {"Bürgermeister"});
        // The dictionary also holds "Wirt", yet the expected split is "Wirtschaft" plus "Krise",
        // with no part starting at "Wirt".
        row("de", "Wirtschaftskrise", {"Wirtschaft", "Krise"});
        // Parts come back in the dictionary's own spelling, so the lower-case entry "alt" is
        // expected rather than "Alt".
        row("de", "Altstadt", {"alt", "Stadt"});
        row("de", "Haus", {});             // an entry of its own is not split
        row("de", "Hausxyz", {});          // no part after it
        // "break" is also in the dictionary, but only the whole phrase "break down" is expected.
        row("en", "broke down", {"break down"});
        row("en", "went", {"go"});
        row("cs", "dětí", {"dítě"});
    }
    void finderOffersTheRulesOfThumb()
    {
        QFETCH(QString, language);
        QFETCH(QString, word);
        QFETCH(QStringList, expected);
        // A small fixed dictionary. The finder may offer only forms that the known predicate
        // accepts, so every expected form above appears in this set.
        static const std::set<std::string> dictionary{
            "gehen", "aufhalten", "beschweren", "Beschwerer", "arbeiten", "aufmachen", "Bürgermeister", "Wirtschaft", "Krise",
            "Wirt", "alt", "Stadt", "Haus", "break down", "break", "go", "dítě"};
        // Copies the string_view into a std::string for the lookup, because this
        // std::set<std::string> has no transparent comparator.
        const auto known = [](std::string_view w) { return dictionary.count(std::string(w)) > 0; };
        QCOMPARE(toList(tablesOnly().forms(languageOf(language), word.toStdString(), known)), expected);
    }

    // A compound's last part may be inflected: Neubauten -> neu + Bau.
    void compoundWithAnInflectedPart()
    {
        // known accepts only "neu" and "Bau". "Bauten" itself is unknown, so the expected split
        // can only come from reducing it through partForms.
        const auto known = [](std::string_view w) { return w == "neu" || w == "Bau"; };
        // Maps the inflected piece "Bauten" to "Bau" and gives nothing for any other piece.
        const auto partForms = [](std::string_view w) {
            return w == "Bauten" ? std::vector<std::string>{"Bau"} : std::vector<std::string>{};
        };
        QCOMPARE(toList(forms::GermanRules::compoundParts("Neubauten", known, partForms)), (QStringList{"neu", "Bau"}));
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application object. The moc include follows it
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(IrregularFormsTest)
#include "tst_irregularforms.moc"
