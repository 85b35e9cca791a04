// The main window over real dictionary files: opening at start and by the
// switches, the word search, picks and navigation.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "dictionary/RecordCursor.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionGroup.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace {

using fixture::Entry;

const std::vector<Entry> kEnglish = {{"house", "dům", "haus"}, {"hour", "hodina", {}},   {"Hotel", "hotel", {}},
                                     {"dog", "pes", {}},       {"o'clock", "hodin", {}}, {"Czech", "český", {}},
                                     {"a*b", "hvězda", {}},    {"chalk", "křída", {}},   {"hat", "klobouk", {}}};

// Types text key by key, as a keyboard would (letters beyond ASCII too).
void typeInto(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.isLetter() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

struct Fixture {
    explicit Fixture(const QString& code = QStringLiteral("EnCz"), bool makeFiles = true)
    {
        QVERIFY(app.copyLanguageFile(QStringLiteral("English")));
        app.state.currentLanguage = QStringLiteral("English");
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=" + code.toLatin1() + "\r\n");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        if (makeFiles) {
            make("EnCz", kEnglish);
            make("FrCz", {{"maison", "dům", {}}, {"école", "škola", {}}});
        }
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator);
    }
    void make(const char* code, const std::vector<Entry>& entries) const
    {
        fixture::makeDictionary(app.path(QStringLiteral("data/%1.mdb").arg(QLatin1String(code))).toStdString(), entries);
    }
    QStringList list(QListView* view) const
    {
        QStringList out;
        for (int i = 0; i < view->model()->rowCount(); ++i)
            out << view->model()->index(i, 0).data().toString();
        return out;
    }
    QString shown() const { return window->txtUni()->toPlainText(); }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<ui::MainWindow> window;
};

} // namespace

class WordSearchTest : public QObject {
    Q_OBJECT
private slots:
    void startListsEveryEntryAlphabetically()
    {
        Fixture f;
        QVERIFY(f.window->load());
        QCOMPARE(f.list(f.window->dblUniversal()),
                 (QStringList{"a*b", "chalk", "Czech", "dog", "hat", "Hotel", "hour", "house", "o'clock"}));
        QCOMPARE(f.shown(), QString("a*b"));
        QCOMPARE(f.window->data1().recordSourceText(), QString("Slovicka"));
        QVERIFY(f.window->menuEntry(lang::ids::mFen)->isChecked());
        QVERIFY(f.app.messages.shown.empty());
    }

    void typingNarrowsBothLists()
    {
        Fixture f;
        QVERIFY(f.window->load());
        QLineEdit* uni = f.window->txtUniversal();
        QTest::keyClick(uni, 'h');
        QCOMPARE(f.list(f.window->dblUniversal()), (QStringList{"hat", "Hotel", "hour", "house"}));
        QTest::keyClick(uni, 'o');
        QCOMPARE(f.list(f.window->dblUniversal()), (QStringList{"Hotel", "hour", "house"}));
        QTest::keyClick(uni, 'u');
        QCOMPARE(f.list(f.window->dblUniversal()), (QStringList{"hour", "house"}));
        QCOMPARE(f.list(f.window->dblCzech()), (QStringList{"hodina", "dům"}));
        QCOMPARE(f.shown(), QString("hour"));
        QCOMPARE(f.window->data1().recordSourceText(), QString("SELECT * FROM Slovicka WHERE Universal Like 'hou*'"));

        // The other box: the first is emptied, the Czech field is searched.
        typeInto(f.window->txtCzech(), "pes");
        QCOMPARE(uni->text(), QString());
        QCOMPARE(f.list(f.window->dblUniversal()), QStringList{"dog"});
        QCOMPARE(f.window->txtCz()->toPlainText(), QString("pes"));

        // Backspace empties both boxes: every entry again.
        typeInto(uni, "ho");
        QTest::keyClick(uni, Qt::Key_Backspace);
        QCOMPARE(uni->text(), QString());
        QCOMPARE(f.window->txtCzech()->text(), QString());
        QCOMPARE(f.list(f.window->dblUniversal()).size(), int(kEnglish.size()));
    }

    void searchTexts_data()
    {
        QTest::addColumn<bool>("czechBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << false << "o'c" << QStringList{"o'clock"};
        QTest::newRow("star") << false << "a*" << QStringList{"a*b"};
        QTest::newRow("diacritics not typed") << true << "cesky" << QStringList{"Czech"};
        QTest::newRow("blanks only: everything") << false << "   " << QStringList{"a*b", "chalk", "Czech", "dog", "hat", "Hotel", "hour", "house", "o'clock"};
        QTest::newRow("trailing blank kept") << false << "hat " << QStringList{};
        QTest::newRow("czech order") << true << "h" << QStringList{"o'clock", "hour", "Hotel", "a*b"};
    }
    void searchTexts()
    {
        QFETCH(bool, czechBox);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        Fixture f;
        QVERIFY(f.window->load());
        typeInto(czechBox ? f.window->txtCzech() : f.window->txtUniversal(), typed);
        QCOMPARE(f.list(f.window->dblUniversal()), found);
        QVERIFY(f.app.messages.shown.empty());
    }

    void pickFromEitherList()
    {
        Fixture f;
        QVERIFY(f.window->load());
        QListView* cz = f.window->dblCzech();
        const QModelIndex third = cz->model()->index(3, 0);
        cz->setCurrentIndex(third);
        QCOMPARE(f.shown(), f.list(f.window->dblUniversal())[3]);
        QTest::keyClick(cz, Qt::Key_Down);
        QCOMPARE(f.shown(), f.list(f.window->dblUniversal())[4]);
        // The Down arrow in a search box goes to the first line of its list.
        QTest::keyClick(f.window->txtUniversal(), Qt::Key_Down);
        QCOMPARE(f.window->dblUniversal()->currentIndex().row(), 0);
    }

    void navigation()
    {
        Fixture f;
        f.make("DeCz", {{"eins", "jedna", {}}, {"zwei", "dva", {}}, {"drei", "tři", {}}});
        QVERIFY(f.window->load());
        f.window->obLang().select(2);
        QPushButton* prev = f.window->cmdPrevious();
        QPushButton* next = f.window->cmdNext();
        struct Step {
            QPushButton* button;
            const char* shown;
            bool prevEnabled, nextEnabled;
        };
        const Step steps[] = {{f.window->cmdFirst(), "drei", false, true}, {next, "eins", true, true},
                              {next, "zwei", true, true},                  {next, "zwei", true, false},
                              {prev, "eins", true, true},                  {prev, "drei", true, true},
                              {prev, "drei", false, true},                 {f.window->cmdLast(), "zwei", true, false}};
        for (const Step& s : steps) {
            s.button->setEnabled(true); // the Database menu runs it even when disabled
            s.button == next ? f.window->menuEntry(lang::ids::mDnext)->trigger() : s.button->click();
            if (s.button == prev)
                prev->setEnabled(prev->isEnabled());
            QCOMPARE(f.shown(), QString(s.shown));
            QCOMPARE(prev->isEnabled(), s.prevEnabled);
            QCOMPARE(next->isEnabled(), s.nextEnabled);
        }
    }

    void switchKeepsTheSearch()
    {
        Fixture f;
        QVERIFY(f.window->load());
        typeInto(f.window->txtCzech(), "dů");
        f.window->obLang().select(1);
        QCOMPARE(f.app.state.currentDictionary, QString("FrCz"));
        QCOMPARE(f.list(f.window->dblUniversal()), QStringList{"maison"});
        QCOMPARE(f.window->lblUniL1()->text(), QString("France:"));
        QVERIFY(f.window->menuEntry(lang::ids::mFfr)->isChecked());
    }

    void switchToAMissingFile()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.window->obLang().select(3); // ItCz is missing: one message
        QCOMPARE(int(f.app.messages.shown.size()), 1);
        QVERIFY(f.app.messages.shown[0].text.startsWith("[\\data\\ItCz.mdb]\r"));
        QCOMPARE(f.list(f.window->dblUniversal()).size(), int(kEnglish.size())); // still EnCz
        f.window->menuEntry(lang::ids::mFsp)->trigger(); // from the menu: twice
        QCOMPARE(int(f.app.messages.shown.size()), 3);
        QCOMPARE(f.app.state.currentDictionary, QString("SpCz"));
        QVERIFY(!f.app.end.ended());
    }

    void startWithEachCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("heading");
        QTest::newRow("EnCz") << "EnCz" << 0 << "English:";
        QTest::newRow("FrCz") << "FrCz" << 1 << "France:";
        QTest::newRow("unknown code") << "XxCz" << 0 << "English:";
    }
    void startWithEachCode()
    {
        QFETCH(QString, code);
        QFETCH(int, option);
        QFETCH(QString, heading);
        Fixture f(code);
        if (code == "XxCz")
            f.make("XxCz", {{"x", "y", {}}});
        QVERIFY(f.window->load());
        QCOMPARE(f.window->obLang().selectedIndex(), option);
        QCOMPARE(f.window->lblUniL1()->text(), heading);
        QCOMPARE(f.window->menuEntry(lang::ids::mFen)->isChecked(), code == "EnCz");
        QVERIFY(f.window->data1().rowCount() > 0);
        QVERIFY(f.app.messages.shown.empty());
    }

    void damagedFileAtStartEnds()
    {
        Fixture f(QStringLiteral("EnCz"), false);
        f.app.writeFile(QStringLiteral("data/EnCz.mdb"), "this is no database");
        QVERIFY(!f.window->load());
        QVERIFY(f.app.end.ended());
        QCOMPARE(int(f.app.messages.shown.size()), 1);
        QVERIFY(f.app.messages.shown[0].text.contains("EnCz.mdb"));
    }

    void damagedFileAtSwitchKeepsTheDictionary()
    {
        Fixture f;
        f.app.writeFile(QStringLiteral("data/DeCz.mdb"), QByteArray(4096, 'x'));
        QVERIFY(f.window->load());
        f.window->obLang().select(2);
        QCOMPARE(int(f.app.messages.shown.size()), 1);
        QVERIFY(f.app.messages.shown[0].text.contains("DeCz.mdb"));
        QCOMPARE(f.list(f.window->dblUniversal()).size(), int(kEnglish.size()));
        QTest::keyClick(f.window->txtUniversal(), 'h'); // still searches EnCz
        QCOMPARE(f.list(f.window->dblUniversal()).size(), 4);
        QCOMPARE(int(f.app.messages.shown.size()), 1);
    }
};

QTEST_MAIN(WordSearchTest)
#include "tst_wordsearch.moc"
