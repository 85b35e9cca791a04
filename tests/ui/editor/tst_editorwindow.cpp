// The record editor over real dictionary files, opened as the user opens it
// (Edit Database in the main window): layout, button states, find, add,
// save, cancel, remove, the save question before moves, refused saves, the
// failures the cursor tells and the three ways of closing.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "dictionary/session/DictionarySession.h"
#include "dictionary/session/RecordCursor.h"
#include "dictionary/store/WordTableStore.h"
#include "dictionary/import/WordTableSchema.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/format/ColumnType.h"
#include "jet/os/OsFile.h"
#include "jet/write/WritableDatabase.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/editor/EditorHost.h"
#include "ui/editor/EditorWindow.h"
#include "ui/editor/SaveRefusal.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <array>
#include <fcntl.h>
#include <functional>
#include <cstdio>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using fixture::Entry;
using platform::kAnswerNo;
using platform::kAnswerYes;
using platform::MessageButtons;

const std::vector<Entry> kEnglish = {{"house", "dům", "haus"}, {"hour", "hodina", {}}, {"dog", "pes", {}},
                                     {"o'clock", "hodin", {}}, {"a*b", "hvězda", {}}};

struct Fixture {
    explicit Fixture(const std::vector<Entry>& entries = kEnglish)
    {
        QVERIFY(app.copyLanguageFile(QStringLiteral("English")));
        app.state.currentLanguage = QStringLiteral("English");
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=EnCz\r\n");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        if (!entries.empty())
            fixture::makeDictionary(file().toStdString(), entries);
        session = std::make_unique<dictionary::DictionarySession>(app.services.dataFolder);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator, *session);
    }
    QString file() const { return app.path(QStringLiteral("data/EnCz.mdb")); }
    QByteArray bytes() const { return app.readFile(QStringLiteral("data/EnCz.mdb")); }
    ui::EditorWindow* editor() const { return window->editorHost().existing(); }

    // Runs the edit command (F2); `inside` runs while the editor is on
    // screen, and must close it.
    void edit(const std::function<void(ui::EditorWindow&)>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ui::EditorWindow* e = editor();
            QVERIFY(e && e->isVisible() && e->isModal());
            ran = true;
            inside(*e);
            if (editor())
                editor()->close(); // a failed check must not leave the loop running
        });
        window->menuEntry(lang::ids::mDedit)->trigger();
        QVERIFY(ran);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The entries of the file as another reader sees them.
    QStringList stored() const
    {
        dictionary::WordTableStore store;
        dictionary::RecordCursor c(store);
        c.setDatabaseName(file());
        c.setRecordSource(dictionary::RecordSource::allRows());
        if (c.refresh())
            return {QStringLiteral("(unreadable)")};
        QStringList out;
        for (int i = 0; i < c.rowCount(); ++i)
            out << c.text(i, dictionary::Field::Universal) + u'|' + c.text(i, dictionary::Field::Czech) + u'|'
                       + c.text(i, dictionary::Field::Note);
        return out;
    }
    int questions() const
    {
        return int(std::count_if(app.messages.shown.begin(), app.messages.shown.end(),
                                 [](const fakes::ShownMessage& m) { return m.buttons == MessageButtons::YesNo; }));
    }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<dictionary::DictionarySession> session;
    std::unique_ptr<ui::MainWindow> window;
};

// The enabled state of the eleven controls that the two states set, in the
// order of the browsing state's column.
QString states(ui::EditorWindow& e)
{
    QString out;
    for (QWidget* w : std::initializer_list<QWidget*>{e.cmdAdd(), e.cmdRemove(), e.cmdUpdate(), e.cmdCancel(),
                                                      e.cmdFirst(), e.cmdPrevious(), e.cmdNext(), e.cmdLast(),
                                                      e.txtFind(), e.cmdUni(), e.cmdCz()})
        out += w->isEnabled() ? u'1' : u'0';
    return out;
}
const QString kBrowsing = QStringLiteral("11001111111");
const QString kAdding = QStringLiteral("00110000000");

// Replaces the box's text key by key, as a keyboard would (letters beyond
// ASCII too).
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// A dictionary whose foreign-word column holds at most ten characters.
void makeNarrowDictionary(const std::string& path)
{
    using namespace jet::writer;
    createDatabase(path, NewTable{"Slovicka",
                                  {NewColumn{"ID", jet::ColumnType::Long, 0, true},
                                   NewColumn{"Universal", jet::ColumnType::Text, 10, false},
                                   NewColumn{"Czech", jet::ColumnType::Text, 255, false},
                                   NewColumn{"Note", jet::ColumnType::Text, 255, false}}});
    auto db = WritableDatabase::open(path);
    db->insert("Slovicka", {{"Universal", std::string("cat")}, {"Czech", std::string("kočka")}, {"Note", {}}});
    db->insert("Slovicka", {{"Universal", std::string("dog")}, {"Czech", std::string("pes")}, {"Note", {}}});
}

// Makes a file refuse writing for as long as it lives: read-only
// permissions, and for a user whom those do not stop (root) the immutable
// flag of the file system, where it can be set.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(path.toLocal8Bit())
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (refusesWrites())
            return;
        setImmutable(true);
        immutable_ = refusesWrites();
    }
    ~ReadOnlyFile()
    {
        if (immutable_)
            setImmutable(false);
        QFile::setPermissions(QString::fromLocal8Bit(path_), QFile::ReadOwner | QFile::WriteOwner);
    }
    bool refusesWrites() const
    {
        const int fd = ::open(path_.constData(), O_RDWR);
        if (fd < 0)
            return true;
        ::close(fd);
        return false;
    }

private:
    void setImmutable(bool on) const
    {
        const int fd = ::open(path_.constData(), O_RDONLY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    QByteArray path_;
    bool immutable_ = false;
};

} // namespace

class EditorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void madeWhenOpenedAndBound()
    {
        Fixture f;
        QVERIFY(f.window->load());
        // No window until the user opens it; its cursor is open already.
        QVERIFY(!f.editor());
        dictionary::RecordCursor& cursor = f.window->session().editorCursor();
        QCOMPARE(cursor.databaseName(), f.file());
        QCOMPARE(cursor.rowCount(), int(kEnglish.size()));
        f.edit([&](ui::EditorWindow& e) {
            QCOMPARE(&e.data1(), &cursor);
            QCOMPARE(e.objectName(), QString("frmAdd"));
            // The language file's leading blanks are not shown.
            QCOMPARE(e.windowTitle(), QString("Edit records in database"));
            QCOMPARE(e.size(), QSize(410, 427));
            QVERIFY(e.windowFlags() & Qt::Tool);
            QVERIFY(!(e.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            // Every entry of the table, alphabetical as in the main window.
            QCOMPARE(cursor.rowCount(), int(kEnglish.size()));
            QCOMPARE(e.txtEn()->text(), QString("a*b"));
            QCOMPARE(e.lblUni()->text(), QString("English:"));
            QCOMPARE(states(e), kBrowsing);
            QCOMPARE(e.cmdAdd()->toolTip(), QString("Add record"));
            QCOMPARE(e.lblReply()->text(), QString("In record is practicable change. You want carry out saving?"));
            QVERIFY(!e.lblReply()->isVisibleTo(&e));
            // Twips to pixels.
            QCOMPARE(e.txtFind()->geometry(), QRect(128, 40, 249, 19));
            QCOMPARE(e.cmdExit()->geometry(), QRect(144, 368, 161, 41));
            QCOMPARE(e.cmdUpdate()->geometry(), QRect(216, 304, 73, 41));
            for (QLineEdit* box : {e.txtFind(), e.txtEn(), e.txtCz(), e.txtNote()})
                QCOMPARE(box->maxLength(), 70);
            e.close();
        });
        QVERIFY(f.app.messages.shown.empty());
    }

    void tabOrderAndStartFocus()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&f](ui::EditorWindow& e) {
            QCOMPARE(e.focusWidget(), static_cast<QWidget*>(e.txtFind()));
            QStringList order;
            QWidget* w = e.txtFind();
            for (int i = 0; i < 15; ++i) {
                order << w->objectName();
                w = w->nextInFocusChain();
                while (w->focusPolicy() == Qt::NoFocus)
                    w = w->nextInFocusChain();
            }
            QCOMPARE(order, (QStringList{"txtFind", "cmdCz", "cmdUni", "txtEn", "txtCz", "txtNote", "cmdFirst",
                                         "cmdPrevious", "cmdNext", "cmdLast", "cmdAdd", "cmdRemove", "cmdUpdate",
                                         "cmdCancel", "cmdExit"}));
            for (QPushButton* b : e.findChildren<QPushButton*>())
                QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
            // Enter in a text box presses no button.
            const QByteArray before = f.bytes();
            QTest::keyClick(e.txtEn(), Qt::Key_Return);
            QCOMPARE(f.bytes(), before);
            QCOMPARE(f.editor(), &e);
            QCOMPARE(states(e), kBrowsing);
            e.cmdExit()->click();
        });
        QVERIFY(!f.editor());
    }

    void buttonStates_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("created") << QStringList{} << kBrowsing;
        QTest::newRow("add") << QStringList{"cmdAdd"} << kAdding;
        QTest::newRow("add, save an empty entry (refused)") << QStringList{"cmdAdd", "cmdUpdate"} << kAdding;
        QTest::newRow("add, cancel") << QStringList{"cmdAdd", "cmdCancel"} << kBrowsing;
        QTest::newRow("add, save, add") << QStringList{"cmdAdd", "cmdUpdate", "cmdAdd"} << kAdding;
        QTest::newRow("last, next (end)") << QStringList{"cmdLast", "cmdNext"} << QString("11001101111");
        QTest::newRow("first, previous") << QStringList{"cmdFirst", "cmdPrevious"} << QString("11001011111");
        QTest::newRow("last, add, cancel") << QStringList{"cmdLast", "cmdAdd", "cmdCancel"} << kBrowsing;
        QTest::newRow("find, remove keep the state") << QStringList{"cmdUni", "cmdRemove"} << kBrowsing;
    }
    void buttonStates()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, expected);
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            for (const QString& name : clicks)
                e->findChild<QPushButton*>(name)->click();
            QCOMPARE(states(*e), expected);
        });
    }

    void addSaveAndCancel()
    {
        Fixture f;
        QVERIFY(f.window->load());
        const QByteArray before = f.bytes();
        f.edit([&](ui::EditorWindow& e) {
            // Add, then Cancel: nothing written, the entry shown before is back.
            e.cmdFirst()->click();
            e.cmdAdd()->click();
            QCOMPARE(e.txtEn()->text(), QString());
            typeInto(e.txtEn(), "cat");
            e.cmdCancel()->click();
            QCOMPARE(e.txtEn()->text(), QString("a*b"));
            QCOMPARE(f.bytes(), before);

            e.cmdAdd()->click();
            typeInto(e.txtEn(), "cat");
            typeInto(e.txtCz(), "kočka");
            typeInto(e.txtNote(), "ket");
            e.cmdUpdate()->click();
            QCOMPARE(states(e), kBrowsing);
            QCOMPARE(e.txtEn()->text(), QString("cat")); // the last entry
            e.cmdExit()->click();
        });
        QVERIFY(f.app.messages.shown.empty());
        QVERIFY(f.stored().contains("cat|kočka|ket"));
        // The main window was requeried: its search finds the new entry.
        QTest::keyClicks(f.window->txtUniversal(), "ca");
        QCOMPARE(f.window->txtUni()->toPlainText(), QString("cat"));
    }

    void typingIsCappedLongValuesShownWhole()
    {
        const std::string longWord(100, 'x');
        Fixture f(std::vector<Entry>{{longWord, "dlouhé", {}}});
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            QCOMPARE(e->txtEn()->text().size(), 100); // not cut by the cap
            typeInto(e->txtFind(), QString(80, u'a'));
            QCOMPARE(e->txtFind()->text().size(), 70);
            e->cmdAdd()->click();
            typeInto(e->txtEn(), QString(80, u'b'));
            QCOMPARE(e->txtEn()->text(), QString(70, u'b'));
            e->cmdCancel()->click();
            QCOMPARE(e->txtEn()->text().size(), 100);
        });
    }

    void saveRefusedByTheFile()
    {
        Fixture f(std::vector<Entry>{});
        makeNarrowDictionary(f.file().toStdString());
        QVERIFY(f.window->load());
        const QByteArray before = f.bytes();
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            QCOMPARE(e->txtEn()->text(), QString("cat"));
            e->cmdAdd()->click();
            typeInto(e->txtEn(), "hippopotamus"); // twelve characters
            typeInto(e->txtCz(), "hroch");
            e->cmdUpdate()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            const fakes::ShownMessage& m = f.app.messages.shown.front();
            QVERIFY2(m.text.contains("not saved") && m.text.contains("12 characters") && m.text.contains("at most 10"),
                     qPrintable(m.text));
            QCOMPARE(m.buttons, MessageButtons::Ok);
            QCOMPARE(m.icon, platform::MessageIcon::None);
            QVERIFY(m.title.isEmpty());
            // Nothing stored, and nothing typed is lost: the new entry stays as
            // typed, in the adding state, to be put right or cancelled.
            QCOMPARE(states(*e), kAdding);
            QVERIFY(e->data1().addNewPending());
            QCOMPARE(e->txtEn()->text(), QString("hippopotamus"));
            QCOMPARE(e->txtCz()->text(), QString("hroch"));
            QCOMPARE(f.bytes(), before); // byte for byte
            e->cmdCancel()->click();
            QCOMPARE(states(*e), kBrowsing);
            QCOMPARE(e->txtEn()->text(), QString("cat"));

            // The same through the save question before a move: one message,
            // nothing stored, and the move waits with the typed text kept.
            f.app.messages.shown.clear();
            typeInto(e->txtEn(), "hippopotamus");
            f.app.messages.answers = {kAnswerYes};
            e->cmdNext()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(2));
            QVERIFY(f.app.messages.shown[1].text.contains("at most 10"));
            QCOMPARE(e->txtEn()->text(), QString("hippopotamus"));
            QCOMPARE(f.bytes(), before);
            e->cmdNext()->click(); // answered No: the change is dropped by the move
            QCOMPARE(e->txtEn()->text(), QString("dog"));
            QCOMPARE(f.bytes(), before);
            QCOMPARE(f.stored(), (QStringList{"cat|kočka|", "dog|pes|"}));

            // Put right, the new entry is stored.
            e->cmdAdd()->click();
            typeInto(e->txtEn(), "hippopotamus");
            e->cmdUpdate()->click();
            typeInto(e->txtEn(), "hippo");
            e->cmdUpdate()->click();
            QCOMPARE(states(*e), kBrowsing);
            QCOMPARE(f.stored(), (QStringList{"cat|kočka|", "dog|pes|", "hippo||"}));
        });
    }

    void saveAndRemoveRefusedByAReadOnlyFile()
    {
        Fixture f;
        QVERIFY(f.window->load());
        const QByteArray before = f.bytes();
        const ReadOnlyFile readOnly(f.file());
        if (!readOnly.refusesWrites())
            QSKIP("neither permissions nor the immutable flag stop this user writing; the refusal by "
                  "the file's column size is tested instead");
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            e->cmdAdd()->click();
            typeInto(e->txtEn(), "cat");
            e->cmdUpdate()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            QVERIFY2(f.app.messages.shown[0].text.contains("not saved")
                         && f.app.messages.shown[0].text.contains("read-only"),
                     qPrintable(f.app.messages.shown[0].text));
            QCOMPARE(states(*e), kAdding); // what was typed stays
            QCOMPARE(e->txtEn()->text(), QString("cat"));
            e->cmdCancel()->click();
            QCOMPARE(states(*e), kBrowsing);
            QCOMPARE(e->txtEn()->text(), QString("a*b"));

            // A removal answered Yes: told why, and the entry stays shown.
            f.app.messages.answers = {kAnswerYes};
            e->cmdRemove()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(3));
            QVERIFY2(f.app.messages.shown[2].text.contains("not removed")
                         && f.app.messages.shown[2].text.contains("read-only"),
                     qPrintable(f.app.messages.shown[2].text));
            QCOMPARE(e->txtEn()->text(), QString("a*b"));
            QCOMPARE(f.bytes(), before);
        });
    }

    void removeAnsweredNoAndYes()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            const QByteArray before = f.bytes();

            e->cmdRemove()->click(); // answered No
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            QCOMPARE(f.app.messages.shown[0].text, QString("You want really remove this record?"));
            QCOMPARE(f.app.messages.shown[0].buttons, MessageButtons::YesNo);
            QCOMPARE(f.bytes(), before);
            QCOMPARE(e->txtEn()->text(), QString("a*b"));

            // Yes on an entry in the middle: the next one is shown.
            e->cmdNext()->click();
            QCOMPARE(e->txtEn()->text(), QString("dog"));
            f.app.messages.answers = {kAnswerYes};
            e->cmdRemove()->click();
            QCOMPARE(e->txtEn()->text(), QString("hour"));
            QVERIFY(!f.stored().contains("dog|pes|"));

            // Yes on the last entry: removed, and the cursor passes the end.
            e->cmdLast()->click();
            QCOMPARE(e->txtEn()->text(), QString("o'clock"));
            f.app.messages.answers = {kAnswerYes};
            e->cmdRemove()->click();
            QVERIFY(e->data1().eof());
            QCOMPARE(e->txtEn()->text(), QString());
            QCOMPARE(f.stored(), (QStringList{"a*b|hvězda|", "hour|hodina|", "house|dům|haus"}));
            QCOMPARE(f.questions(), 3);
            QCOMPARE(states(*e), QString("11001101111")); // Last turned Next off; the removal leaves it

        });
    }

    void saveQuestionOncePerMoveWithAChange_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::newRow("first, foreign word") << "cmdFirst" << "txtEn";
        QTest::newRow("previous, Czech word") << "cmdPrevious" << "txtCz";
        QTest::newRow("next, note") << "cmdNext" << "txtNote";
        QTest::newRow("last, Czech word") << "cmdLast" << "txtCz";
    }
    void saveQuestionOncePerMoveWithAChange()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            auto* move = e->findChild<QPushButton*>(button);
            auto* edit = e->findChild<QLineEdit*>(box);
            e->cmdNext()->click();
            e->cmdNext()->click(); // on "hodin", the third of five

            // Without a change: no question.
            move->click();
            QCOMPARE(f.questions(), 0);
            e->cmdFirst()->click();
            e->cmdNext()->click();
            e->cmdNext()->click();
            const QByteArray before = f.bytes();

            // A change answered No: asked once, the move goes on, nothing stored.
            typeInto(edit, "changed");
            move->click();
            QCOMPARE(f.questions(), 1);
            QCOMPARE(f.app.messages.shown.back().text, e->lblReply()->text());
            QCOMPARE(f.bytes(), before);
            QVERIFY(!f.stored().join(u'\n').contains("changed"));

            // A change answered Yes: asked once more, and stored before the move.
            typeInto(edit, "stored");
            f.app.messages.answers = {kAnswerYes};
            move->click();
            QCOMPARE(f.questions(), 2);
            QVERIFY(f.stored().join(u'\n').contains("stored"));
            QCOMPARE(f.app.messages.shown.size(), std::size_t(2)); // no other message

            // The find asks nothing.
            typeInto(e->txtCz(), "whatever");
            e->cmdUni()->click();
            QCOMPARE(f.questions(), 2);
        });
    }

    void findByEitherWord_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("first");
        QTest::newRow("foreign") << "cmdUni" << "HO" << QStringList{"hour", "house"} << "hour";
        QTest::newRow("czech") << "cmdCz" << "pe" << QStringList{"dog"} << "dog";
        QTest::newRow("czech beginning only") << "cmdCz" << "hod" << QStringList{"hour", "o'clock"} << "o'clock";
        QTest::newRow("quote as itself") << "cmdUni" << "o'c" << QStringList{"o'clock"} << "o'clock";
        QTest::newRow("star as itself") << "cmdUni" << "a*" << QStringList{"a*b"} << "a*b";
        QTest::newRow("question mark as itself") << "cmdUni" << "h?" << QStringList{} << "";
        QTest::newRow("blanks: every entry") << "cmdCz" << "   " << QStringList{"a*b", "dog", "hour", "house", "o'clock"} << "a*b";
        QTest::newRow("leading blank kept") << "cmdUni" << " ho" << QStringList{} << "";
    }
    void findByEitherWord()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QFETCH(QString, first);
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& e) {
            typeInto(e.txtFind(), text);
            e.findChild<QPushButton*>(button)->click();
            QStringList rows;
            for (int i = 0; i < e.data1().rowCount(); ++i)
                rows << e.data1().text(i, dictionary::Field::Universal);
            rows.sort(Qt::CaseInsensitive);
            QCOMPARE(rows, found);
            QCOMPARE(e.txtEn()->text(), first);
            QVERIFY(f.app.messages.shown.empty());
            // The main window's search is its own: it still holds every entry.
            QCOMPARE(f.window->data1().rowCount(), int(kEnglish.size()));
            e.close();
        });
    }

    void closingWays_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("requeries");
        QTest::addColumn<int>("answer"); // to the save question; 0: nothing typed
        const std::array<std::pair<const char*, int>, 5> ways = {{{"Close button", 1},
                                                                  {"Esc in a text box", 1},
                                                                  {"F4 in a text box", 0},
                                                                  {"Shift+F4 on a button", 0},
                                                                  {"close box", 0}}};
        for (int way = 0; way < int(ways.size()); ++way) {
            const auto& [name, requeries] = ways[std::size_t(way)];
            QTest::addRow("%s, nothing typed", name) << way << requeries << 0;
            QTest::addRow("%s, answered No", name) << way << requeries << kAnswerNo;
            QTest::addRow("%s, answered Yes", name) << way << requeries << kAnswerYes;
        }
    }
    void closingWays()
    {
        QFETCH(int, way);
        QFETCH(int, requeries);
        QFETCH(int, answer);
        Fixture f;
        QVERIFY(f.window->load());
        const QByteArray before = f.bytes();
        int counted = -1;
        QString question;
        f.edit([&](ui::EditorWindow& e) {
            QSignalSpy spy(&f.window->data1(), &dictionary::RecordCursor::requeried);
            question = e.lblReply()->text();
            e.cmdAdd()->click();
            if (answer != 0) {
                typeInto(e.txtEn(), "half-typed");
                f.app.messages.answers = {answer};
            }
            switch (way) {
            case 0: e.cmdExit()->click(); break;
            case 1: QTest::keyClick(e.txtEn(), Qt::Key_Escape); break;
            case 2: QTest::keyClick(e.txtEn(), Qt::Key_F4); break;
            case 3: QTest::keyClick(e.cmdExit(), Qt::Key_F4, Qt::ShiftModifier); break;
            case 4: e.close(); break;
            }
            counted = int(spy.count());
            QVERIFY(!f.editor()->isVisible());
        });
        QCOMPARE(counted, requeries);
        QVERIFY(!f.editor()); // destroyed
        QVERIFY(f.app.end.statuses.empty()); // F4 here is not the main window's Exit
        if (answer == 0) {
            // An entry begun but nothing typed: closed without a word.
            QVERIFY(f.app.messages.shown.empty());
            QCOMPARE(f.bytes(), before);
        } else {
            // What was typed is not lost unasked: the save question first,
            // once, as before a move.
            QCOMPARE(f.questions(), 1);
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            QCOMPARE(f.app.messages.shown[0].text, question);
            if (answer == kAnswerYes) {
                QVERIFY(f.stored().contains(QStringLiteral("half-typed||")));
                // The Close button shows it in the main window.
                if (requeries == 1)
                    QVERIFY(f.window->data1().rowCount() == 6);
            } else {
                QCOMPARE(f.bytes(), before);
            }
        }

        // The next use makes a new editor, from its design.
        QVERIFY(f.window->editorHost().window());
        QCOMPARE(f.editor()->txtFind()->text(), QString());
        QCOMPARE(states(*f.editor()), kBrowsing);
        QCOMPARE(f.editor()->lblUni()->text(), QString("English:"));
    }

    void closingAChangedEntry()
    {
        // A shown entry changed, then F4: asked, Yes stores the change.
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& e) {
            typeInto(e.txtNote(), "a note");
            f.app.messages.answers = {kAnswerYes};
            QTest::keyClick(e.txtNote(), Qt::Key_F4);
            QVERIFY(!f.editor()->isVisible());
        });
        QCOMPARE(f.questions(), 1);
        QVERIFY(f.stored().contains(QStringLiteral("a*b|hvězda|a note")));
        QVERIFY(!f.editor());
    }

    void closingWhenTheSaveIsRefused()
    {
        // A new entry typed and emptied again: Yes meets the refusal of an
        // empty entry, which is told, and the window stays open with the
        // adding state; the next close asks again, No then closes.
        Fixture f;
        QVERIFY(f.window->load());
        const QByteArray before = f.bytes();
        bool stayed = false;
        f.edit([&](ui::EditorWindow& e) {
            e.cmdAdd()->click();
            typeInto(e.txtEn(), "x");
            e.txtEn()->clear();
            f.app.messages.answers = {kAnswerYes};
            e.cmdExit()->click();
            stayed = f.editor() && f.editor()->isVisible() && states(e) == kAdding;
            QCOMPARE(f.app.messages.shown.back().text, e.lblEmpty()->text());
            typeInto(e.txtCz(), "kept");
            f.app.messages.answers = {kAnswerYes};
            e.close(); // the close box: stored now
            QVERIFY(!f.editor()->isVisible());
        });
        QVERIFY(stayed);
        QCOMPARE(f.questions(), 2);
        QVERIFY(f.stored().contains(QStringLiteral("|kept|")));
        QVERIFY(f.bytes() != before);
    }

    void titleWithoutLeadingBlanksInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* l : {"Czech", "English", "France", "Germany", "Italy", "Spain", "Universal"})
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void titleWithoutLeadingBlanksInEveryLanguage()
    {
        QFETCH(QString, language);
        Fixture f;
        if (language != QLatin1String("English"))
            QVERIFY(f.app.copyLanguageFile(language));
        f.app.state.currentLanguage = language;
        QVERIFY(f.window->load());
        QString title;
        f.edit([&](ui::EditorWindow& e) { title = e.windowTitle(); });
        QVERIFY(!title.isEmpty());
        QCOMPARE(title, title.trimmed());
        // The file keeps its blanks.
        QVERIFY(f.translator.loadText(lang::ids::editorTitle, f.translator.relativePath()).startsWith(u"  "));
    }

    void editorLabelledWithTheDictionary()
    {
        Fixture f;
        fixture::makeDictionary(f.app.path("data/FrCz.mdb").toStdString(), {{"maison", "dům", {}}});
        QVERIFY(f.window->load());
        f.window->menuEntry(lang::ids::mFfr)->trigger();
        f.edit([](ui::EditorWindow& e) {
            QCOMPARE(e.lblUni()->text(), QString("France:"));
            QCOMPARE(e.txtEn()->text(), QString("maison"));
            QTest::keyClick(&e, Qt::Key_Escape);
        });
    }

    void editorMadeWhileTheFileIsMissing()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([](ui::EditorWindow& e) { e.close(); }); // the start-up editor is gone
        QVERIFY(QFile::remove(f.file()));
        f.window->lblUniL1()->setText("Germany:");
        f.edit([&](ui::EditorWindow& e) {
            // The missing-dictionary message came first.
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            QVERIFY(f.app.messages.shown[0].text.startsWith("[\\data\\EnCz.mdb]"));
            QCOMPARE(e.lblUni()->text(), QString("Germany:"));
            QVERIFY(!e.data1().hasFile());
            QCOMPARE(e.txtEn()->text(), QString());
            // Every command that reaches the cursor fails, quietly but the save.
            e.cmdNext()->click();
            e.cmdFirst()->click();
            e.cmdUni()->click();
            f.app.messages.answers = {kAnswerYes};
            e.cmdRemove()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(2)); // the question only
            e.cmdAdd()->click();
            QCOMPARE(states(e), kAdding);
            e.cmdUpdate()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(3));
            QVERIFY(f.app.messages.shown[2].text.contains("No dictionary file is open"));
            QCOMPARE(states(e), kBrowsing);
            e.cmdExit()->click(); // the main window's requery fails: told once
        });
        QCOMPARE(f.app.messages.shown.size(), std::size_t(4));
        QVERIFY(f.app.end.statuses.empty());
    }

    void errorEvent()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            e->cmdAdd()->click();
            typeInto(e->txtEn(), "pending");
            e->data1().tell({dictionary::CursorError::CannotOpen, "The file cannot be read."});
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1)); // its own message is held back
            QCOMPARE(f.app.messages.shown[0].text, QString("The file cannot be read."));
            QVERIFY(!e->data1().addNewPending());
            QCOMPARE(e->txtEn()->text(), QString("a*b"));
            QCOMPARE(states(*e), kAdding); // the states stay
        });
    }

    void languageTakenWhenTheEditorIsMade()
    {
        Fixture f;
        QVERIFY(f.app.copyLanguageFile(QStringLiteral("Czech")));
        QVERIFY(f.window->load());
        f.edit([](ui::EditorWindow& e) {
            QCOMPARE(e.cmdAdd()->toolTip(), QString("Add record"));
            e.close();
        });
        f.window->languageCommand(0); // Czech: the next editor speaks it
        f.edit([&f](ui::EditorWindow& e) {
            QCOMPARE(e.windowTitle(), QString("Úprava záznamů v databázi"));
            QCOMPARE(e.cmdAdd()->toolTip(), QString("Přidat záznam"));
            QCOMPARE(e.lblRemove()->text(), QString("Opravdu chcete tento záznam odstranit?"));
            QCOMPARE(e.lblUni()->text(), f.window->lblUniL1()->text()); // passed by the edit command
            e.close();
        });
    }

    // An entry with nothing in it is not saved; the user is told in the
    // interface language and what was typed stays.
    void emptyEntryRefused()
    {
        Fixture f;
        QVERIFY(f.window->load());
        const QByteArray before = f.bytes();
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            QCOMPARE(e->lblEmpty()->text(), QString("The record is empty. Type a word before saving."));
            QVERIFY(e->lblEmpty()->isHidden());
            e->cmdAdd()->click();
            e->cmdUpdate()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            QCOMPARE(f.app.messages.shown[0].text, e->lblEmpty()->text());
            QCOMPARE(f.app.messages.shown[0].buttons, MessageButtons::Ok);
            QCOMPARE(states(*e), kAdding);
            typeInto(e->txtCz(), "   ");
            e->cmdUpdate()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(2));
            QCOMPARE(e->txtCz()->text(), QString("   "));
            QCOMPARE(states(*e), kAdding);
            QCOMPARE(f.bytes(), before);
            e->cmdCancel()->click();

            // An entry emptied of all three texts, saved before a move.
            e->txtEn()->clear();
            e->txtCz()->clear();
            f.app.messages.answers = {kAnswerYes};
            e->cmdNext()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(4));
            QCOMPARE(f.app.messages.shown[3].text, e->lblEmpty()->text());
            QCOMPARE(e->txtEn()->text(), QString()); // still the emptied entry
            QCOMPARE(f.bytes(), before);
            QCOMPARE(f.stored().size(), int(kEnglish.size()));
        });
    }

    // The file replaced by another program while the editor shows it (as
    // `lexara-import --rebuild` does): a removal or a save by the row's
    // address is refused, and the editor shows the file afresh.
    void writesToAReplacedFileRefused()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            QCOMPARE(e->txtEn()->text(), QString("a*b"));
            const auto replace = [&f](const std::vector<Entry>& entries) {
                const QString other = f.app.path(QStringLiteral("other.mdb"));
                fixture::makeDictionary(other.toStdString(), entries);
                QCOMPARE(std::rename(other.toLocal8Bit().constData(), f.file().toLocal8Bit().constData()), 0);
            };
            replace({{"abbiegen", "odbočit", "ab"}, {"Abend", "večer", {}}, {"aber", "ale", {}},
                     {"acht", "osm", {}}, {"Affe", "opice", {}}});
            const QByteArray replaced = f.bytes();

            f.app.messages.answers = {kAnswerYes};
            e->cmdRemove()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(2));
            QVERIFY2(f.app.messages.shown[1].text.contains("not removed")
                         && f.app.messages.shown[1].text.contains("replaced or changed"),
                     qPrintable(f.app.messages.shown[1].text));
            QCOMPARE(f.bytes(), replaced);
            QCOMPARE(e->txtEn()->text(), QString("abbiegen")); // shown afresh
            QCOMPARE(e->data1().rowCount(), 5);

            replace({{"zwei", "dva", {}}, {"drei", "tři", {}}});
            const QByteArray again = f.bytes();
            typeInto(e->txtNote(), "a note for abbiegen");
            f.app.messages.answers = {kAnswerYes};
            e->cmdNext()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(4));
            QVERIFY2(f.app.messages.shown[3].text.contains("not saved")
                         && f.app.messages.shown[3].text.contains("replaced or changed"),
                     qPrintable(f.app.messages.shown[3].text));
            QCOMPARE(f.bytes(), again);
            QCOMPARE(e->txtEn()->text(), QString("drei"));
            QCOMPARE(states(*e), kBrowsing);
        });
    }

    // A dictionary file held locked by another program: the save says so
    // and keeps what was typed; a find says the dictionary is busy without a
    // box and shows it when it is free.
    void busyFile()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            int error = 0;
            auto holder = jet::os::File::open(f.file().toStdString(), jet::os::File::Mode::ReadWrite, error);
            QVERIFY(holder);
            QCOMPARE(holder->lock(jet::os::LockKind::Exclusive), 0);
            e->cmdAdd()->click();
            typeInto(e->txtEn(), "cat");
            e->cmdUpdate()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            QVERIFY2(f.app.messages.shown[0].text.contains("not saved")
                         && f.app.messages.shown[0].text.contains("Another program is using the dictionary file"),
                     qPrintable(f.app.messages.shown[0].text));
            QCOMPARE(states(*e), kAdding);
            QCOMPARE(e->txtEn()->text(), QString("cat"));
            holder->unlock();
            e->cmdUpdate()->click(); // saved again, now that the file is free
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            QCOMPARE(states(*e), kBrowsing);
            QVERIFY(f.stored().contains("cat||"));

            QCOMPARE(::utimensat(AT_FDCWD, f.file().toLocal8Bit().constData(), nullptr, 0), 0);
            QCOMPARE(holder->lock(jet::os::LockKind::Exclusive), 0);
            typeInto(e->txtFind(), "ho");
            e->cmdUni()->click();
            QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
            QVERIFY(!e->lblBusy()->isHidden());
            holder->unlock();
            QTRY_COMPARE(e->data1().rowCount(), 2);
            QVERIFY(e->lblBusy()->isHidden());
            QCOMPARE(e->txtEn()->text(), QString("hour"));
        });
    }

    void refusalsInPlainWords_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("told");
        using dictionary::CursorError;
        QTest::newRow("read-only") << int(CursorError::ReadOnly) << "/d/EnCz.mdb: the file or its folder cannot be written."
                                   << "read-only";
        QTest::newRow("disk full") << int(CursorError::WriteRefused) << "cannot write /d/EnCz.mdb: No space left on device"
                                   << "disk that holds the dictionary is full";
        QTest::newRow("index") << int(CursorError::WriteRefused)
                               << "table Slovicka has indexes (Universal) that this engine cannot keep exact"
                               << "index that this program cannot keep up to date";
        QTest::newRow("too long") << int(CursorError::WriteRefused)
                                  << "the text for column Czech is 80 characters long; the column holds at most 50"
                                  << "The text of the Czech word has 80 characters; the dictionary keeps at most 50";
        QTest::newRow("other") << int(CursorError::WriteRefused) << "a row does not fit its page"
                               << "A row does not fit its page.";
    }
    void refusalsInPlainWords()
    {
        QFETCH(int, number);
        QFETCH(QString, engine);
        QFETCH(QString, told);
        const QString text = ui::saveRefusedText({std::int16_t(number), engine.toStdString()});
        QVERIFY2(text.startsWith("The entry was not saved; the dictionary is as it was.\r\n"), qPrintable(text));
        QVERIFY2(text.contains(told), qPrintable(text));
    }

    void changeSeenByAnotherReaderAfterItsRefresh()
    {
        Fixture f;
        QVERIFY(f.window->load());
        dictionary::WordTableStore otherStore; // a second running copy
        dictionary::RecordCursor other(otherStore);
        other.setDatabaseName(f.file());
        other.setRecordSource(dictionary::RecordSource::beginningWith(dictionary::Field::Universal, "ca"));
        QVERIFY(!other.refresh());
        QCOMPARE(other.rowCount(), 0);
        f.edit([&](ui::EditorWindow& editor) {
            ui::EditorWindow* e = &editor;
            e->cmdAdd()->click();
            typeInto(e->txtEn(), "cat");
            e->cmdUpdate()->click();
            QVERIFY(!other.refresh());
            QCOMPARE(other.rowCount(), 1);
            QCOMPARE(other.text(0, dictionary::Field::Universal), QString("cat"));
        });
    }
};

QTEST_MAIN(EditorWindowTest)
#include "tst_editorwindow.moc"
