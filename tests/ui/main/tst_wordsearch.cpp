// The main window over real dictionary files: opening at start and by the
// switches, the word search, picks and navigation.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "dictionary/session/DictionarySession.h"
#include "dictionary/forms/FormFinder.h"
#include "dictionary/session/RecordCursor.h"
#include "jet/os/OsFile.h"
#include "ui/editor/EditorHost.h"
#include "ui/editor/EditorWindow.h"
#include "lang/InterfaceLanguages.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionGroup.h"
#include "ui/main/FullTextWindow.h"
#include "ui/main/HintMessage.h"
#include "ui/main/SearchHints.h"
#include "ui/common/WindowScale.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>

#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using fixture::Entry;

// The default English–Czech entries, each as foreign word, Czech word and a third field that only
// "house" fills. Mixed case ("Hotel", "Czech"), a quote and a star stress the search, and four
// foreign words begin with "h" so typing narrows step by step. Sorted without regard to case they
// run a*b, chalk, Czech, dog, hat, Hotel, hour, house, o'clock, which is the order the start test
// expects.
const std::vector<Entry> kEnglish = {{"house", "dům", "haus"}, {"hour", "hodina", {}},   {"Hotel", "hotel", {}},
                                     {"dog", "pes", {}},       {"o'clock", "hodin", {}}, {"Czech", "český", {}},
                                     {"a*b", "hvězda", {}},    {"chalk", "křída", {}},   {"hat", "klobouk", {}}};

// Types text key by key, as a keyboard would (letters beyond ASCII too).
void typeInto(QWidget* box, const QString& text)
{
    // Each character becomes a press and a release sent straight to the widget, so the box's own
    // key handling, and any filter the window installs on it, sees what a keyboard would send.
    for (const QChar c : text) {
        // ASCII letters carry their Qt key code, which for A–Z equals the upper-case code point
        // (typing 'h' sends 0x48, Qt::Key_H). Anything else, such as 'ů', '*' or a blank, is sent
        // as Key_unknown, and the character itself travels in the event text that the line edit
        // inserts.
        QKeyEvent press(QEvent::KeyPress, c.isLetter() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        // The release repeats the press's key code, so a non-ASCII character is released as
        // Key_unknown too.
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Many entries, so that the lists scroll; one foreign word too long for its
// list, so that only that list would need a horizontal scroll bar.
std::vector<Entry> manyEntries()
{
    // Eighty short entries, word00 to word79 with slovo00 to slovo79, make both lists taller than
    // their viewports.
    std::vector<Entry> entries;
    // The numbers are padded to two digits, so the alphabetical order matches the numeric one
    // (word09 before word10, not word1 after word09).
    for (int i = 0; i < 80; ++i)
        entries.push_back({QStringLiteral("word%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                           QStringLiteral("slovo%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), {}});
    // "wordy-" followed by sixty w's sorts after word79, because 'y' follows every digit, and
    // becomes the 81st line. Only its foreign side is long; "dlouhé" stays short in the Czech
    // list.
    entries.push_back({"wordy-" + std::string(60, 'w'), "dlouhé", {}});
    // All the entries go to the file together, so the lists hold 81 lines.
    return entries;
}

// The first line a list shows.
int firstShown(QAbstractItemView* list)
{
    // Without this the list may not yet have placed its rows after a refill or a scroll, and
    // indexAt would read the old layout.
    QCoreApplication::processEvents(); // a refilled list lays out its lines when idle
    // The point (3, 3) lies just inside the viewport's top-left corner; the row found there is the
    // first visible line, or -1 when the list is empty.
    return list->indexAt(QPoint(3, 3)).row();
}

// A vertical wheel turn on the list's viewport, where scroll areas take wheel events. 120 units is
// one notch, and the negative sign scrolls down, so two notches send an angle delta of (0, -240).
void turnWheel(QAbstractItemView* list, int notches)
{
    const QPointF at(10, 10);
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
}

// The fixture builds a program folder holding the English interface language, a settings file
// naming the dictionary code and a data folder, then a session and a main window over it. The
// window is built here, but the dictionary is opened only by load(). Tests that pass makeFiles
// false therefore write their own dictionary files after construction and before load().
struct Fixture {
    explicit Fixture(const QString& code = QStringLiteral("EnCz"), bool makeFiles = true)
    {
        QVERIFY(app.copyLanguageFile(QStringLiteral("English")));
        app.state.currentLanguage = QStringLiteral("English");
        // The code goes into the settings unchecked, with CRLF line ends, so tests can name
        // unknown codes, relative paths or nothing at all.
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=" + code.toLatin1() + "\r\n");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        if (makeFiles) {
            // EnCz gets the nine default entries, and FrCz gets two, so a switch visibly changes
            // the lists.
            make("EnCz", kEnglish);
            make("FrCz", {{"maison", "dům", {}}, {"école", "škola", {}}});
        }
        // The session reads from the fake services' data folder. The window takes services, state,
        // translator and session by reference, so all of them must outlive it.
        session = std::make_unique<dictionary::DictionarySession>(app.services.dataFolder);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator, *session);
    }
    void make(const char* code, const std::vector<Entry>& entries) const
    {
        // Every dictionary lives at data/<code>.mdb inside the temporary program folder, so
        // make("DeCz", …) writes data/DeCz.mdb.
        fixture::makeDictionary(app.path(QStringLiteral("data/%1.mdb").arg(QLatin1String(code))).toStdString(), entries);
    }
    // Reads column 0 of every model row, so comparisons see exactly the lines the list offers, in
    // model order.
    QStringList list(QAbstractItemView* view) const
    {
        QStringList out;
        for (int i = 0; i < view->model()->rowCount(); ++i)
            out << view->model()->index(i, 0).data().toString();
        return out;
    }
    // The foreign word of the entry the window currently displays.
    QString shown() const { return window->txtUni()->toPlainText(); }

    // Declared first so it is built first: the translator below reads its services and state
    // during construction.
    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<dictionary::DictionarySession> session;
    // Declared after the session, so it is destroyed before the session it refers to.
    std::unique_ptr<ui::MainWindow> window;
};

} // namespace

// Each private slot is one test. A slot named with a _data suffix adds the rows that QFETCH reads
// in the slot of the same name, and QtTest runs that slot once per row on a fresh Fixture.
class WordSearchTest : public QObject {
    Q_OBJECT
private slots:
    // After a plain start every entry is listed in order, the first one is displayed, and the
    // English entry of the File menu is checked, all without any message box.
    void startListsEveryEntryAlphabetically()
    {
        Fixture f;
        QVERIFY(f.window->load());
        QCOMPARE(f.list(f.window->dblUniversal()),
                 (QStringList{"a*b", "chalk", "Czech", "dog", "hat", "Hotel", "hour", "house", "o'clock"}));
        QCOMPARE(f.shown(), QString("a*b"));
        QCOMPARE(f.window->data1().rowCount(), 9);
        QVERIFY(f.window->menuEntry(lang::ids::mFen)->isChecked());
        QVERIFY(f.app.messages.shown.empty());
    }

    // Each key narrows the list at once. The Czech list stays line for line beside the foreign
    // one: hour/hodina, then house/dům.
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
        // The Czech list follows the foreign list's order, not its own alphabet.
        QCOMPARE(f.list(f.window->dblCzech()), (QStringList{"hodina", "dům"}));
        QCOMPARE(f.shown(), QString("hour"));
        // The cursor holds the entries the list shows, and only those.
        QCOMPARE(f.window->data1().rowCount(), 2);
        QCOMPARE(f.window->data1().text(0, dictionary::Field::Universal), QString("hour"));
        QCOMPARE(f.window->data1().text(1, dictionary::Field::Universal), QString("house"));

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
        // Nine lines again, one for each default entry.
        QCOMPARE(f.list(f.window->dblUniversal()).size(), int(kEnglish.size()));
    }

    // Rows run as (box, typed text, expected foreign list). The quote and the star are matched as
    // plain characters, typing "cesky" without accents finds "český", and blanks around the text
    // are dropped.
    void searchTexts_data()
    {
        QTest::addColumn<bool>("czechBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << false << "o'c" << QStringList{"o'clock"};
        QTest::newRow("star") << false << "a*" << QStringList{"a*b"};
        QTest::newRow("diacritics not typed") << true << "cesky" << QStringList{"Czech"};
        QTest::newRow("blanks only: everything") << false << "   " << QStringList{"a*b", "chalk", "Czech", "dog", "hat", "Hotel", "hour", "house", "o'clock"};
        QTest::newRow("trailing blank left out") << false << "hat " << QStringList{"hat"};
        QTest::newRow("blanks on both sides left out") << false << " house " << QStringList{"house"};
        // Czech words beginning with h are hodina, hotel, hodin and hvězda. Sorted in Czech order
        // they run hodin, hodina, hotel, hvězda, so the foreign list shows o'clock, hour, Hotel,
        // a*b.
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

    // Eight rows: each of the two lists moved in each of four ways.
    void listsMoveAsOne_data()
    {
        QTest::addColumn<int>("side"); // 0 the foreign list, 1 the Czech one
        QTest::addColumn<int>("way");
        // The index into this array is the "way" column read by the switch below.
        const char* ways[] = {"wheel", "scroll bar", "Page Down", "End"};
        for (int side = 0; side < 2; ++side)
            for (int way = 0; way < 4; ++way)
                QTest::addRow("%s, %s", side == 0 ? "foreign" : "Czech", ways[way]) << side << way;
    }
    void listsMoveAsOne()
    {
        QFETCH(int, side);
        QFETCH(int, way);
        // Files are written by the test itself: 81 entries in EnCz, and the default entries in
        // FrCz.
        Fixture f(QStringLiteral("EnCz"), false);
        f.make("EnCz", manyEntries());
        f.make("FrCz", kEnglish);
        QVERIFY(f.window->load());
        // The window must be shown and exposed for the viewports to have real heights and for
        // scrolling to happen.
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QAbstractItemView* lists[2] = {f.window->dblUniversal(), f.window->dblCzech()};
        QAbstractItemView* list = lists[side];
        // One move in the chosen way: two wheel notches, one page step on the scroll bar, three
        // Page Down keys or two End keys.
        const auto act = [&] {
            switch (way) {
            case 0: turnWheel(list, 2); break;
            case 1: list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
            // (a list without a current line takes the first key to make one)
            case 2: for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_PageDown); break;
            case 3: for (int i = 0; i < 2; ++i) QTest::keyClick(list, Qt::Key_End); break;
            }
        };
        act();
        // A first visible row above 0 proves the list really scrolled, so the comparison that
        // follows cannot pass with both lists still at the top.
        QVERIFY(firstShown(list) > 0);
        QCOMPARE(firstShown(lists[1 - side]), firstShown(list));
        // Both show as many lines, with a horizontal scroll bar or without.
        QCOMPARE(lists[0]->viewport()->height(), lists[1]->viewport()->height());

        // After a new search they stand side by side, and move as one again.
        typeInto(f.window->txtUniversal(), "word");
        // All 81 entries begin with "word", so the refilled lists still scroll. Both must start
        // again on the same line.
        QCOMPARE(firstShown(lists[1]), firstShown(lists[0]));
        act();
        QVERIFY(firstShown(list) > 0);
        QCOMPARE(firstShown(lists[1 - side]), firstShown(list));
        f.window->hide();
    }

    // Making a line current in either list makes the same row current and selected in the other,
    // clears the old selection and displays that entry.
    void pickSelectsTheSameEntryInTheOtherList()
    {
        Fixture f;
        QVERIFY(f.window->load());
        QAbstractItemView* uni = f.window->dblUniversal();
        QAbstractItemView* cz = f.window->dblCzech();
        // Row 3 is "dog", so both lists and the display must move to it.
        cz->setCurrentIndex(cz->model()->index(3, 0));
        QCOMPARE(uni->currentIndex().row(), 3);
        QVERIFY(uni->selectionModel()->isSelected(uni->model()->index(3, 0)));
        QCOMPARE(f.shown(), f.list(uni)[3]);
        // Down moves the foreign list to row 4, and the Czech list follows.
        QTest::keyClick(uni, Qt::Key_Down);
        QCOMPARE(cz->currentIndex().row(), 4);
        QVERIFY(cz->selectionModel()->isSelected(cz->model()->index(4, 0)));
        QVERIFY(!cz->selectionModel()->isSelected(cz->model()->index(3, 0)));
        QCOMPARE(f.shown(), f.list(uni)[4]);
        // A line made current without selecting it (a list taking the focus
        // by Tab) is selected in both.
        cz->selectionModel()->setCurrentIndex(cz->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        uni->selectionModel()->clearSelection();
        // Two current changes in a row with no selection at all, ending on row 1.
        uni->selectionModel()->setCurrentIndex(uni->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        uni->selectionModel()->setCurrentIndex(uni->model()->index(1, 0), QItemSelectionModel::NoUpdate);
        QVERIFY(cz->selectionModel()->isSelected(cz->model()->index(1, 0)));
        QCOMPARE(f.shown(), f.list(uni)[1]);
        QVERIFY(f.app.messages.shown.empty());
    }

    // The display follows the Czech list too, whether a line is set in code or reached with the
    // arrow key.
    void pickFromEitherList()
    {
        Fixture f;
        QVERIFY(f.window->load());
        QAbstractItemView* cz = f.window->dblCzech();
        const QModelIndex third = cz->model()->index(3, 0);
        cz->setCurrentIndex(third);
        QCOMPARE(f.shown(), f.list(f.window->dblUniversal())[3]);
        QTest::keyClick(cz, Qt::Key_Down);
        QCOMPARE(f.shown(), f.list(f.window->dblUniversal())[4]);
        // The Down arrow in a search box goes to the first line of its list.
        QTest::keyClick(f.window->txtUniversal(), Qt::Key_Down);
        QCOMPARE(f.window->dblUniversal()->currentIndex().row(), 0);
    }

    // The buttons step through DeCz in its sorted order: drei, eins, zwei.
    void navigation()
    {
        Fixture f;
        f.make("DeCz", {{"eins", "jedna", {}}, {"zwei", "dva", {}}, {"drei", "tři", {}}});
        QVERIFY(f.window->load());
        // Option index 2 is DeCz (index 0 is EnCz, 1 is FrCz).
        f.window->obLang().select(2);
        QPushButton* prev = f.window->cmdPrevious();
        QPushButton* next = f.window->cmdNext();
        // One press and what must follow it: the entry displayed, and whether Previous and Next
        // are enabled.
        struct Step {
            QPushButton* button;
            const char* shown;
            bool prevEnabled, nextEnabled;
        };
        // A move never passes either end. After First, prev is already disabled. Next reaches zwei
        // with Next still enabled; only a further Next, which stays on zwei, disables it. Previous
        // mirrors this back down to drei. Last goes straight to zwei with Next disabled.
        const Step steps[] = {{f.window->cmdFirst(), "drei", false, true}, {next, "eins", true, true},
                              {next, "zwei", true, true},                  {next, "zwei", true, false},
                              {prev, "eins", true, true},                  {prev, "drei", true, true},
                              {prev, "drei", false, true},                 {f.window->cmdLast(), "zwei", true, false}};
        for (const Step& s : steps) {
            s.button->setEnabled(true); // the Database menu runs it even when disabled
            // Next goes through the Database menu's entry, and the other buttons are clicked.
            s.button == next ? f.window->menuEntry(lang::ids::mDnext)->trigger() : s.button->click();
            if (s.button == prev)
                prev->setEnabled(prev->isEnabled());
            QCOMPARE(f.shown(), QString(s.shown));
            QCOMPARE(prev->isEnabled(), s.prevEnabled);
            QCOMPARE(next->isEnabled(), s.nextEnabled);
        }
    }

    // A switch reruns the text in the Czech box on the new dictionary: "dů" finds maison in FrCz,
    // and the headings and the File menu follow the switch.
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

    // Option index 3 is ItCz, and the File menu's mFsp entry asks for SpCz. No file exists for
    // either, so each attempt brings up exactly one message and the program keeps running on EnCz.
    void switchToAMissingFile()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.window->obLang().select(3); // ItCz is missing: one message
        QCOMPARE(int(f.app.messages.shown.size()), 1);
        // The message begins with the file's path in brackets, with backslashes, followed by a
        // carriage return.
        QVERIFY(f.app.messages.shown[0].text.startsWith("[\\data\\ItCz.mdb]\r"));
        QCOMPARE(f.list(f.window->dblUniversal()).size(), int(kEnglish.size())); // still EnCz
        f.window->menuEntry(lang::ids::mFsp)->trigger(); // from the menu: once too
        QCOMPARE(int(f.app.messages.shown.size()), 2);
        QVERIFY(f.app.messages.shown[1].text.startsWith("[\\data\\SpCz.mdb]\r"));
        QCOMPARE(f.app.state.currentDictionary, QString("EnCz")); // the one still open
        QVERIFY(!f.app.end.ended());
    }

    // A switch to a dictionary that cannot be opened leaves everything
    // naming the one still open in both cursors: headings, option button,
    // File check mark, the editor's label, and the settings written at exit.
    void failedSwitchNamesTheOpenDictionary_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("missing, option button") << false << false;
        QTest::newRow("missing, File menu") << false << true;
        QTest::newRow("damaged, option button") << true << false;
        QTest::newRow("damaged, File menu") << true << true;
    }
    // DeCz is either missing or made of 4096 bytes that are no database. It is asked for either by
    // option button 2 or by the German File menu entry, while FrCz is open.
    void failedSwitchNamesTheOpenDictionary()
    {
        QFETCH(bool, damaged);
        QFETCH(bool, fromMenu);
        Fixture f;
        if (damaged)
            f.app.writeFile(QStringLiteral("data/DeCz.mdb"), QByteArray(4096, 'x'));
        QVERIFY(f.window->load());
        f.window->obLang().select(1); // FrCz opens: the headings name it
        QCOMPARE(f.window->lblUniL1()->text(), QString("France:"));
        // Behind the message, too, the window names the dictionary open.
        QString behindTheMessage;
        // The callback runs as the message box is shown and records heading, selected option and
        // the German check mark at that moment. "France:1" with no "G" means the window never
        // showed DeCz as chosen, even for the time of the message.
        f.app.messages.onShow = [&f, &behindTheMessage](const fakes::ShownMessage&) {
            behindTheMessage = f.window->lblUniL1()->text() + QString::number(f.window->obLang().selectedIndex())
                               + (f.window->menuEntry(lang::ids::mFge)->isChecked() ? "G" : "");
        };
        if (fromMenu)
            f.window->menuEntry(lang::ids::mFge)->trigger();
        else
            f.window->obLang().button(2)->click();
        QCOMPARE(int(f.app.messages.shown.size()), 1); // told once
        QVERIFY(f.app.messages.shown[0].text.startsWith("[\\data\\DeCz.mdb]\r"));
        QCOMPARE(behindTheMessage, QString("France:1"));
        f.app.messages.onShow = nullptr;
        // The exact wording and the warning icon are checked only for a missing file.
        if (!damaged) {
            QCOMPARE(f.app.messages.shown[0].text,
                     QString("[\\data\\DeCz.mdb]\rAlas file with database isn't installed?\rPleas you this file install!!!"));
            QCOMPARE(f.app.messages.shown[0].icon, platform::MessageIcon::Warning);
        }
        QCOMPARE(f.app.state.currentDictionary, QString("FrCz"));
        QCOMPARE(f.window->obLang().selectedIndex(), 1);
        // Exactly one of the six option buttons is checked, and only the French entry among the
        // File menu's dictionary entries.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.window->obLang().button(i)->isChecked(), i == 1);
        for (lang::TextId id = lang::ids::mFen; id <= lang::ids::mFun; ++id)
            QCOMPARE(f.window->menuEntry(id)->isChecked(), id == lang::ids::mFfr);
        QCOMPARE(f.window->lblUniL1()->text(), QString("France:"));
        QCOMPARE(f.window->lblUniL2()->text(), QString("France:"));
        QVERIFY(f.window->data1().databaseName().endsWith("data/FrCz.mdb"));
        QCOMPARE(f.list(f.window->dblUniversal()), (QStringList{"école", "maison"}));

        // The editor names the dictionary it writes to.
        bool ran = false;
        // The zero timer fires only once an event loop runs, which here is while the editor
        // command is being carried out. QVERIFY inside the lambda returns only from the lambda, so
        // ran records that the checks were reached, and the check after the trigger needs the
        // timer to have fired by then.
        QTimer::singleShot(0, [&] {
            ui::EditorWindow* e = f.window->editorHost().existing();
            QVERIFY(e);
            ran = true;
            QCOMPARE(e->lblUni()->text(), QString("France:"));
            QVERIFY(e->data1().databaseName().endsWith("data/FrCz.mdb"));
            e->close();
        });
        f.window->menuEntry(lang::ids::mDedit)->trigger();
        QVERIFY(ran);

        // At exit the settings name a file that opens.
        f.window->close();
        QVERIFY(f.app.readFile(QStringLiteral("Quorvi.ini")).contains("Database=FrCz"));

        // Once the file is there, the switch goes through.
        QFile::remove(f.app.path(QStringLiteral("data/DeCz.mdb")));
        f.make("DeCz", {{"eins", "jedna", {}}});
        f.window->obLang().button(2)->click();
        QCOMPARE(f.app.state.currentDictionary, QString("DeCz"));
        QCOMPARE(f.window->lblUniL1()->text(), QString("Germany:"));
        QVERIFY(f.window->menuEntry(lang::ids::mFge)->isChecked());
        QCOMPARE(f.list(f.window->dblUniversal()), QStringList{"eins"});
    }

    // "Database" takes only the six codes: anything else, a path above all,
    // never names a file; the first dictionary stands in, and the user is told.
    void unknownDatabaseSettingFallsBackToTheFirst_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown code, its file there") << "XxCz";
        QTest::newRow("a path to a file outside data") << "../x";
        QTest::newRow("a path above the folder") << "../../x";
        QTest::newRow("letter case") << "encz";
        QTest::newRow("empty") << "";
    }
    void unknownDatabaseSettingFallsBackToTheFirst()
    {
        QFETCH(QString, code);
        Fixture f(code);
        // For "XxCz" and "../x" a real dictionary is written at the path they would name
        // (data/XxCz.mdb, and x.mdb beside the data folder), so the fallback cannot be put down to
        // a missing file.
        if (code == "XxCz" || code == "../x")
            f.make(code.toLatin1().constData(), {{"outside", "venku", {}}});
        // Start still succeeds, with one warning, EnCz opened and, at exit, EnCz written back to
        // the settings.
        QVERIFY(f.window->load());
        QVERIFY(!f.app.end.ended());
        QCOMPARE(int(f.app.messages.shown.size()), 1);
        QCOMPARE(f.app.messages.shown[0].text,
                 QString("The dictionary named in the settings is unknown; the English - Czech dictionary is opened."));
        QCOMPARE(f.app.messages.shown[0].icon, platform::MessageIcon::Warning);
        QCOMPARE(f.app.state.currentDictionary, QString("EnCz"));
        QVERIFY(f.window->data1().databaseName().endsWith("/data/EnCz.mdb"));
        QCOMPARE(f.list(f.window->dblUniversal()).size(), int(kEnglish.size()));
        QVERIFY(f.window->menuEntry(lang::ids::mFen)->isChecked());
        QCOMPARE(f.window->obLang().selectedIndex(), 0);
        f.window->close();
        QVERIFY(f.app.readFile(QStringLiteral("Quorvi.ini")).contains("Database=EnCz"));
    }

    // A dictionary file held locked by another program never freezes the
    // window: it says the dictionary is busy and shows it when it is free.
    void busyDictionaryIsShownWhenFree()
    {
        Fixture f;
        const std::string file = f.app.path(QStringLiteral("data/EnCz.mdb")).toStdString();
        int error = 0;
        // A second handle on EnCz, opened for reading and writing, takes an exclusive lock (0
        // means it succeeded) and holds it across the window's start.
        auto holder = jet::os::File::open(file, jet::os::File::Mode::ReadWrite, error);
        QVERIFY(holder);
        QCOMPARE(holder->lock(jet::os::LockKind::Exclusive), 0);

        QVERIFY(f.window->load()); // at start: not an end, no box
        QVERIFY(!f.app.end.ended());
        QVERIFY(f.app.messages.shown.empty());
        QVERIFY(!f.window->lblBusy()->isHidden());
        QCOMPARE(f.window->lblBusy()->text(),
                 QString("Another program is using the database; waiting for it..."));
        // While locked the lists stay empty and the busy notice shows.
        QCOMPARE(f.list(f.window->dblUniversal()).size(), 0);
        holder->unlock();
        // QTRY_COMPARE keeps processing events while it polls, so the window must retry by itself
        // once the lock is released.
        QTRY_COMPARE(f.list(f.window->dblUniversal()).size(), int(kEnglish.size()));
        QVERIFY(f.window->lblBusy()->isHidden());
        // The session's editor cursor is filled as well, not just the main list.
        QTRY_COMPARE(f.window->session().editorCursor().rowCount(), int(kEnglish.size()));

        // While searching: the file changed meanwhile and is held again.
        QCOMPARE(::utimensat(AT_FDCWD, file.c_str(), nullptr, 0), 0);
        QCOMPARE(holder->lock(jet::os::LockKind::Exclusive), 0);
        // A search typed while the lock is held again must wait with the notice rather than show a
        // message.
        QTest::keyClick(f.window->txtUniversal(), 'h');
        QVERIFY(f.app.messages.shown.empty());
        QVERIFY(!f.window->lblBusy()->isHidden());
        holder->unlock();
        QTRY_COMPARE(f.list(f.window->dblUniversal()), (QStringList{"hat", "Hotel", "hour", "house"}));
        QVERIFY(f.window->lblBusy()->isHidden());
        QVERIFY(f.app.messages.shown.empty());
    }

    // The busy notice fits its place in every interface language, in both
    // windows.
    void busyNoticeFitsInEveryLanguage()
    {
        // English is already copied by the fixture; every other interface language file is copied
        // here.
        Fixture f;
        for (const lang::InterfaceLanguage& l : lang::kInterfaceLanguages)
            QVERIFY(QLatin1String(l.name) == "English" || f.app.copyLanguageFile(QLatin1String(l.name)));
        QVERIFY(f.window->load());
        // The loop switches through the first seven interface languages and reads their names by
        // the same index.
        for (int i = 0; i < 7; ++i) {
            f.window->languageCommand(i);
            // An open editor would keep the previous language. It is closed and pending deferred
            // deletions are run, so window() below hands out an editor built in the new language.
            if (ui::EditorWindow* old = f.window->editorHost().existing()) {
                old->close();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            ui::EditorWindow* editor = f.window->editorHost().window();
            QVERIFY(editor);
            for (QLabel* label : {f.window->lblBusy(), editor->lblBusy()}) {
                QVERIFY(!label->text().isEmpty());
                // The text's width in pixels, in the label's own font, must not exceed the label's
                // width. A failure names the language and both widths, as "name 310>280".
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                QVERIFY2(needed <= label->width(),
                         qPrintable(QLatin1String(lang::kInterfaceLanguages[std::size_t(i)].name) + u' '
                                    + QString::number(needed) + u'>' + QString::number(label->width())));
            }
        }
    }

    // Each of the two codes starts on its own option button and heading, and the English menu
    // entry is checked only for EnCz.
    void startWithEachCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("heading");
        QTest::newRow("EnCz") << "EnCz" << 0 << "English:";
        QTest::newRow("FrCz") << "FrCz" << 1 << "France:";
    }
    void startWithEachCode()
    {
        QFETCH(QString, code);
        QFETCH(int, option);
        QFETCH(QString, heading);
        Fixture f(code);
        QVERIFY(f.window->load());
        QCOMPARE(f.window->obLang().selectedIndex(), option);
        QCOMPARE(f.window->lblUniL1()->text(), heading);
        QCOMPARE(f.window->menuEntry(lang::ids::mFen)->isChecked(), code == "EnCz");
        QVERIFY(f.window->data1().rowCount() > 0);
        QVERIFY(f.app.messages.shown.empty());
    }

    // A file that is no database ends the program at start: load() returns false, the end is
    // recorded and one message names the file.
    void damagedFileAtStartEnds()
    {
        Fixture f(QStringLiteral("EnCz"), false);
        f.app.writeFile(QStringLiteral("data/EnCz.mdb"), "this is no database");
        QVERIFY(!f.window->load());
        QVERIFY(f.app.end.ended());
        QCOMPARE(int(f.app.messages.shown.size()), 1);
        QVERIFY(f.app.messages.shown[0].text.contains("EnCz.mdb"));
    }

    // A dictionary missing at start still ends the program, the settings
    // untouched, so the next start meets the same setting.
    void missingFileAtStartEnds()
    {
        Fixture f(QStringLiteral("DeCz"));
        const QByteArray settings = f.app.readFile(QStringLiteral("Quorvi.ini"));
        QVERIFY(!f.window->load());
        QCOMPARE(f.app.end.statuses, std::vector<int>{platform::kExitMissingFile});
        QCOMPARE(int(f.app.messages.shown.size()), 1);
        QCOMPARE(f.app.messages.shown[0].text,
                 QString("[\\data\\DeCz.mdb]\rAlas file with database isn't installed?\rPleas you this file install!!!"));
        QCOMPARE(f.app.readFile(QStringLiteral("Quorvi.ini")), settings);
    }

    // After the failed switch the search still runs on EnCz: 'h' finds its four entries, and no
    // further message appears.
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

    // The entry shown first keeps the typed accents; without accents the
    // first in the order, as before; blanks around the word are left out.
    void accentsChooseTheEntryShown_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("czechBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownForeign");
        QTest::newRow("cs být") << "EnCz" << true << "být" << "to be";
        QTest::newRow("cs byt") << "EnCz" << true << "byt" << "flat";
        QTest::newRow("cs šít") << "EnCz" << true << "šít" << "to sew";
        QTest::newRow("cs sít") << "EnCz" << true << "sít" << "to sow";
        // Without accents "dum" begins both dům and dumat; dům comes first in the order, so house
        // is displayed.
        QTest::newRow("cs dum finds dům") << "EnCz" << true << "dum" << "house";
        QTest::newRow("cs blanks around být") << "EnCz" << true << "  být " << "to be";
        QTest::newRow("de schön") << "DeCz" << false << "schön" << "schön";
        // Typed without the umlaut, "schon" displays schon; typed with it, the entry with the
        // umlaut is displayed, though schon sorts first.
        QTest::newRow("de schon") << "DeCz" << false << "schon" << "schon";
    }
    void accentsChooseTheEntryShown()
    {
        QFETCH(QString, code);
        QFETCH(bool, czechBox);
        QFETCH(QString, typed);
        QFETCH(QString, shownForeign);
        // Both dictionaries are written for every row, since the code chooses which of them is
        // opened.
        Fixture f(code, false);
        f.make("EnCz", {{"flat", "byt", {}}, {"to be", "být", {}}, {"to sow", "sít", {}}, {"to sew", "šít", {}},
                        {"house", "dům", {}}, {"to ponder", "dumat", {}}});
        f.make("DeCz", {{"schon", "už", {}}, {"schön", "krásný", {}}, {"Schönheit", "krása", {}}});
        QVERIFY(f.window->load());
        typeInto(czechBox ? f.window->txtCzech() : f.window->txtUniversal(), typed);
        QCOMPARE(f.shown(), shownForeign);
    }

    // A search that finds nothing says so below the layout and offers the
    // closest words; Enter or a click takes one and shows its entry.
    void aMissOffersTheClosestWords()
    {
        Fixture f;
        QVERIFY(f.window->load());
        ui::SearchHints& hints = f.window->searchHints();
        QLineEdit* uni = f.window->txtUniversal();
        // "hosue" begins no entry, so the list empties and the message names the typed text.
        typeInto(uni, "hosue");
        QCOMPARE(f.list(f.window->dblUniversal()), QStringList{});
        QCOMPARE(hints.message()->text(), QString("Nothing begins with \"hosue\"."));
        QCOMPARE(hints.offered(), QStringList{}); // not inside the key stroke
        // The offer arrives after the key stroke has been handled, so the check polls for it.
        QTRY_COMPARE(hints.offered(), (QStringList{"house", "hour"}));
        QVERIFY(hints.message()->text().endsWith("Did you mean:"));
        // The offered words can be reached with Tab.
        QVERIFY(hints.wordButtons()[0]->focusPolicy() & Qt::TabFocus);
        // Return in the box takes the first offered word into the box, displays its entry and
        // clears both the message and the offer.
        QTest::keyClick(uni, Qt::Key_Return);
        QCOMPARE(uni->text(), QString("house"));
        QCOMPARE(f.shown(), QString("house"));
        QCOMPARE(hints.message()->text(), QString());
        QCOMPARE(hints.offered(), QStringList{});

        // The Czech box, by a click on the second word.
        typeInto(f.window->txtCzech(), "hodinq");
        // offerNow makes the offer at once instead of waiting for it.
        hints.offerNow();
        // Close to "hodinq" are hodina and hodin, in that order; a click on the second takes
        // "hodin", whose foreign side is o'clock.
        QCOMPARE(hints.offered(), (QStringList{"hodina", "hodin"}));
        QTest::mouseClick(hints.wordButtons()[1], Qt::LeftButton);
        QCOMPARE(f.window->txtCzech()->text(), QString("hodin"));
        QCOMPARE(f.shown(), QString("o'clock"));

        // Nothing close: the message alone; Backspace clears it.
        typeInto(uni, "zzzzzz");
        hints.offerNow();
        QCOMPARE(hints.offered(), QStringList{});
        QVERIFY(!hints.message()->text().isEmpty());
        // As in the narrowing test, Backspace clears the box, and the message goes with it.
        QTest::keyClick(uni, Qt::Key_Backspace);
        QCOMPARE(hints.message()->text(), QString());
    }


    // The hints line at every scale and in every interface language: the
    // message and each offered word readable (whole, or shortened with the
    // whole text as tool tip), nothing drawn over anything else, nothing
    // outside the line.
    void hintLineNeverOverlaps()
    {
        Fixture f(QStringLiteral("EnCz"), false);
        const QString stem = QStringLiteral("beschaftigungslosigkeits");
        std::vector<Entry> entries;
        for (const char* end : {"versicherung", "versicherunga", "versicherungb", "versicherungen", "versicherungs"})
            entries.push_back({(stem + QLatin1String(end)).toStdString(), "nezaměstnanost", {}});
        f.make("EnCz", entries);
        for (const lang::InterfaceLanguage& l : lang::kInterfaceLanguages)
            QVERIFY(QLatin1String(l.name) == "English" || f.app.copyLanguageFile(QLatin1String(l.name)));
        QVERIFY(f.window->load());
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        ui::SearchHints& hints = f.window->searchHints();
        const QString typed = stem + QStringLiteral("versicherungx");
        // Every interface language is combined with every window scale from the smallest to the
        // largest in the scale's steps.
        for (int language = 0; language < 7; ++language) {
            f.window->languageCommand(language);
            for (int percent = ui::WindowScale::kSmallest; percent <= ui::WindowScale::kLargest;
                 percent += ui::WindowScale::kStep) {
                ui::WindowScale::instance().setPercent(percent);
                // The box is cleared first so each pass types the same whole word.
                f.window->txtUniversal()->clear();
                typeInto(f.window->txtUniversal(), typed);
                hints.offerNow();
                QCOMPARE(hints.offered().size(), 5);
                // Layout requests are delivered and events run, so the geometries read below are
                // the final ones.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
                const QString where = QStringLiteral("%1 at %2 %: ")
                                          .arg(QLatin1String(lang::kInterfaceLanguages[std::size_t(language)].name))
                                          .arg(percent);
                // The message together with the five visible word buttons makes six widgets to
                // check.
                std::vector<QWidget*> shown{hints.message()};
                for (QPushButton* b : hints.wordButtons())
                    if (b->isVisible())
                        shown.push_back(b);
                QCOMPARE(shown.size(), std::size_t(6));
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    QVERIFY2(hints.rect().contains(shown[i]->geometry()),
                             qPrintable(where + shown[i]->objectName() + QStringLiteral(" outside the line")));
                    // Every pair is checked once for overlap.
                    for (std::size_t j = i + 1; j < shown.size(); ++j)
                        QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                                 qPrintable(where + shown[i]->objectName() + QStringLiteral(" over ") + shown[j]->objectName()));
                }
                ui::HintMessage* message = hints.message();
                QVERIFY2(message->fontMetrics().horizontalAdvance(message->shownText()) <= message->width(),
                         qPrintable(where + QStringLiteral("message cut: ") + message->shownText()));
                // The shown text keeps at least the stem's first four letters, so even a shortened
                // message still names what was typed.
                QVERIFY(message->shownText().contains(QStringLiteral("%1").arg(stem.left(4))));
                // The text is either shown whole or, when shortened, given whole as the tool tip.
                QVERIFY(message->shownText() == message->text() || message->toolTip() == message->text());
                for (QPushButton* b : hints.wordButtons()) {
                    if (!b->isVisible())
                        continue;
                    // A button narrower than its size hint would cut its text.
                    QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(where + b->objectName() + QStringLiteral(" cut")));
                    // The accessible name holds the whole word, and either the button text or its
                    // tool tip must match it.
                    QVERIFY(b->text() == b->accessibleName() || b->toolTip() == b->accessibleName());
                }
            }
        }
        // The scale is one shared instance, so it is put back to normal for the tests that follow.
        ui::WindowScale::instance().normal();
    }

    // The dictionary form of an inflected word is offered below the layout,
    // with a miss and without one; Enter or a click goes to its entry. The
    // forms come from a table standing in for Hunspell.
    void inflectedFormsOfferTheirDictionaryForm()
    {
        // A fixed table of base forms: three inflected words, each with its dictionary form, and
        // nothing for any other word.
        class TableForms : public dictionary::WordForms {
        public:
            std::vector<std::string> baseForms(std::string_view word) const override
            {
                if (word == "ženy")
                    return {"žena"};
                if (word == "psa")
                    return {"pes"};
                if (word == "houses")
                    return {"house"};
                return {};
            }
        };
        // Czech and English get the table; any other language gets no word forms.
        dictionary::FormFinder finder([](dictionary::Language language) -> std::unique_ptr<dictionary::WordForms> {
            if (language == dictionary::Language::Czech || language == dictionary::Language::English)
                return std::make_unique<TableForms>();
            return nullptr;
        });
        // The finder is only used once its word forms are loaded.
        finder.waitUntilLoaded();
        Fixture f(QStringLiteral("EnCz"), false);
        f.make("EnCz", {{"woman", "žena", {}}, {"dog", "pes", {}}, {"desk", "psací stůl", {}}, {"house", "dům", {}},
                        {"womanly", "ženský", {}}});
        QVERIFY(f.window->load());
        ui::SearchHints& hints = f.window->searchHints();
        // The hints take the finder by pointer, and it is cleared before the test ends.
        hints.setFormFinder(&finder);

        // A miss: "ženy" begins no entry; žena is offered, Enter goes there.
        QLineEdit* cz = f.window->txtCzech();
        // "ženy" begins no entry, so the Czech list empties and žena is offered as its dictionary
        // form.
        typeInto(cz, "ženy");
        QCOMPARE(f.list(f.window->dblCzech()), QStringList{});
        QTRY_COMPARE(hints.offered(), QStringList{"žena"});
        // The button shows the typed word, an arrow and the offered form.
        QCOMPARE(hints.wordButtons()[0]->text(), QString("ženy → žena"));
        QTest::keyClick(cz, Qt::Key_Return);
        QCOMPARE(cz->text(), QString("žena"));
        QCOMPARE(f.shown(), QString("woman"));

        // Found, but not the word: "psa" begins "psací stůl"; pes is offered.
        QTest::keyClick(cz, Qt::Key_Backspace);
        typeInto(cz, "psa");
        // "psa" begins "psací stůl", so desk is displayed and no miss message appears. The form
        // pes is still offered, under the heading "Dictionary form:".
        QCOMPARE(f.shown(), QString("desk"));
        QCOMPARE(hints.message()->text(), QString());
        hints.offerNow();
        QCOMPARE(hints.offered(), QStringList{"pes"});
        QCOMPARE(hints.message()->text(), QString("Dictionary form:"));
        QTest::mouseClick(hints.wordButtons()[0], Qt::LeftButton);
        QCOMPARE(f.shown(), QString("dog"));

        // A word with no other dictionary form: nothing to offer.
        QTest::keyClick(cz, Qt::Key_Backspace);
        // "pes" has no table entry, so nothing is offered.
        typeInto(cz, "pes");
        hints.offerNow();
        QCOMPARE(hints.offered(), QStringList{});

        // The foreign box follows the dictionary's language.
        typeInto(f.window->txtUniversal(), "houses");
        hints.offerNow();
        QCOMPARE(hints.offered(), QStringList{"house"});
        hints.setFormFinder(nullptr);
    }


    // Find in text (Database menu, Ctrl+T): a word inside a translation or a
    // phrase, the entry that is the word first; a pick shows the entry.
    void findInTextPicksAnEntry()
    {
        // Three translations contain the word pes, one of them as the whole translation, and
        // "krásný, hezký" is reached without its accents.
        Fixture f(QStringLiteral("EnCz"), false);
        f.make("EnCz", {{"watchdog", "hlídací pes", {}}, {"beautiful", "krásný, hezký", {}}, {"dog", "pes", {}},
                        {"hound", "lovecký pes", {}}, {"house", "dům", {}}});
        QVERIFY(f.window->load());
        // The main box is narrowed first, to check that a pick empties it and lists all five
        // entries again.
        typeInto(f.window->txtUniversal(), "hou");
        QAction* entry = f.window->menuEntry(lang::ids::mDfullText);
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        entry->trigger();
        ui::FullTextWindow& w = f.window->fullText();
        QVERIFY(w.isVisible());
        QVERIFY(!w.box()->accessibleName().isEmpty());
        typeInto(w.box(), "pes");
        QTest::keyClick(w.box(), Qt::Key_Return);
        QStringList lines;
        for (int i = 0; i < w.results()->count(); ++i)
            lines << w.results()->item(i)->text();
        // Each result line is "foreign — Czech", in the foreign words' order.
        QCOMPARE(lines, (QStringList{"dog — pes", "hound — lovecký pes", "watchdog — hlídací pes"}));
        // Picking the third result displays watchdog.
        w.pick(2);
        QCOMPARE(f.shown(), QString("watchdog"));
        QCOMPARE(f.window->txtUniversal()->text(), QString());
        QCOMPARE(f.list(f.window->dblUniversal()).size(), 5);

        w.box()->clear();
        // Unaccented "krasny" finds the one entry containing "krásný".
        typeInto(w.box(), "krasny");
        QTest::keyClick(w.box(), Qt::Key_Return);
        QCOMPARE(w.results()->count(), 1);
        w.box()->clear();
        typeInto(w.box(), "zebra");
        QTest::keyClick(w.box(), Qt::Key_Return);
        QCOMPARE(w.results()->count(), 0);
        // With no result the status line names the text searched for.
        QCOMPARE(w.status()->text(), QString("No entry contains \"zebra\"."));
        w.close();
    }

    // Find in text from the keyboard alone: Down into the results, Enter
    // shows one (the main lists on its line, not at the top), Esc closes;
    // after a switch the results are those of the new dictionary.
    void findInTextFromTheKeyboard()
    {
        // Eighty-one filler entries plus "zoo dog", which sorts last as row 81 and is the only
        // EnCz entry whose Czech side contains "pes".
        Fixture f(QStringLiteral("EnCz"), false);
        std::vector<Entry> entries = manyEntries();
        entries.push_back({"zoo dog", "zoo pes", {}});
        f.make("EnCz", entries);
        f.make("FrCz", {{"chien", "pes", {}}, {"maison", "dům", {}}});
        QVERIFY(f.window->load());
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->menuEntry(lang::ids::mDfullText)->trigger();
        ui::FullTextWindow& w = f.window->fullText();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        typeInto(w.box(), "pes");
        QTest::keyClick(w.box(), Qt::Key_Return);
        QCOMPARE(w.results()->count(), 1);
        // Down in the search box moves the focus to the results, on their first line.
        QTest::keyClick(w.box(), Qt::Key_Down);
        QVERIFY(w.results()->hasFocus());
        QCOMPARE(w.results()->currentRow(), 0);
        QTest::keyClick(w.results(), Qt::Key_Return);
        QCOMPARE(f.shown(), QString("zoo dog"));
        // The lists: on the entry's line, which is on screen.
        QAbstractItemView* list = f.window->dblUniversal();
        // The entry is the last row, so both lists must have scrolled down to show it.
        const int last = list->model()->rowCount() - 1;
        QCOMPARE(list->currentIndex().row(), last);
        QCOMPARE(f.window->dblCzech()->currentIndex().row(), last);
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
        // The line is inside the viewport and the first visible row is above 0, so the lists moved
        // to the entry instead of leaving it off screen.
        QVERIFY(firstShown(list) > 0);

        // A switch: the same search over the new dictionary.
        QVERIFY(w.isVisible());
        // The window stays open across the switch, and its search reruns on FrCz, where only chien
        // contains pes.
        f.window->menuEntry(lang::ids::mFfr)->trigger();
        QCOMPARE(w.results()->count(), 1);
        QCOMPARE(w.results()->item(0)->text(), QString("chien — pes"));
        QTest::keyClick(w.results(), Qt::Key_Return);
        QCOMPARE(f.shown(), QString("chien"));

        // Escape in the results closes the window.
        QTest::keyClick(w.results(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

};

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot.
// The .moc include is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(WordSearchTest)
#include "tst_wordsearch.moc"
