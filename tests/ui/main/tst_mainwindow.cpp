// The main window: layout, menus and check marks, the Language commands,
// shortcut keys wherever the focus is, and closing.

#include "DictionaryFixture.h"
#include "FakeServices.h"
#include "LayoutTable.h"
#include "dictionary/session/DictionarySession.h"
#include "dictionary/session/RecordCursor.h"
#include "ui/about/HelpCommand.h"
#include "lang/InterfaceLanguages.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/main/ClickableImage.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// A language file whose every text names its identifier ("T1039").
QByteArray markedFile()
{
    // Builds one line per text-table entry, the identifier, a space, then either "-" or "T" and
    // the identifier, ended by CR LF. Entry 1039 becomes "1039 T1039\r\n". After a translation,
    // any text that reads "T" and a number came from this file, and its number shows which entry
    // was used.
    QByteArray file;
    for (const lang::TextEntry& e : lang::textTable()) {
        // Entries whose design text is "-" keep "-", so the menu separators stay separators after
        // translation. loadTranslatesAndReadsTheDictionary checks this for entry 1014.
        const bool separator = QByteArray(e.designText) == "-";
        file += QByteArray::number(e.id) + ' ' + (separator ? QByteArray("-") : "T" + QByteArray::number(e.id)) + "\r\n";
    }
    return file;
}

// The seven Language menu entries, indexed like the rows of languageCommands_data: index 0 (1017)
// is Czech, index 1 (1018) is English and index 6 (1023) is Universal. The menus test pairs 1017
// with mLcz and 1023 with mLun.
const std::array<lang::TextId, 7> kLanguageEntries = {1017, 1018, 1019, 1020, 1021, 1022, 1023};

// Five entries, so that each of the four moves from the middle one ends on
// an entry of its own.
const std::vector<fixture::Entry> kEntries = {
    {"abc1", "abc1", "n1"}, {"abc2", "abc2", "n2"}, {"abc3", "abc3", "n3"}, {"abc4", "abc4", "n4"},
    {"abc5", "abc5", "n5"}};

// The main window over a small English dictionary (the only one there), with
// what its commands did written down as they did it: the dictionary it
// opened or could not find, a move of its cursor from the middle entry, the
// editor or the About window shown, the help file or the web link opened.
struct Fixture {
    Fixture()
    {
        // With the marked English file, every text the window translates reads as T plus its
        // identifier. The help file exists, so the help command has a target to open.
        app.writeFile(QStringLiteral("lang/English.abc"), markedFile());
        app.writeFile(ui::about::kHelpFileName, "help");
        app.state.currentLanguage = QStringLiteral("English");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        // EnCz is the only dictionary on disk. A test that switches to another dictionary must
        // create that file itself, or the switch ends in fileMissing.
        fixture::makeDictionary(app.path(QStringLiteral("data/EnCz.mdb")).toStdString(), kEntries);
        session = std::make_unique<dictionary::DictionarySession>(app.services.dataFolder);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator, *session);
        // This local shadows the member of the same name. It is the session the window itself
        // reports, and it is the one the signal hooks below listen to.
        dictionary::DictionarySession& session = window->session();
        // A switch is logged by its dictionary code, with kCodes indexed by row (row 4 gives
        // "SpCz"). It is logged only once load() has finished, so the opening during load is not
        // counted as a switch; load() logs that opening itself.
        QObject::connect(&session, &dictionary::DictionarySession::switched, window.get(), [this](int row) {
            if (loaded)
                calls << QString::fromLatin1(kCodes[std::size_t(row)]);
        });
        // A missing dictionary file is logged by its code, so a switch to a dictionary that is not
        // on disk still leaves a trace in calls.
        QObject::connect(&session, &dictionary::DictionarySession::fileMissing, window.get(),
                         [this](const QString& code) { calls << code; });
        // A refresh (a switch, the edit command) is no move.
        QObject::connect(&window->data1(), &dictionary::RecordCursor::aboutToRequery, window.get(),
                         [this] { moving = false; });
        // A cursor change counts as a move only while armed, and it is named by where the cursor
        // ended, counted from the middle entry. Position 0 gives "first", 1 gives "previous", 3
        // gives "next" and 4 gives "last". Position 2 gives an empty string, and any out-of-range
        // position also gives an empty string through value().
        QObject::connect(&window->data1(), &dictionary::RecordCursor::currentChanged, window.get(), [this] {
            if (!moving)
                return;
            static const QStringList moves = {"first", "previous", "", "next", "last"};
            calls << moves.value(window->data1().position());
            // Disarming after the first change means a command logs at most one move, even if the
            // cursor changes again.
            moving = false;
        });
    }

    // Loads the window; the opening at start is written down as such.
    bool load()
    {
        const bool ok = window->load();
        // The start is logged only when load succeeded and the session has a dictionary code. With
        // no dictionary opened, nothing is logged.
        if (ok && !window->session().code().isEmpty())
            calls << QStringLiteral("open at start");
        // From here on, switches are logged by the switched hook.
        loaded = true;
        return ok;
    }

    // Runs a command; its moves are counted from the middle entry, its
    // modal windows are written down and closed.
    void run(const std::function<void()>& command)
    {
        // The order matters. prepare() may itself change the current entry, and it runs while
        // moving is still false, so that change is not logged as a move of the command.
        prepare();
        arm();
        command();
        finish();
    }
    // The middle entry current.
    void prepare() { window->data1().setBookmark(*bookmarkOf(2)); }
    // The command that follows is written down.
    void arm()
    {
        moving = true;
        // Remembers how many shell targets were already opened, so that finish() looks only at
        // those the command opened.
        shellBefore = app.shell.opened.size();
        // A zero-delay timer fires inside the event loop of a modal window the command runs.
        // Closing that window lets the command return. If no modal window is active when the timer
        // fires, nothing is logged.
        QTimer::singleShot(0, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // The editor is recognised by its object name frmAdd. Any other modal window is
                // logged as "about".
                calls << (modal->objectName() == QLatin1String("frmAdd") ? QStringLiteral("edit")
                                                                          : QStringLiteral("about"));
                modal->close();
            }
        });
    }
    void finish()
    {
        // Objects scheduled with deleteLater are deleted now, before the next command runs.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Disarms in case the command moved nothing, so a later change is not credited to it.
        moving = false;
        // Each target opened by this command is logged. The help file path gives "help", and any
        // other target gives "image3".
        for (const QString& target : app.shell.opened.mid(shellBefore))
            calls << (target == ui::about::helpFilePath(app.services.appFolder) ? QStringLiteral("help")
                                                                                : QStringLiteral("image3"));
    }

    // Returns nullopt when the cursor has fewer rows than position + 1. prepare() dereferences the
    // result for position 2, so it needs at least three rows; kEntries has five.
    std::optional<dictionary::Bookmark> bookmarkOf(int position) const
    {
        if (position >= window->data1().rowCount())
            return std::nullopt;
        return window->data1().bookmarkAt(position);
    }

    // Dictionary codes indexed by the row the switched signal reports. In commandsReachTheirParts,
    // obLang button 4 gives SpCz and menu entry 1006 gives UniCz.
    static constexpr std::array<const char*, 6> kCodes = {"EnCz", "FrCz", "DeCz", "ItCz", "SpCz", "UniCz"};
    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<dictionary::DictionarySession> session;
    std::unique_ptr<ui::MainWindow> window;
    // The log that the tests compare with the calls they expect, in order.
    QStringList calls;
    bool loaded = false;
    // True only between arm() and the first logged move, a requery, or finish().
    bool moving = false;
    qsizetype shellBefore = 0;

    // Searches every descendant of the window by object name. It returns null when there is no
    // child of that type and name.
    template <typename T> T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Returns false if the window did not become active within qWaitForWindowActive's timeout. Key
    // tests need an active window for their clicks to reach the focused box.
    bool showActive() const
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a control's object name and four numbers for fakes::layoutRow. The layout
    // test compares them with the widget's geometry.
    void layout_data()
    {
        fakes::layoutColumns();
        const auto row = fakes::layoutRow;
        row("Shape1", 120, 120, 1695, 6135);
        // The six dictionary buttons differ only in the second number, which grows by 960 per
        // button: button 3 gets 360 + 2880 = 3240.
        for (int i = 0; i < 6; ++i)
            row(qPrintable(QStringLiteral("obLang%1").arg(i)), 360, 360 + 960 * i, 1215, 855);
        row("Label5", 2160, 120, 1815, 255);
        row("Shape3", 2040, 360, 7215, 975);
        row("lblUniL1", 2280, 480, 2775, 255);
        row("Label2", 5760, 480, 2775, 255);
        row("txtUniversal", 2280, 720, 3255, 285);
        row("txtCzech", 5760, 720, 3255, 285);
        row("Shape2", 2040, 1440, 7215, 4815);
        row("lblUniL2", 2280, 1560, 2775, 255);
        row("Label3", 5760, 1560, 2775, 255);
        row("txtUni", 2280, 1800, 3255, 615);
        row("txtCz", 5760, 1800, 3255, 615);
        row("dblUniversal", 2280, 2520, 3255, 1815);
        row("dblCzech", 5760, 2520, 3255, 1815);
        row("Label6", 2280, 4440, 6135, 255);
        row("txtNote", 2280, 4680, 6735, 615);
        row("cmdFirst", 3600, 5400, 855, 495);
        row("cmdPrevious", 4680, 5400, 855, 495);
        row("cmdNext", 5760, 5400, 855, 495);
        row("cmdLast", 6840, 5400, 855, 495);
        row("cmdEdit", 8160, 5400, 855, 495);
        row("Image3", 8160, 6120, 1095, 240);
        // The three lblErr rows are the only ones the layout test expects to be hidden.
        row("lblErr1", 0, 6360, 2775, 255);
        row("lblErr2", 2760, 6360, 1935, 255);
        row("lblErrL", 4800, 6360, 2775, 255);
    }

    // Each row uses a fresh fixture that is never loaded, so what is checked is the layout as
    // built, before any translation or dictionary.
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        Fixture f;
        auto* w = f.window->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->geometry(), place);
        // A widget can be hidden only through its own flag or an ancestor's up to the main window,
        // which is what isVisibleTo checks here.
        QCOMPARE(w->isVisibleTo(f.window.get()), !name.startsWith(QLatin1String("lblErr")));
    }

    // Checks the window's appearance as built, without load: no translation has run, so texts and
    // tooltips are the design texts.
    void look()
    {
        Fixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Lexara"));
        QCOMPARE(f.window->centralWidget()->size(), QSize(631, 427));
        QVERIFY(!f.window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(f.window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        // The central background follows the application palette's Highlight colour rather than a
        // fixed colour.
        QCOMPARE(f.window->centralWidget()->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Highlight));
        QVERIFY(f.child<QLabel>("Label5")->font().bold());
        QCOMPARE(f.child<QLabel>("Label5")->palette().color(QPalette::WindowText), QColor(255, 192, 128));
        QVERIFY(f.window->txtUni()->font().bold());
        QVERIFY(f.window->txtCz()->font().bold());
        QCOMPARE(f.window->txtUniversal()->maxLength(), 70);
        QCOMPARE(f.window->txtCzech()->maxLength(), 70);
        // The first-record button shows only an icon. Its design text is the tooltip.
        QCOMPARE(f.window->cmdFirst()->text(), QString());
        QCOMPARE(f.window->cmdFirst()->toolTip(), QStringLiteral("To first record"));
        QCOMPARE(f.window->cmdFirst()->iconSize(), QSize(32, 24));
        QCOMPARE(f.window->obLang().selectedIndex(), 0);
        QCOMPARE(f.window->obLang().button(5)->text(), QStringLiteral("Universal"));
        QVERIFY(!f.window->obLang().button(0)->icon().isNull());
    }

    // Each listed entry is checked for its object name, its untranslated design text and its
    // shortcut. An empty key sequence means the entry has no shortcut.
    void menus()
    {
        Fixture f;
        const struct {
            lang::TextId id;
            const char* name;
            QKeySequence key;
        } entries[] = {
            {1001, "mFen", QKeySequence(Qt::CTRL | Qt::Key_E)}, {1002, "mFfr", QKeySequence(Qt::CTRL | Qt::Key_F)},
            {1003, "mFge", QKeySequence(Qt::CTRL | Qt::Key_G)}, {1004, "mFit", QKeySequence(Qt::CTRL | Qt::Key_I)},
            {1005, "mFsp", QKeySequence(Qt::CTRL | Qt::Key_S)}, {1006, "mFun", QKeySequence(Qt::CTRL | Qt::Key_U)},
            {1008, "mFexit", QKeySequence(Qt::Key_F4)},         {1010, "mDfirst", QKeySequence(Qt::CTRL | Qt::Key_A)},
            {1011, "mDprevious", QKeySequence(Qt::CTRL | Qt::Key_B)}, {1012, "mDnext", QKeySequence(Qt::CTRL | Qt::Key_Y)},
            {1013, "mDlast", QKeySequence(Qt::CTRL | Qt::Key_Z)}, {1015, "mDedit", QKeySequence(Qt::Key_F2)},
            {1017, "mLcz", {}}, {1023, "mLun", {}}, {1025, "mHdic", QKeySequence(Qt::Key_F1)}, {1027, "mHabout", {}},
        };
        for (const auto& e : entries) {
            QAction* action = f.window->menuEntry(e.id);
            QVERIFY(action);
            QCOMPARE(action->objectName(), QString::fromLatin1(e.name));
            QCOMPARE(action->text(), lang::designText(e.id));
            QCOMPARE(action->shortcut(), e.key);
        }
        // Identifiers 1007, 1014 and 1026 are separators, not commands.
        for (lang::TextId separator : {1007, 1014, 1026})
            QVERIFY(f.window->menuEntry(separator)->isSeparator());
        QCOMPARE(f.child<QMenu>("mFile")->title(), QStringLiteral("&File"));
        QCOMPARE(f.child<QMenu>("mHelp")->title(), QStringLiteral("&Help"));
        // Check marks at creation.
        QVERIFY(f.window->menuEntry(1001)->isChecked());
        // At creation 1001 (mFen) and 1018 (English, index 1 of kLanguageEntries) are checked,
        // before any language or dictionary has been read.
        QVERIFY(f.window->menuEntry(1018)->isChecked());
    }

    // The Czech file and an ini naming FrCz make load translate into Czech and open the France
    // dictionary. The texts then read as T-identifiers, and the Czech entry (index 0) is the only
    // checked language.
    void loadTranslatesAndReadsTheDictionary()
    {
        Fixture f;
        f.app.writeFile(QStringLiteral("lang/Czech.abc"), markedFile());
        f.app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=FrCz\r\n");
        fixture::makeDictionary(f.app.path(QStringLiteral("data/FrCz.mdb")).toStdString(), kEntries);
        f.app.state.currentLanguage = QStringLiteral("Czech");
        QVERIFY(f.load());
        for (std::size_t i = 0; i < kLanguageEntries.size(); ++i)
            QCOMPARE(f.window->menuEntry(kLanguageEntries[i])->isChecked(), i == 0);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Lexara"));
        QCOMPARE(f.child<QMenu>("mDatabase")->title(), QStringLiteral("T1009"));
        QCOMPARE(f.window->menuEntry(1027)->text(), QStringLiteral("T1027"));
        // The dictionary opened at start names the foreign columns.
        QCOMPARE(f.window->lblUniL1()->text(), QStringLiteral("T1029:"));
        // Both foreign headings take text 1029 plus a colon from the opened dictionary, not text
        // 1040 from the translation.
        QCOMPARE(f.window->lblUniL2()->text(), QStringLiteral("T1029:"));
        QCOMPARE(f.window->obLang().selectedIndex(), 1);
        QVERIFY(f.window->menuEntry(1002)->isChecked());
        QCOMPARE(f.child<QLabel>("Label6")->text(), QStringLiteral("T1042"));
        QCOMPARE(f.window->lblErrL()->text(), QStringLiteral("T1045"));
        QCOMPARE(f.window->cmdEdit()->toolTip(), QStringLiteral("T1038"));
        QCOMPARE(f.window->obLang().button(3)->text(), QStringLiteral("T1031"));
        QVERIFY(f.window->menuEntry(1014)->isSeparator());
        QCOMPARE(f.app.state.currentDictionary, QStringLiteral("FrCz"));
        // The opening at start is the only call logged. The switch it caused came while loaded was
        // still false.
        QCOMPARE(f.calls, QStringList{"open at start"});
    }

    // The first dictionary's button is selected at design time: opening it
    // at start leaves the headings the translation gave.
    void startOnTheFirstDictionaryKeepsTheTranslatedHeadings()
    {
        // With no ini, EnCz, the only dictionary, is opened. Its button is already selected, so
        // the headings keep translated text 1040 with no colon added.
        Fixture f;
        QVERIFY(f.load());
        QCOMPARE(f.app.state.currentDictionary, QStringLiteral("EnCz"));
        QCOMPARE(f.window->obLang().selectedIndex(), 0);
        QVERIFY(f.window->menuEntry(1001)->isChecked());
        QCOMPARE(f.window->lblUniL1()->text(), QStringLiteral("T1040"));
        QCOMPARE(f.window->lblUniL2()->text(), QStringLiteral("T1040"));
    }

    // The language file exists but its name is not one of the seven. No Language entry is checked,
    // yet the texts still come from that file (Label5 reads T1039).
    void loadWithAnUnknownLanguageName()
    {
        Fixture f;
        f.app.writeFile(QStringLiteral("lang/Klingon.abc"), markedFile());
        f.app.state.currentLanguage = QStringLiteral("Klingon");
        QVERIFY(f.load());
        for (lang::TextId id : kLanguageEntries)
            QVERIFY(!f.window->menuEntry(id)->isChecked());
        QCOMPARE(f.child<QLabel>("Label5")->text(), QStringLiteral("T1039"));
    }

    // Row i is the index into both kLanguageEntries and lang::kInterfaceLanguages. The names only
    // label the rows.
    void languageCommands_data()
    {
        QTest::addColumn<int>("entry");
        const char* names[] = {"Czech", "English", "France", "Germany", "Italy", "Spain", "Universal"};
        for (int i = 0; i < 7; ++i)
            QTest::newRow(names[i]) << i;
    }

    void languageCommands()
    {
        QFETCH(int, entry);
        Fixture f;
        const QString name = QLatin1String(lang::kInterfaceLanguages[std::size_t(entry)].name);
        // Every "T10" becomes the language name plus "10". For entry 2 (France), "T1040" becomes
        // "France1040", so the checks below show the texts came from that language's file. Row 1
        // overwrites the fixture's English file.
        QByteArray file = markedFile().replace("T10", name.toLatin1() + "10");
        f.app.writeFile(QStringLiteral("lang/") + name + QStringLiteral(".abc"), file);
        QVERIFY(f.load());
        // A search text and a foreign heading are set before the command. The typed text must
        // survive the switch, while the heading is retranslated.
        f.window->txtUniversal()->setText(QStringLiteral("hou"));
        f.window->lblUniL1()->setText(QStringLiteral("France:"));

        f.window->menuEntry(kLanguageEntries[entry])->trigger();

        QCOMPARE(f.app.state.currentLanguage, name);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(f.window->menuEntry(kLanguageEntries[i])->isChecked(), i == entry);
        // The title of the Language menu, text 1016, is taken from the new file.
        QCOMPARE(f.child<QMenu>("mLang")->title(), name + QStringLiteral("1016"));
        QCOMPARE(f.window->cmdFirst()->toolTip(), name + QStringLiteral("1034"));
        QCOMPARE(f.window->lblUniL1()->text(), name + QStringLiteral("1040"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Lexara"));
        QCOMPARE(f.window->txtUniversal()->text(), QStringLiteral("hou"));
        // A language whose file exists shows no message and does not end the program.
        QVERIFY(f.app.messages.shown.empty());
        QVERIFY(!f.app.end.ended());
    }

    // The ini is rewritten after load so the test can check that the failing command leaves it
    // exactly as written.
    void languageCommandWithoutItsFile()
    {
        Fixture f;
        QVERIFY(f.load());
        f.app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nLanguage=English\r\n");

        // 1020 is index 3 of kLanguageEntries.
        f.window->menuEntry(1020)->trigger(); // Germany, which has no file

        QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
        // The message joins the missing path, text 1045 and text 1044 with CR separators, and each
        // text comes from the marked English file.
        QCOMPARE(f.app.messages.shown[0].text, QStringLiteral("[\\lang\\Germany.abc]\rT1045\rT1044"));
        QCOMPARE(f.app.messages.shown[0].icon, platform::MessageIcon::Warning);
        QCOMPARE(f.app.end.statuses, std::vector<int>{platform::kExitMissingFile});
        QCOMPARE(f.app.readFile(QStringLiteral("Quorvi.ini")), QByteArray("[Application]\r\nLanguage=English\r\n"));
        // The current language and the check mark have already moved to Germany when the program
        // is ended.
        QCOMPARE(f.app.state.currentLanguage, QStringLiteral("Germany"));
        QVERIFY(f.window->menuEntry(1020)->isChecked());
    }

    // Five boxes times twelve keys give sixty rows, each named by the box and the expected call.
    void shortcutsWinInEveryBox_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("call");
        const struct {
            int key;
            int modifiers;
            const char* call;
        } keys[] = {
            {Qt::Key_A, Qt::ControlModifier, "first"}, {Qt::Key_B, Qt::ControlModifier, "previous"},
            {Qt::Key_Y, Qt::ControlModifier, "next"},  {Qt::Key_Z, Qt::ControlModifier, "last"},
            {Qt::Key_E, Qt::ControlModifier, "EnCz"},  {Qt::Key_F, Qt::ControlModifier, "FrCz"},
            {Qt::Key_G, Qt::ControlModifier, "DeCz"},  {Qt::Key_I, Qt::ControlModifier, "ItCz"},
            {Qt::Key_S, Qt::ControlModifier, "SpCz"},  {Qt::Key_U, Qt::ControlModifier, "UniCz"},
            {Qt::Key_F2, 0, "edit"},                   {Qt::Key_F1, 0, "help"},
        };
        // The boxes cover both search boxes, two boxes that show the current record's fields, and
        // a word list.
        for (const char* focus : {"txtUniversal", "txtCzech", "txtNote", "txtUni", "dblCzech"}) {
            for (const auto& k : keys)
                QTest::addRow("%s %s", focus, k.call) << QString::fromLatin1(focus) << k.key << k.modifiers
                                                     << QString::fromLatin1(k.call);
        }
    }

    void shortcutsWinInEveryBox()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, call);
        Fixture f;
        QVERIFY(f.load());
        // Clears "open at start", so that only the key's call remains.
        f.calls.clear();
        QVERIFY(f.showActive());
        auto* box = f.window->findChild<QWidget*>(focus);
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        f.prepare();
        // Typing first fills the box, so the check at the end can tell whether the key changed the
        // box's text.
        QTest::keyClicks(box, QStringLiteral("abc"));
        // A search box or the list's keyboard search may have moved the cursor. It is put back on
        // the middle entry so that moves are counted from there.
        if (f.window->data1().position() != 2)
            f.prepare(); // the search or the list's own find moved it
        // Line edits expose "text" and QPlainTextEdit exposes "plainText". The list has neither,
        // so both reads give an empty string.
        const QString typed = box->property("text").isValid() ? box->property("text").toString()
                                                               : box->property("plainText").toString();

        f.arm();
        // The key goes to the focused box. The expected call shows that the window's shortcut won
        // over the box's own handling of the key.
        QTest::keyClick(box, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        f.finish();

        QCOMPARE(f.calls, QStringList{call});
        const QString after = box->property("text").isValid() ? box->property("text").toString()
                                                               : box->property("plainText").toString();
        // No undo, redo or select-and-replace in the box: it keeps what was
        // typed, or, when the command showed an entry afresh, that entry.
        const bool bound = focus == "txtUni" || focus == "txtNote";
        // Only the boxes bound to the current record are refilled, and only by commands that show
        // an entry again. For every other pair the box must still hold what was typed.
        const bool showsAfresh = bound && QStringList{"first", "previous", "next", "last", "EnCz", "edit"}.contains(call);
        // Used only when showsAfresh is true, and that needs a bound box: txtUni maps to the
        // Universal field, any other box to Note.
        const auto field = focus == "txtUni" ? dictionary::Field::Universal : dictionary::Field::Note;
        QCOMPARE(after, showsAfresh ? f.window->data1().text(f.window->data1().position(), field) : typed);
    }

    // F4 in a search box ends the program with status 0. With no ini before, the ini is created
    // with Language written before Database.
    void f4EndsTheProgramFromASearchBox()
    {
        Fixture f;
        QVERIFY(f.load());
        QVERIFY(f.showActive());
        f.window->txtCzech()->setFocus();
        QTest::keyClick(f.window->txtCzech(), Qt::Key_F4);
        QCOMPARE(f.app.end.statuses, std::vector<int>{0});
        QCOMPARE(f.app.readFile(QStringLiteral("Quorvi.ini")),
                 QByteArray("[Application]\r\nLanguage=English\r\nDatabase=EnCz\r\n"));
    }

    // Keys already in the ini are rewritten in place, in their existing order, and the [X] section
    // is kept.
    void closingWritesLanguageThenDatabase()
    {
        Fixture f;
        f.app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=Old\r\nLanguage=Old\r\n[X]\r\n");
        f.app.state.currentLanguage = QStringLiteral("Czech");
        f.app.state.currentDictionary = QStringLiteral("DeCz");
        bool writtenWhenEnded = false;
        // Reads the ini at the moment the end is asked for. The check on writtenWhenEnded then
        // shows the write came before the end.
        f.app.end.onEnd = [&](int) { writtenWhenEnded = f.app.readFile(QStringLiteral("Quorvi.ini")).contains("DeCz"); };
        f.window->show();
        f.window->close();
        QVERIFY(writtenWhenEnded);
        QCOMPARE(f.app.end.statuses, std::vector<int>{0});
        QCOMPARE(f.app.readFile(QStringLiteral("Quorvi.ini")),
                 QByteArray("[Application]\r\nDatabase=DeCz\r\nLanguage=Czech\r\n[X]\r\n"));
    }

    // Exit (1008) ends with status 0 and writes the ini, which did not exist before.
    void exitClosesTheWindow()
    {
        Fixture f;
        f.window->show();
        f.window->menuEntry(1008)->trigger();
        QCOMPARE(f.app.end.statuses, std::vector<int>{0});
        QVERIFY(f.app.exists(QStringLiteral("Quorvi.ini")));
    }

    // SpCz is added so that button 4 opens a dictionary. UniCz has no file, but its code is logged
    // by the fileMissing hook in the same way.
    void commandsReachTheirParts()
    {
        Fixture f;
        fixture::makeDictionary(f.app.path(QStringLiteral("data/SpCz.mdb")).toStdString(), kEntries);
        QVERIFY(f.load());
        f.calls.clear();
        // Each run() starts from the middle entry. "next" and "last" below are positions 3 and 4
        // reached from position 2.
        f.run([&] { f.window->menuEntry(1027)->trigger(); });
        f.run([&] { f.window->menuEntry(1025)->trigger(); });
        f.run([&] { f.window->menuEntry(1015)->trigger(); });
        // The edit command refreshes the cursor, and the requery disarms the fixture, so only
        // "edit" is logged, not a move.
        f.run([&] { f.window->cmdEdit()->click(); });
        f.run([&] { f.window->cmdNext()->click(); });
        f.run([&] { f.window->menuEntry(1013)->trigger(); });
        // The image opens a shell target that is not the help file, which finish() logs as
        // "image3".
        f.run([&] { emit f.window->image3()->clicked(); });
        f.run([&] { f.window->obLang().button(4)->click(); });
        // Clicking the button already selected logs nothing, which is why "SpCz" appears only once
        // in the expected list.
        f.run([&] { f.window->obLang().button(4)->click(); }); // already selected
        f.run([&] { f.window->menuEntry(1006)->trigger(); });
        QCOMPARE(f.calls, (QStringList{"about", "help", "edit", "edit", "next", "last", "image3",
                                       "SpCz", "UniCz"}));
    }

    // Runs without load, on the check marks as built.
    void checkMarksChangeOnlyThroughCommands()
    {
        Fixture f;
        // The File entries' procedures are not there yet: choosing one changes
        // no check mark by itself.
        f.window->menuEntry(1002)->trigger();
        f.window->menuEntry(1001)->trigger();
        QVERIFY(f.window->menuEntry(1001)->isChecked());
        QVERIFY(!f.window->menuEntry(1002)->isChecked());
        // notDatabase clears all six File dictionary entries, 1001 to 1006.
        f.window->notDatabase();
        for (lang::TextId id = 1001; id <= 1006; ++id)
            QVERIFY(!f.window->menuEntry(id)->isChecked());
        // notLang clears all seven Language entries.
        f.window->notLang();
        for (lang::TextId id : kLanguageEntries)
            QVERIFY(!f.window->menuEntry(id)->isChecked());
        QVERIFY(f.window->obLang().button(0)->isChecked()); // NotDatabase leaves the buttons
    }

    // The focus starts in txtUniversal. Eighteen Tabs pass the seventeen other controls in order
    // and come back to it. Each Tab goes to whichever widget holds the focus, so a control that
    // keeps Tab for itself would break the chain.
    void tabOrderAndStartFocus()
    {
        Fixture f;
        QVERIFY(f.showActive());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.window->txtUniversal()));
        const QStringList expected = {"txtCzech", "txtUni",      "dblUniversal", "txtCz",   "dblCzech",
                                      "txtNote",  "cmdFirst",    "cmdPrevious",  "cmdNext", "cmdLast",
                                      "cmdEdit",  "obLang0",     "obLang1",      "obLang2", "obLang3",
                                      "obLang4",  "obLang5",     "txtUniversal"};
        QStringList got;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            got << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(got, expected);
    }
};

// Creates the QApplication and runs every private slot as a test.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
