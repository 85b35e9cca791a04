// The session over real dictionary files: the opening at start, the switch
// to another dictionary (and the switch that fails), the editor's changes
// reaching the main cursor.

#include "DictionaryFixture.h"

#include "dictionary/session/BoundField.h"
#include "dictionary/search/Collation.h"
#include "dictionary/session/DictionarySession.h"
#include "dictionary/store/WordTableStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace dictionary;
using fixture::Entry;

namespace {

// A bound text box without a window.
class FakeBox : public BoundField {
public:
    // Holds one bound field's text in memory so the cursor can be driven without any widgets.
    explicit FakeBox(Field f) : field_(f) {}
    Field dataField() const override { return field_; }
    // Loading from a row clears the changed flag, so a freshly loaded box reads as unedited.
    void loadFromRow(const QString& text) override
    {
        text_ = text;
        changed_ = false;
    }
    QString boundText() const override { return text_; }
    bool dataChanged() const override { return changed_; }
    // Acts like a user's edit: it sets the flag that dataChanged reports, so the cursor writes
    // this text on update.
    void type(const QString& text)
    {
        text_ = text;
        changed_ = true;
    }

private:
    Field field_;
    QString text_;
    bool changed_ = false;
};

// Each list is given unsorted. The checks expect the cursors to show the words in sorted order
// (dog, hour, house).
const std::vector<Entry> kEnglish = {{"house", "dům", {}}, {"hour", "hodina", {}}, {"dog", "pes", {}}};
const std::vector<Entry> kFrench = {{"maison", "dům", {}}, {"chien", "pes", {}}};

// Collects the Universal text of each of the cursor's rows, in the cursor's order.
QStringList words(const RecordCursor& cursor)
{
    QStringList out;
    for (int i = 0; i < cursor.rowCount(); ++i)
        out << cursor.text(i, Field::Universal);
    return out;
}

// Makes data/EnCz.mdb and data/FrCz.mdb in a temporary folder. The codes DeCz and ItCz that the
// tests use have no file unless spoil writes one.
struct Fixture {
    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        make("EnCz", kEnglish);
        make("FrCz", kFrench);
    }
    QString path(const char* code) const { return dir.filePath(QStringLiteral("data/%1.mdb").arg(QLatin1String(code))); }
    void make(const char* code, const std::vector<Entry>& entries) const
    {
        fixture::makeDictionary(path(code).toStdString(), entries);
    }
    void spoil(const char* code) const
    {
        // Creates or truncates the file and fills it with text that is no database. The file then
        // exists but cannot be opened, which the session reports through fileUnopenable and not
        // fileMissing.
        std::ofstream out(path(code).toStdString(), std::ios::binary | std::ios::trunc);
        out << "this is no database";
    }

    // The members are built in declaration order. The session needs dir and store to exist first,
    // and the spies are attached right after it, so they record every signal from the first call
    // on.
    QTemporaryDir dir;
    WordTableStore store;
    DictionarySession session{dir.path(), store};
    QSignalSpy missing{&session, &DictionarySession::fileMissing};
    QSignalSpy unopenable{&session, &DictionarySession::fileUnopenable};
    QSignalSpy switched{&session, &DictionarySession::switched};
};

} // namespace

class DictionarySessionTest : public QObject {
    Q_OBJECT

private slots:
    void openAtStartOpensBothCursors()
    {
        Fixture f;
        QVERIFY(f.session.openAtStart(QStringLiteral("FrCz")));
        QCOMPARE(f.session.code(), QStringLiteral("FrCz"));
        // row() is FrCz's place in the session's list. switchTo(1) also reaches FrCz, and the
        // switched signal carries the same 1.
        QCOMPARE(f.session.row(), 1);
        QCOMPARE(words(f.session.mainCursor()), (QStringList{"chien", "maison"}));
        QCOMPARE(words(f.session.editorCursor()), (QStringList{"chien", "maison"}));
        QCOMPARE(f.session.mainCursor().foreignLanguage(), Language::French);
        QCOMPARE(f.session.editorCursor().foreignLanguage(), Language::French);
        QCOMPARE(f.switched.size(), 1);
        QCOMPARE(f.switched.at(0).at(0).toInt(), 1);
        QVERIFY(f.missing.isEmpty() && f.unopenable.isEmpty());
    }

    void openAtStartTellsWhatFailed_data()
    {
        QTest::addColumn<bool>("spoiled");
        QTest::newRow("missing") << false;
        QTest::newRow("not a database") << true;
    }
    // A missing file and an unopenable one each raise only their own signal, carrying the code.
    // Nothing becomes current, switched stays silent, and the main cursor has no file.
    void openAtStartTellsWhatFailed()
    {
        QFETCH(bool, spoiled);
        Fixture f;
        if (spoiled)
            f.spoil("DeCz");
        QVERIFY(!f.session.openAtStart(QStringLiteral("DeCz")));
        QCOMPARE(f.missing.size(), spoiled ? 0 : 1);
        QCOMPARE(f.unopenable.size(), spoiled ? 1 : 0);
        QCOMPARE((spoiled ? f.unopenable : f.missing).at(0).at(0).toString(), QStringLiteral("DeCz"));
        QVERIFY(f.session.code().isEmpty());
        QVERIFY(f.switched.isEmpty());
        QVERIFY(!f.session.mainCursor().hasFile());
    }

    void switchOpensTheOtherFileInBothCursors()
    {
        Fixture f;
        QVERIFY(f.session.openAtStart(QStringLiteral("EnCz")));
        // Both cursors get the same "ho" filter before the switch so that each one's treatment of
        // it shows afterwards.
        f.session.mainCursor().setRecordSource(RecordSource::beginningWith(Field::Universal, "ho"));
        f.session.editorCursor().setRecordSource(RecordSource::beginningWith(Field::Universal, "ho"));
        QVERIFY(f.session.switchTo(1));
        QCOMPARE(f.session.code(), QStringLiteral("FrCz"));
        QCOMPARE(f.switched.size(), 2);
        QCOMPARE(f.switched.at(1).at(0).toInt(), 1);
        // The main window's search goes on in the new file; the editor shows it all.
        QCOMPARE(words(f.session.mainCursor()), QStringList{});
        QCOMPARE(words(f.session.editorCursor()), (QStringList{"chien", "maison"}));
        QVERIFY(f.session.mainCursor().databaseName().endsWith("data/FrCz.mdb"));
        QVERIFY(f.session.editorCursor().databaseName().endsWith("data/FrCz.mdb"));
        QCOMPARE(f.session.editorCursor().foreignLanguage(), Language::French);
    }

    // A switch that fails leaves the dictionary that is really open current,
    // in both cursors, and says nothing was switched.
    void failedSwitchKeepsTheOpenDictionary_data()
    {
        QTest::addColumn<bool>("spoiled");
        QTest::newRow("missing") << false;
        QTest::newRow("not a database") << true;
    }
    void failedSwitchKeepsTheOpenDictionary()
    {
        QFETCH(bool, spoiled);
        Fixture f;
        if (spoiled)
            f.spoil("ItCz");
        QVERIFY(f.session.openAtStart(QStringLiteral("EnCz")));
        // Index 3 is ItCz, which is never made, or is made spoiled.
        QVERIFY(!f.session.switchTo(3));
        QCOMPARE(f.missing.size(), spoiled ? 0 : 1);
        QCOMPARE(f.unopenable.size(), spoiled ? 1 : 0);
        QCOMPARE((spoiled ? f.unopenable : f.missing).at(0).at(0).toString(), QStringLiteral("ItCz"));
        QCOMPARE(f.session.code(), QStringLiteral("EnCz"));
        QCOMPARE(f.switched.size(), 1); // the start only
        for (RecordCursor* c : {&f.session.mainCursor(), &f.session.editorCursor()}) {
            QVERIFY(c->databaseName().endsWith("data/EnCz.mdb"));
            QCOMPARE(c->foreignLanguage(), Language::English);
            QCOMPARE(words(*c), (QStringList{"dog", "hour", "house"}));
        }
        // And the next switch still goes through.
        QVERIFY(f.session.switchTo(1));
        QCOMPARE(f.session.code(), QStringLiteral("FrCz"));
    }

    // The new file opens in the main cursor, then fails in the editor's
    // (spoiled in between): the main cursor goes back to the file it had.
    void switchFailingInTheEditorKeepsBothOnTheOldFile()
    {
        Fixture f;
        QVERIFY(f.session.openAtStart(QStringLiteral("EnCz")));
        bool spoiled = false;
        // Spoils FrCz the first time the main cursor is requeried on it. The editor's open, which
        // comes after the main cursor's, then fails, and the main cursor must be put back on EnCz.
        QObject::connect(&f.session.mainCursor(), &RecordCursor::requeried, &f.session, [&] {
            if (!spoiled && f.session.mainCursor().databaseName().endsWith("FrCz.mdb")) {
                spoiled = true;
                f.spoil("FrCz");
            }
        });
        QVERIFY(!f.session.switchTo(1));
        QVERIFY(spoiled);
        QCOMPARE(f.unopenable.size(), 1);
        QCOMPARE(f.session.code(), QStringLiteral("EnCz"));
        QCOMPARE(f.switched.size(), 1);
        for (RecordCursor* c : {&f.session.mainCursor(), &f.session.editorCursor()}) {
            QVERIFY(c->databaseName().endsWith("data/EnCz.mdb"));
            QCOMPARE(c->foreignLanguage(), Language::English);
            QCOMPARE(words(*c), (QStringList{"dog", "hour", "house"}));
        }
    }

    void reopenShowsTheEditorEveryRow()
    {
        Fixture f;
        QVERIFY(f.session.openAtStart(QStringLiteral("EnCz")));
        RecordCursor& editor = f.session.editorCursor();
        editor.setRecordSource(RecordSource::beginningWith(Field::Universal, "hou"));
        // refresh, addNew and update give a false value when they succeed, as these checks use
        // them.
        QVERIFY(!editor.refresh());
        QCOMPARE(words(editor), (QStringList{"hour", "house"}));
        // reopen drops the editor's "hou" filter and shows every row again.
        QVERIFY(f.session.reopen());
        QCOMPARE(words(editor), (QStringList{"dog", "hour", "house"}));
        QCOMPARE(f.session.code(), QStringLiteral("EnCz"));
    }

    // The file gone before the editor is shown: the editor has nothing to
    // show, the main window keeps the entries it shows.
    void reopenOfAFileGoneEmptiesTheEditor()
    {
        Fixture f;
        QVERIFY(f.session.openAtStart(QStringLiteral("EnCz")));
        // Removing the file after opening makes reopen fail as missing. The editor is left with no
        // file and no rows, while the main cursor still shows the rows it had read.
        QVERIFY(QFile::remove(f.path("EnCz")));
        QVERIFY(!f.session.reopen());
        QCOMPARE(f.missing.size(), 1);
        QVERIFY(!f.session.editorCursor().hasFile());
        QCOMPARE(f.session.editorCursor().rowCount(), 0);
        QCOMPARE(words(f.session.mainCursor()), (QStringList{"dog", "hour", "house"}));
        QCOMPARE(f.session.code(), QStringLiteral("EnCz"));
    }

    void editorChangesReachTheMainCursor()
    {
        Fixture f;
        QVERIFY(f.session.openAtStart(QStringLiteral("EnCz")));
        RecordCursor& editor = f.session.editorCursor();
        FakeBox uni(Field::Universal), cz(Field::Czech);
        editor.bind(&uni);
        editor.bind(&cz);
        // The new row is filled by typing into both boxes and written by update. The boxes are
        // unbound before anything else reads the cursor.
        QVERIFY(!editor.addNew());
        uni.type(QStringLiteral("cat"));
        cz.type(QStringLiteral("kočka"));
        QVERIFY(!editor.update());
        editor.unbind(&uni);
        editor.unbind(&cz);
        // The main cursor does not see the editor's row until showEditorChanges requeries it. Then
        // cat is sorted in first.
        QCOMPARE(words(f.session.mainCursor()), (QStringList{"dog", "hour", "house"}));

        f.session.showEditorChanges();
        QCOMPARE(words(f.session.mainCursor()), (QStringList{"cat", "dog", "hour", "house"}));
    }

    void editorChangesOfAFileGoneAreTold()
    {
        Fixture f;
        QVERIFY(f.session.openAtStart(QStringLiteral("EnCz")));
        // Spoiling the file after opening makes the main cursor's requery fail. It emits failed
        // exactly once and keeps showing the rows it had.
        f.spoil("EnCz");
        std::vector<CursorError> told;
        QObject::connect(&f.session.mainCursor(), &RecordCursor::failed, &f.session,
                         [&](const CursorError& failure) { told.push_back(failure); });
        f.session.showEditorChanges();
        QCOMPARE(told.size(), std::size_t(1));
        QCOMPARE(words(f.session.mainCursor()), (QStringList{"dog", "hour", "house"}));
    }
};

// Runs the tests without a GUI application, since only cursors and FakeBox are used.
QTEST_GUILESS_MAIN(DictionarySessionTest)
#include "tst_dictionarysession.moc"
