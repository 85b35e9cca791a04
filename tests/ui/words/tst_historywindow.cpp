// The history as the user meets it: an entry counted after it has stayed
// current for a moment or at once when chosen, never inside a key stroke;
// the History window (Ctrl+H) newest first with counts, a click showing the
// entry in the main window (its dictionary too), remove one, clear all after
// a question, keep none; the Words menu translated; a damaged user database
// kept aside and told.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "dictionary/session/DictionarySession.h"
#include "dictionary/session/RecordCursor.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/main/MainWindow.h"
#include "ui/words/HistoryModel.h"
#include "ui/words/HistoryRecorder.h"
#include "ui/words/HistoryWindow.h"
#include "ui/words/WordsMenu.h"
#include "userdata/History.h"
#include "userdata/UserDatabase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// The two "second" entries share a foreign word but differ in their Czech word, and only the first
// has a note. This lets the tests show that history reaches one exact entry rather than the first
// match for the word, while "dog" and "doghouse" give the lists several rows to click.
const std::vector<fixture::Entry> kEnglish = {
    {"dog", "pes", {}}, {"doghouse", "psí bouda", {}}, {"second", "druhý", "note"}, {"second", "vteřina", {}}};
// A second dictionary, so that clicking a history row can switch dictionaries. The note "die" on
// Katze shows that the whole entry was opened after the switch.
const std::vector<fixture::Entry> kGerman = {{"Hund", "pes", {}}, {"Katze", "kočka", "die"}};

// Builds an app directory with both language files, an ini that names EnCz as the database and
// both dictionary files, then constructs and loads the main window. Each test makes its own
// Fixture, so no history carries over between tests.
struct Fixture {
    // An empty userFile writes no user database at all. Any other content is written under the
    // user database's file name before the window exists, so that load() meets it.
    explicit Fixture(const QByteArray& userFile = {})
    {
        app.copyLanguageFile(QStringLiteral("English"));
        app.copyLanguageFile(QStringLiteral("Czech"));
        app.state.currentLanguage = QStringLiteral("English");
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=EnCz\r\n");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        fixture::makeDictionary(app.path(QStringLiteral("data/EnCz.mdb")).toStdString(), kEnglish);
        fixture::makeDictionary(app.path(QStringLiteral("data/DeCz.mdb")).toStdString(), kGerman);
        // This must come before the window is built on the next line, or load() would never see
        // the damaged file.
        if (!userFile.isEmpty())
            app.writeFile(QLatin1String(userdata::UserDatabase::kFileName), userFile);
        // The members are initialised in declaration order: app, then translator, then window.
        // Both the translator and the window take app.services and app.state, so app must stay
        // declared first.
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator);
        // The result is kept so that each test checks it with QVERIFY in its own body, where a
        // failure ends that test.
        loaded = window->load();
    }
    ui::words::WordsMenu& words() const { return window->words(); }
    std::vector<userdata::HistoryItem> items() const { return words().history().items(); }
    // Each item becomes foreign/czech/count in the order items() returns, for example
    // "second/druhý/1". A whole history then compares as one QStringList.
    QStringList foreignWords() const
    {
        QStringList words;
        for (const auto& item : items())
            words.append(item.key.foreign + QLatin1Char('/') + item.key.czech + QLatin1Char('/') + QString::number(item.count));
        return words;
    }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<ui::MainWindow> window;
    bool loaded = false;
};

} // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menuAndKey()
    {
        Fixture f;
        QVERIFY(f.loaded);
        auto* menu = f.window->findChild<QMenu*>(QStringLiteral("mWords"));
        QVERIFY(menu);
        // A menu of its own, just before Help.
        const QList<QAction*> bar = f.window->menuBar()->actions();
        // Help's index must be exactly one past the Words menu's index, so no other menu can sit
        // between them.
        QCOMPARE(bar.indexOf(menu->menuAction()) + 1, bar.indexOf(f.window->menuEntry(lang::ids::mHelp)));
        QCOMPARE(menu->menuAction()->text(), QStringLiteral("&Words"));
        auto* history = f.window->findChild<QAction*>(QStringLiteral("mWhistory"));
        QCOMPARE(history->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        // Ctrl+H must belong to the History action alone. On a failure, the clashing action's
        // objectName is printed.
        for (QAction* other : f.window->findChildren<QAction*>()) {
            if (other != history)
                QVERIFY2(!other->shortcuts().contains(history->shortcut()), qPrintable(other->objectName()));
        }
        // Translated with the main window.
        f.window->languageCommand(0); // Czech
        // After the language command, the menu, the action, the window title, the remove button
        // and the model's column header must all show Czech text.
        QCOMPARE(menu->menuAction()->text(), QStringLiteral("S&lovíčka"));
        QCOMPARE(history->text(), QStringLiteral("&Historie..."));
        QCOMPARE(f.words().historyWindow().windowTitle(), QStringLiteral("Historie"));
        QCOMPARE(f.words().historyWindow().removeButton()->text(), QStringLiteral("&Odebrat"));
        QCOMPARE(f.words().historyWindow().model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Slovo"));
    }

    // Typing records nothing; the entry that stays current is counted once
    // the moment has passed, once.
    void countedAfterAMoment()
    {
        Fixture f;
        QVERIFY(f.loaded);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // The typed letters select the first "second" entry (druhý), but typing by itself must
        // count nothing.
        QTest::keyClicks(f.window->txtUniversal(), QStringLiteral("sec"));
        QVERIFY(f.items().empty());
        // At half the dwell time, the entry has not yet stayed current long enough to be counted.
        QTest::qWait(ui::words::HistoryRecorder::kDwellMs / 2);
        QVERIFY(f.items().empty());
        // The entry is counted once, within 3000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(f.foreignWords(), QStringList{QStringLiteral("second/druhý/1")}, 3000);
        // Staying on the same entry for more than another full dwell must not raise its count to
        // 2.
        QTest::qWait(ui::words::HistoryRecorder::kDwellMs + 200);
        QCOMPARE(f.foreignWords(), QStringList{QStringLiteral("second/druhý/1")});
    }

    // A pick in a list or a navigation button counts at once.
    void chosenCountsAtOnce()
    {
        Fixture f;
        QVERIFY(f.loaded);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Row 1 of this list is the doghouse entry, as the next comparison confirms.
        QAbstractItemView* list = f.window->dblCzech();
        const QRect line = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(f.window->txtUni()->toPlainText(), QStringLiteral("doghouse"));
        // A click in the list is a choice, so it is counted within a short timeout rather than
        // after dwelling.
        QTRY_COMPARE_WITH_TIMEOUT(f.foreignWords(), QStringList{QStringLiteral("doghouse/psí bouda/1")}, 500);
        // The Next button moves from doghouse to the first "second" entry, which carries the note.
        // Items are newest first, so that entry is at the front.
        QTest::mouseClick(f.window->cmdNext(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.items().size(), std::size_t(2), 500);
        QCOMPARE(f.items().front().key.foreign, QStringLiteral("second"));
        QCOMPARE(f.items().front().key.note, QStringLiteral("note"));
    }

    // Ctrl+H: newest first, with counts; a click shows the entry, in its
    // own dictionary, the very entry among those with its word.
    void windowShowsAndPicks()
    {
        Fixture f;
        QVERIFY(f.loaded);
        userdata::History& history = f.words().history();
        // The clock returns 1'700'000'000, then 1'700'000'001, and so on, one higher on each call.
        // Every record therefore gets a later time, which fixes the newest-first order.
        qint64 now = 1'700'000'000;
        f.words().database().setClock([&now] { return now++; });
        // Katze is recorded once and second/vteřina twice. The window should show two rows, with
        // second on top and a count of 2.
        QVERIFY(history.record({QStringLiteral("DeCz"), QStringLiteral("Katze"), QStringLiteral("kočka"), QStringLiteral("die")}));
        QVERIFY(history.record({QStringLiteral("EnCz"), QStringLiteral("second"), QStringLiteral("vteřina"), QString()}));
        QVERIFY(history.record({QStringLiteral("EnCz"), QStringLiteral("second"), QStringLiteral("vteřina"), QString()}));
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // The key goes to the text field, so the shortcut must work while the main window has
        // focus.
        QTest::keyClick(f.window->txtUniversal(), Qt::Key_H, Qt::ControlModifier);
        ui::words::HistoryWindow& window = f.words().historyWindow();
        QTRY_VERIFY(window.isVisible());
        const ui::words::HistoryModel& model = window.model();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, ui::words::HistoryModel::Foreign).data().toString(), QStringLiteral("second"));
        QCOMPARE(model.index(0, ui::words::HistoryModel::Count).data().toInt(), 2);
        QCOMPARE(model.index(1, ui::words::HistoryModel::Dictionary).data().toString(), QStringLiteral("DeCz"));

        // The entry with the second Czech word of "second", not the first.
        QTreeView* view = window.view();
        // Row 0 is second/vteřina. Opening it must show vteřina, not druhý, which is the first
        // entry with that word.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model.index(0, 0)).center());
        QCOMPARE(f.window->txtUniversal()->text(), QStringLiteral("second"));
        QCOMPARE(f.window->txtCz()->toPlainText(), QStringLiteral("vteřina"));

        // Another dictionary: switched to.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model.index(1, 0)).center());
        // Both the live session and the saved state must now name DeCz.
        QCOMPARE(f.window->session().code(), QStringLiteral("DeCz"));
        QCOMPARE(f.app.state.currentDictionary, QStringLiteral("DeCz"));
        QCOMPARE(f.window->txtUni()->toPlainText(), QStringLiteral("Katze"));
        QCOMPARE(f.window->txtNote()->toPlainText(), QStringLiteral("die"));
    }

    void removeClearAndKeepNone()
    {
        Fixture f;
        QVERIFY(f.loaded);
        userdata::History& history = f.words().history();
        // Each word is recorded once, so all three rows have a count of 1.
        for (const char* word : {"dog", "doghouse", "second"})
            QVERIFY(history.record({QStringLiteral("EnCz"), QLatin1String(word), QStringLiteral("x"), QString()}));
        ui::words::HistoryWindow& window = f.words().historyWindow();
        window.open();
        // The middle row is selected, then removed. Both the model and the stored history must
        // drop to two items.
        window.view()->setCurrentIndex(window.model().index(1, 0));
        QTest::mouseClick(window.removeButton(), Qt::LeftButton);
        QCOMPARE(window.model().rowCount(), 2);
        QCOMPARE(f.items().size(), std::size_t(2));

        // Clear all asks; No keeps everything.
        f.app.messages.answers = {platform::kAnswerNo};
        // The queued No answer refuses the question, so both items stay.
        QTest::mouseClick(window.clearButton(), Qt::LeftButton);
        QCOMPARE(f.app.messages.shown.back().text, QStringLiteral("Clear the whole history?"));
        QCOMPARE(f.items().size(), std::size_t(2));
        // With Yes queued, the view and the store must both end up empty.
        f.app.messages.answers = {platform::kAnswerYes};
        QTest::mouseClick(window.clearButton(), Qt::LeftButton);
        QCOMPARE(window.model().rowCount(), 0);
        QVERIFY(f.items().empty());

        // Keep none: nothing is counted any more, also after a new start.
        QTest::mouseClick(window.keepNoneBox(), Qt::LeftButton);
        QVERIFY(window.keepNoneBox()->isChecked());
        // chosen() is called once for the current entry and again after the list moves to row 2.
        // The short wait lets queued work run, and still nothing may be counted.
        f.words().recorder().chosen();
        f.window->dblUniversal()->setCurrentIndex(f.window->dblUniversal()->model()->index(2, 0));
        f.words().recorder().chosen();
        QTest::qWait(50);
        QVERIFY(f.items().empty());
        // The setting is read from History itself, not only from the check box.
        QVERIFY(history.keepsNone());
    }

    void damagedDatabaseIsToldAndKeptAside()
    {
        // 300 copies of a plain text line, about 5 KB, that do not form a database.
        const QByteArray garbage = QByteArray("no database here\n").repeated(300);
        Fixture f(garbage);
        QVERIFY(f.loaded);
        // Exactly one message must be shown while loading the damaged file.
        QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
        const QString aside = f.words().database().keptAsidePath();
        QVERIFY(!aside.isEmpty());
        // The message must name the path where the damaged file was kept.
        QCOMPARE(f.app.messages.shown[0].text,
                 QStringLiteral("The file of your history and word lists was damaged. It is kept as %1, and a new one has been begun.")
                     .arg(aside));
        // The kept file must hold the damaged bytes exactly as they were written.
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
        // The newly begun database must accept records.
        QVERIFY(f.words().history().record({QStringLiteral("EnCz"), QStringLiteral("dog"), QStringLiteral("pes"), QString()}));
    }
};

// QTEST_MAIN provides main() and runs every private slot as a test. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(HistoryWindowTest)
#include "tst_historywindow.moc"
