// The record cursor over real dictionary files made by our engine.

#include "DictionaryFixture.h"

#include "dictionary/session/BoundField.h"
#include "dictionary/session/RecordCursor.h"
#include "dictionary/session/WordListModel.h"
#include "dictionary/store/WordTableStore.h"
#include "jet/os/FaultInjection.h"
#include "jet/os/LockWait.h"
#include "jet/os/OsFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fstream>

using namespace dictionary;
using fixture::Entry;

namespace {

// A bound text box without a window: the text and the changed flag.
class FakeBox : public BoundField {
public:
    // Stores the field this box is bound to. dataField reports it to the cursor.
    explicit FakeBox(Field f) : field_(f) {}
    Field dataField() const override { return field_; }
    // Called when the cursor loads a row into the box. The text is replaced and the changed flag
    // is cleared, so loaded text is never taken for an edit.
    void loadFromRow(const QString& text) override
    {
        text_ = text;
        changed_ = false;
    }
    QString boundText() const override { return text_; }
    bool dataChanged() const override { return changed_; }
    // Stands in for the user typing. Unlike loadFromRow it sets the changed flag, which
    // dataChanged then reports.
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

// Each Entry holds the universal word, the Czech word and the note, in that order. In sorted order
// the rows run first, second, third, and the tests below rely on that.
std::vector<Entry> threeEntries()
{
    return {{"first", "první", "1"}, {"second", "druhý", "2"}, {"third", "třetí", "3"}};
}

} // namespace

class RecordCursorTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Counts the files made so far, so each makeFile call gets a new name (d1.mdb, d2.mdb and so
    // on) inside dir_, which lives as long as the test object.
    int files_ = 0;

    QString makeFile(const std::vector<Entry>& entries)
    {
        const QString path = dir_.filePath(QStringLiteral("d%1.mdb").arg(++files_));
        fixture::makeDictionary(path.toStdString(), entries);
        return path;
    }

    // Writes garbage after the table was made, to spoil it.
    static void overwrite(const QString& path, const std::string& bytes)
    {
        // std::ios::trunc empties the file first, so afterwards it holds exactly the given bytes.
        // An empty string leaves a zero-length file.
        std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // One box per field, so a test can read what the cursor loaded into each of the three fields.
    struct Bound {
        FakeBox uni{Field::Universal}, cz{Field::Czech}, note{Field::Note};
        void bindTo(RecordCursor& c)
        {
            c.bind(&uni);
            c.bind(&cz);
            c.bind(&note);
        }
    };

private slots:
    // Each step: an operation, then what the Universal box shows afterwards
    // ("-" for no current row) or the number of the failure ("!3021").
    void moves_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        // With no rows, every move and delete fails, and bof and eof are both true at the end.
        QTest::newRow("no rows") << 0
                                 << QStringList{"refresh=-", "first=!3021", "last=!3021", "next=!3021",
                                                "previous=!3021", "delete=!3021"}
                                 << true << true;
        // With one row, a next past it leaves no current row ("-"), and a second next fails.
        QTest::newRow("one row") << 1 << QStringList{"refresh=first", "last=first", "first=first", "next=-", "next=!3021"}
                                 << false << true;
        QTest::newRow("past the end and back") << 3
                                               << QStringList{"refresh=first", "next=second", "next=third", "next=-",
                                                              "next=!3021", "previous=third"}
                                               << false << false;
        // A previous before the first row leaves no current row, and a next from there comes back
        // to "first".
        QTest::newRow("before the start") << 3 << QStringList{"refresh=first", "previous=-", "previous=!3021", "next=first"}
                                          << false << false;
        // Deleting "second" leaves no current row. The next then reaches "third", so the cursor
        // still knows where the deleted row stood, and a second delete fails.
        QTest::newRow("delete then move") << 3
                                          << QStringList{"refresh=first", "next=second", "delete=-", "delete=!3021",
                                                         "next=third", "previous=first"}
                                          << false << false;
        // After the last row is deleted, a next stays on no row, while a previous finds "second".
        QTest::newRow("delete the last, then next") << 3
                                                    << QStringList{"refresh=first", "last=third", "delete=-", "next=-",
                                                                   "previous=second"}
                                                    << false << false;
        // After "first" is deleted, a refresh shows "second", which is now the first row of the
        // table.
        QTest::newRow("a refresh after a delete") << 3 << QStringList{"refresh=first", "delete=-", "refresh=second", "last=third"}
                                                  << false << false;
    }
    void moves()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, steps);
        QFETCH(bool, bof);
        QFETCH(bool, eof);
        auto entries = threeEntries();
        // Cuts the three entries down to the row's count; rows = 1, for example, keeps only
        // "first".
        entries.resize(rows);
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(makeFile(entries));
        for (const QString& step : steps) {
            // A step such as "next=second" splits into the op "next" and the expected text
            // "second". section('=', 1) keeps everything after the first "=".
            const QString op = step.section('=', 0, 0);
            const QString expected = step.section('=', 1);
            RecordCursor::Failure failure;
            if (op == "refresh")
                failure = cursor.refresh();
            else if (op == "first")
                failure = cursor.moveFirst();
            else if (op == "last")
                failure = cursor.moveLast();
            else if (op == "next")
                failure = cursor.moveNext();
            else if (op == "previous")
                failure = cursor.movePrevious();
            else if (op == "delete")
                failure = cursor.deleteRow();
            // A step marked "!" must fail with that number. Any other step must succeed and leave
            // the Universal box showing the expected text, where "-" stands for an empty box.
            if (expected.startsWith('!')) {
                QVERIFY2(failure, qPrintable(step));
                QCOMPARE(failure->number, expected.mid(1).toInt());
            } else {
                // The failure's description goes into the message, so an unexpected failure says
                // why it happened.
                QVERIFY2(!failure, qPrintable(step + ": " + QString::fromStdString(failure ? failure->description : "")));
                QCOMPARE(boxes.uni.boundText(), expected == "-" ? QString() : expected);
            }
        }
        // bof and eof are checked only once, after the last step.
        QCOMPARE(cursor.bof(), bof);
        QCOMPARE(cursor.eof(), eof);
    }

    void withoutFileEveryMemberButRefreshFails()
    {
        RecordCursor cursor;
        // Before any file is set, moves, addNew, update and setBookmark each fail with NoDatabase,
        // and the cursor reports both bof and eof.
        QCOMPARE(cursor.moveFirst()->number, CursorError::NoDatabase);
        QCOMPARE(cursor.addNew()->number, CursorError::NoDatabase);
        QCOMPARE(cursor.update()->number, CursorError::NoDatabase);
        QCOMPARE(cursor.setBookmark(Bookmark{1, 0})->number, CursorError::NoDatabase);
        QVERIFY(cursor.bof() && cursor.eof());
        // Once it has a file, a new cursor holds the whole table.
        cursor.setDatabaseName(makeFile(threeEntries()));
        // A cursor given only a file name reads with its default record source, so this first
        // refresh loads all three rows.
        QVERIFY(!cursor.refresh());
        QCOMPARE(cursor.rowCount(), 3);
    }

    void settingsAloneChangeNothing()
    {
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(makeFile(threeEntries()));
        QVERIFY(!cursor.refresh());
        // The spy starts after the first refresh, so it counts only requeries caused by the two
        // settings that follow.
        QSignalSpy requeried(&cursor, &RecordCursor::requeried);
        cursor.setRecordSource(RecordSource::beginningWith(Field::Universal, "t"));
        cursor.setDatabaseName(makeFile({{"other", "jiný", {}}}));
        // Neither the new record source nor the new file requeries or reloads the boxes. Only the
        // refresh below applies them, and because "other" does not begin with "t", that refresh
        // finds no row.
        QCOMPARE(requeried.count(), 0);
        QCOMPARE(boxes.uni.boundText(), QString("first"));
        QVERIFY(!cursor.refresh());
        QCOMPARE(cursor.rowCount(), 0);
    }

    // Each kind of record source, judged by the rows the cursor holds.
    void recordSourceRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        // The expected lists are in alphabetical order, not the order in which the entries are
        // made below, so Table and AllRows both come back sorted.
        const QStringList all = {"dog", "hour", "house", "o'clock"};
        QTest::newRow("table") << int(RecordSource::Kind::Table) << 0 << "" << all;
        QTest::newRow("every row") << int(RecordSource::Kind::AllRows) << 0 << "" << all;
        QTest::newRow("foreign beginning") << int(RecordSource::Kind::BeginningWith) << int(Field::Universal)
                                           << "hou" << QStringList{"hour", "house"};
        // This search matches on the Czech field, but the result list is read from the Universal
        // field. For this row both fields hold "o'clock".
        QTest::newRow("czech beginning") << int(RecordSource::Kind::BeginningWith) << int(Field::Czech) << "o'c"
                                         << QStringList{"o'clock"};
        // BeginningWith matches only at the start of the value: "use" occurs inside "house" but
        // gives no row.
        QTest::newRow("no word begins so") << int(RecordSource::Kind::BeginningWith) << int(Field::Universal)
                                           << "use" << QStringList{};
    }
    void recordSourceRows()
    {
        QFETCH(int, kind);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        RecordCursor cursor;
        cursor.setDatabaseName(makeFile({{"house", "dům", {}}, {"hour", "hodina", {}}, {"dog", "pes", {}},
                                         {"o'clock", "o'clock", {}}}));
        // Builds the record source from the row's kind. The field and text columns are used only
        // for BeginningWith.
        cursor.setRecordSource(kind == int(RecordSource::Kind::Table)     ? RecordSource::table()
                               : kind == int(RecordSource::Kind::AllRows) ? RecordSource::allRows()
                                   : RecordSource::beginningWith(Field(field), text.toStdString()));
        QVERIFY(!cursor.refresh());
        QStringList got;
        for (int i = 0; i < cursor.rowCount(); ++i)
            got << cursor.text(i, Field::Universal);
        QCOMPARE(got, rows);
    }

    // The search text is data: quotes and the pattern characters are looked
    // for as themselves, and the match ignores case and accents both ways.
    void search_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const int uni = int(Field::Universal), cz = int(Field::Czech);
        // Case is ignored, but the match is made only at the start: "cab" contains "ab" yet is not
        // found.
        QTest::newRow("letter case") << uni << "AB" << QStringList{"ab", "about", "ABOUT", "ab c"};
        QTest::newRow("quote") << uni << "o'c" << QStringList{"o'clock"};
        // "*", "?", "#" and "[" are taken literally, so "a*" finds only "a*b" and not "about".
        QTest::newRow("star") << uni << "a*" << QStringList{"a*b"};
        QTest::newRow("question mark") << uni << "?" << QStringList{"?x"};
        QTest::newRow("hash and bracket") << uni << "#[" << QStringList{"#[1]"};
        QTest::newRow("no accents typed") << cz << "cesky" << QStringList{"český"};
        QTest::newRow("accents typed, none stored") << uni << "école" << QStringList{"ecole"};
        QTest::newRow("leading blank") << uni << " a" << QStringList{" a"};
        // The trailing blank counts as text, so "ab " finds "ab c" but not "ab" or "about".
        QTest::newRow("trailing blank") << uni << "ab " << QStringList{"ab c"};
        QTest::newRow("nothing matches") << uni << "zzz" << QStringList{};
        // An empty text matches every row that has a value in the field. The rows whose Czech
        // field is empty are left out, which leaves the four listed.
        QTest::newRow("empty: every value") << cz << "" << QStringList{"a", "český", "c", "x"};
    }
    void search()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        // A function-local static, so the file is made once and shared by every row of this test.
        // The cursors here only read it.
        static const QString path = makeFile({{"ab", "a", {}},
                                              {"about", {}, {}},
                                              {"ABOUT", {}, {}},
                                              {"cab", {}, {}},
                                              {{}, "český", {}},
                                              {"o'clock", {}, {}},
                                              {"a*b", {}, {}},
                                              {"?x", {}, {}},
                                              {"#[1]", {}, {}},
                                              {"ecole", "c", {}},
                                              {" a", {}, {}},
                                              {"ab c", "x", {}}});
        RecordCursor cursor;
        cursor.setDatabaseName(path);
        cursor.setRecordSource(RecordSource::beginningWith(Field(field), text.toStdString()));
        QVERIFY(!cursor.refresh());
        QStringList got;
        for (int i = 0; i < cursor.rowCount(); ++i)
            got << cursor.text(i, Field(field));
        // Both lists are sorted before the comparison, so only which values were found matters,
        // not the order they came in.
        got.sort();
        found.sort();
        QCOMPARE(got, found);
        // bof is true only when nothing was found; with any match the cursor stands on a row.
        QCOMPARE(cursor.bof(), found.isEmpty());
    }

    void rowsComeInAlphabeticalOrder()
    {
        RecordCursor cursor;
        cursor.setDatabaseName(makeFile({{"house", "dům", {}}, {"Hat", "klobouk", {}}, {"hour", "hodina", {}},
                                         {"dog", "pes", {}}, {"chalk", "křída", {}}, {"hotel", "hotel", {}}}));
        cursor.setRecordSource(RecordSource::beginningWith(Field::Czech, "h"));
        QVERIFY(!cursor.refresh());
        // Rows are sorted by value, so "hodina" comes before "hotel", although "hour" was made
        // before "hotel".
        QCOMPARE(cursor.text(0, Field::Czech), QString("hodina"));
        QCOMPARE(cursor.text(1, Field::Czech), QString("hotel"));
        cursor.setRecordSource(RecordSource::allRows());
        QVERIFY(!cursor.refresh());
        QStringList all;
        for (int i = 0; i < cursor.rowCount(); ++i)
            all << cursor.text(i, Field::Universal);
        // The sort ignores case, so "Hat" falls between "dog" and "hotel".
        QCOMPARE(all, (QStringList{"chalk", "dog", "Hat", "hotel", "hour", "house"}));
    }

    void bookmarkAfterRefresh()
    {
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(makeFile(threeEntries()));
        QVERIFY(!cursor.refresh());
        QVERIFY(!cursor.moveLast());
        // The bookmark of the last row, "third", is taken before the refresh and used after it.
        const Bookmark third = *cursor.bookmark();
        QVERIFY(!cursor.refresh());
        // A refresh returns the cursor to the first row.
        QCOMPARE(boxes.uni.boundText(), QString("first"));
        QVERIFY(!cursor.setBookmark(third));
        QCOMPARE(boxes.uni.boundText(), QString("third"));
        // A bookmark the cursor does not know fails with NotValidBookmark and leaves the current
        // row where it was.
        QCOMPARE(cursor.setBookmark(Bookmark{999, 9})->number, CursorError::NotValidBookmark);
        QCOMPARE(boxes.uni.boundText(), QString("third"));
        // A row outside the current search is no row of this cursor.
        cursor.setRecordSource(RecordSource::beginningWith(Field::Universal, "se"));
        // The search now finds only "second", so the bookmark for "third" no longer belongs to
        // this cursor.
        QVERIFY(!cursor.refresh());
        QCOMPARE(cursor.setBookmark(third)->number, CursorError::NotValidBookmark);
    }

    void addThenCancel()
    {
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(makeFile(threeEntries()));
        QVERIFY(!cursor.refresh());
        // Standing on "second" before addNew gives cancelUpdate a row to return to.
        QVERIFY(!cursor.moveNext());
        QVERIFY(!cursor.addNew());
        // addNew empties the bound boxes for the new row.
        QCOMPARE(boxes.uni.boundText(), QString());
        boxes.uni.type("new");
        // Cancelling drops the typed "new" and reloads the row that was current before addNew. A
        // second cancel has nothing left to drop.
        QVERIFY(!cursor.cancelUpdate());
        QCOMPARE(boxes.uni.boundText(), QString("second"));
        QCOMPARE(cursor.cancelUpdate()->number, CursorError::NothingPending);
        QVERIFY(!cursor.refresh());
        // The cancelled row was never stored.
        QCOMPARE(cursor.rowCount(), 3);
    }

    void addThenUpdateStaysBehindTheLastRow()
    {
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(makeFile(threeEntries()));
        QVERIFY(!cursor.refresh());
        QVERIFY(!cursor.addNew());
        boxes.uni.type("alpha");
        boxes.cz.type("alfa");
        QVERIFY(!cursor.update());
        QCOMPARE(boxes.uni.boundText(), QString("first")); // back on the row current before
        // Until a refresh, the stored row sits after the last row, so moveLast reaches it.
        QVERIFY(!cursor.moveLast());
        QCOMPARE(boxes.uni.boundText(), QString("alpha"));
        QCOMPARE(boxes.cz.boundText(), QString("alfa"));
        QCOMPARE(boxes.note.boundText(), QString());
        // After the refresh the cursor is on the first row, which sorting has now made "alpha".
        QVERIFY(!cursor.refresh()); // now in its alphabetical place
        QCOMPARE(boxes.uni.boundText(), QString("alpha"));
        // The first update completed the addNew, so nothing is pending any more.
        QCOMPARE(cursor.update()->number, CursorError::NothingPending);
    }

    void editsAreStoredByUpdateAndDroppedByMoves()
    {
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        const QString path = makeFile(threeEntries());
        cursor.setDatabaseName(path);
        QVERIFY(!cursor.refresh());
        boxes.cz.type("prvníček");
        QVERIFY(!cursor.moveNext()); // dropped
        QVERIFY(!cursor.movePrevious());
        // Coming back reloads the stored "první", which shows that the move threw away the typed
        // text.
        QCOMPARE(boxes.cz.boundText(), QString("první"));
        boxes.cz.type("prvníček");
        QVERIFY(!cursor.update());
        // After a successful update the box is no longer marked changed, as if it had just been
        // loaded.
        QVERIFY(!boxes.cz.dataChanged());
        QCOMPARE(boxes.cz.boundText(), QString("prvníček"));
        QVERIFY(!cursor.moveNext());
        QVERIFY(!cursor.movePrevious());
        QCOMPARE(boxes.cz.boundText(), QString("prvníček"));

        RecordCursor other;
        other.setDatabaseName(path);
        QVERIFY(!other.refresh());
        // A second cursor on the same file reads the stored change. Row 0 is "first" in sorted
        // order, and its note still holds "1".
        QCOMPARE(other.text(0, Field::Czech), QString("prvníček"));
        QCOMPARE(other.text(0, Field::Note), QString("1"));
    }

    void anotherCursorsChangeIsSeenAfterRefresh()
    {
        const QString path = makeFile(threeEntries());
        RecordCursor a, b;
        a.setDatabaseName(path);
        b.setDatabaseName(path);
        QVERIFY(!a.refresh());
        QVERIFY(!b.refresh());
        Bound boxes;
        boxes.bindTo(a);
        QVERIFY(!a.addNew());
        boxes.uni.type("four");
        QVERIFY(!a.update());
        QCOMPARE(b.rowCount(), 3); // independent until its Refresh
        QVERIFY(!b.refresh());
        QCOMPARE(b.rowCount(), 4);
        // A change by another program, straight after: the stamp alone may
        // not tell, the contents do.
        fixture::addEntry(path.toStdString(), {"five", "pět", {}});
        // The other program's row reaches b on this refresh, even though it was written straight
        // after b's previous refresh.
        QVERIFY(!b.refresh());
        QCOMPARE(b.rowCount(), 5);
        // b deletes its current row. a sees the lower count only after its own refresh.
        QVERIFY(!b.deleteRow());
        QVERIFY(!a.refresh());
        QCOMPARE(a.rowCount(), 4);
    }

    void unopenableFilesNameFileAndReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("number");
        QTest::newRow("not an Access file") << QByteArray("just some text, not a database at all") << int(CursorError::NotADatabase);
        // A zero-length file also fails as NotADatabase.
        QTest::newRow("empty") << QByteArray() << int(CursorError::NotADatabase);
    }
    void unopenableFilesNameFileAndReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, number);
        const QString path = makeFile(threeEntries());
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(path);
        QVERIFY(!cursor.refresh());
        // The file is spoiled only after a successful refresh, so the cursor has rows and box text
        // to keep.
        overwrite(path, bytes.toStdString());
        const auto failure = cursor.refresh();
        QVERIFY(failure);
        QCOMPARE(int(failure->number), number);
        // The description must name the file's path. If it does not, the description itself is
        // printed.
        QVERIFY2(QString::fromStdString(failure->description).contains(path), failure->description.c_str());
        // The cursor keeps what it had.
        QCOMPARE(cursor.rowCount(), 3);
        QCOMPARE(boxes.uni.boundText(), QString("first"));
    }

    // An engine failure whose message is already complete for the user (here
    // a rollback journal beside the file that cannot be removed, the disk
    // failing) is told by the step that met it: a read cannot open the file,
    // a write is refused. A failure of the reading half is NotADatabase (see
    // above).
    void engineRefusalsAreToldByTheStepThatMetThem_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("number");
        QTest::newRow("refresh") << "refresh" << int(CursorError::CannotOpen);
        QTest::newRow("new row") << "new row" << int(CursorError::WriteRefused);
        QTest::newRow("edit, the row checked first") << "edit" << int(CursorError::CannotOpen);
    }
    void engineRefusalsAreToldByTheStepThatMetThem()
    {
        QFETCH(QString, step);
        QFETCH(int, number);
        const QString path = makeFile(threeEntries());
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(path);
        // For "edit" and "new row", the table is read first while no fault is armed. The typed
        // note then gives update something to write.
        if (step != "refresh") {
            QVERIFY(!cursor.refresh());
            if (step == "new row")
                QVERIFY(!cursor.addNew());
            boxes.note.type("typed");
        }
        const QString journal = path + "-journal";
        // A journal cut short, which the next lock removes; the removal fails.
        std::ofstream(journal.toStdString()) << "cut short";
        // The fault is armed only around the one call under test and disarmed straight after, so
        // the cleanup below runs without injected faults.
        jet::os::fault::arm({.failAt = 1});
        const auto failure = step == "refresh" ? cursor.refresh() : cursor.update();
        jet::os::fault::disarm();
        QVERIFY(failure);
        QCOMPARE(int(failure->number), number);
        // The description must name the journal, the file the engine could not deal with.
        QVERIFY2(QString::fromStdString(failure->description).contains(journal), failure->description.c_str());
        // The journal must still exist, since removing it failed. Removing it here checks that and
        // tidies the directory.
        QVERIFY(QFile::remove(journal));
    }

    void missingFileAndTable()
    {
        RecordCursor cursor;
        cursor.setDatabaseName(dir_.filePath("none.mdb"));
        auto failure = cursor.refresh();
        QVERIFY(failure);
        QCOMPARE(failure->number, CursorError::FileNotFound);
        QVERIFY(QString::fromStdString(failure->description).contains("none.mdb"));
        // After a refresh that cannot find the file, hasFile reports false.
        QVERIFY(!cursor.hasFile());

        const QString other = dir_.filePath("other.mdb");
        // A copy of an empty database from the test data. It opens, but it has no "Slovicka"
        // table, which the description must name.
        QVERIFY(QFile::copy(QStringLiteral(LEXARA_TESTDATA_DIR "/mdb/emptyJet4.mdb"), other));
        cursor.setDatabaseName(other);
        failure = cursor.refresh();
        QVERIFY(failure);
        QCOMPARE(failure->number, CursorError::NoSuchTable);
        QVERIFY(QString::fromStdString(failure->description).contains("Slovicka"));
    }

    // Failures go out through failed(), each once until a Refresh succeeds.
    void failuresToldOnceUntilARefresh()
    {
        RecordCursor cursor;
        QStringList told;
        connect(&cursor, &RecordCursor::failed, this,
                [&](const CursorError& f) { told << QString::fromStdString(f.description); });
        const CursorError failure{CursorError::FileNotFound, "Could not find file 'x.mdb'."};
        cursor.tell(failure);
        cursor.tell(failure);
        QCOMPARE(told, QStringList{"Could not find file 'x.mdb'."});

        // A search in a cursor that never had a file tells nothing.
        RecordCursor fresh;
        // fresh has a file name but never had a working file, so its failed refresh is not told,
        // and told keeps its single entry.
        connect(&fresh, &RecordCursor::failed, this, [&](const CursorError&) { told << "fresh"; });
        fresh.setDatabaseName(dir_.filePath(QStringLiteral("none.mdb")));
        fresh.refreshOrTell();
        QCOMPARE(told.size(), 1);

        // A file spoiled under the cursor: told once, the rows stay; told
        // again after a Refresh has succeeded.
        told.clear();
        const QString path = makeFile(threeEntries());
        cursor.setDatabaseName(path);
        QVERIFY(!cursor.refresh());
        overwrite(path, "no longer a database");
        // Two refreshes of the spoiled file tell only one failure, and the three rows read before
        // are kept.
        cursor.refreshOrTell();
        cursor.refreshOrTell();
        QCOMPARE(told.size(), 1);
        QCOMPARE(cursor.rowCount(), 3);
        QVERIFY(QFile::remove(path));
        // The file is rebuilt under the same path so that a refresh succeeds. That success allows
        // the next failure to be told again.
        fixture::makeDictionary(path.toStdString(), threeEntries());
        QVERIFY(!cursor.refresh());
        overwrite(path, "spoiled again");
        cursor.refreshOrTell();
        QCOMPARE(told.size(), 2);
    }

    // A write by a row's address goes only to the row the cursor shows: when
    // the file was replaced, or the row changed or removed by another
    // program, the write is refused and the file is left as it is.
    void writesCheckTheRowShown_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("remove");
        // Each of the three outside changes is tried with both update and delete, giving six rows
        // in all.
        for (const char* e : {"file replaced", "row changed", "row removed, another added"}) {
            QTest::addRow("%s, update", e) << QString::fromLatin1(e) << false;
            QTest::addRow("%s, delete", e) << QString::fromLatin1(e) << true;
        }
    }
    void writesCheckTheRowShown()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, remove);
        const QString path = makeFile(threeEntries());
        // stale gets its own WordTableStore, and each cursor below gets another, so their writes
        // go through separate stores.
        WordTableStore store;
        RecordCursor stale(store);
        Bound boxes;
        boxes.bindTo(stale);
        stale.setDatabaseName(path);
        QVERIFY(!stale.refresh());
        QCOMPARE(boxes.uni.boundText(), QString("first"));

        if (elsewhere == "file replaced") {
            // As `lexara-import --rebuild` does: a new file renamed over the old.
            const QString other = makeFile({{"alpha", "a", "x"}, {"beta", "b", "y"}, {"gamma", "c", "z"}});
            // rename must return 0. The replacing file no longer holds the row "first" that stale
            // shows.
            QCOMPARE(std::rename(other.toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
        } else {
            WordTableStore otherStore;
            RecordCursor other(otherStore);
            Bound otherBoxes;
            otherBoxes.bindTo(other);
            other.setDatabaseName(path);
            QVERIFY(!other.refresh());
            if (elsewhere == "row changed") {
                otherBoxes.note.type("changed");
                QVERIFY(!other.update());
            } else {
                // other deletes "first" and then adds "newcomer", so the address stale holds for
                // "first" may now belong to a different row.
                QVERIFY(!other.deleteRow());
                QVERIFY(!other.addNew());
                otherBoxes.uni.type("newcomer");
                QVERIFY(!other.update());
            }
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file's bytes are read before the refused write and compared after it, which shows
        // that nothing was written.
        const QByteArray before = file.readAll();
        file.close();

        RecordCursor::Failure failure;
        if (remove) {
            failure = stale.deleteRow();
        } else {
            boxes.note.type("meant for first");
            failure = stale.update();
        }
        QVERIFY(failure);
        QCOMPARE(failure->number, std::int16_t(CursorError::ChangedElsewhere));
        QVERIFY2(QString::fromStdString(failure->description).contains(path), failure->description.c_str());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();

        // Shown afresh, the file takes the change.
        QVERIFY(!stale.refresh());
        // After its refresh, stale stands on the first row of the file as it now is, and the write
        // goes there. The reader's row 0 is that same row, so its note shows "afresh".
        boxes.note.type("afresh");
        QVERIFY(!stale.update());
        WordTableStore readerStore;
        RecordCursor reader(readerStore);
        reader.setDatabaseName(path);
        QVERIFY(!reader.refresh());
        QCOMPARE(reader.text(0, Field::Note), QString("afresh"));
    }

    // A removed row's address may go to a row added after it; the cursor
    // still shows the new row and writes to it, never to the removed one.
    void rowAddedAfterARemovalInOneCursor()
    {
        const QString path = makeFile(threeEntries());
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(path);
        QVERIFY(!cursor.refresh());
        // The bookmark of the current row, "first", taken before that row is deleted.
        const Bookmark removed = *cursor.bookmark();
        QVERIFY(!cursor.deleteRow());
        QVERIFY(!cursor.addNew());
        boxes.uni.type("fourth");
        QVERIFY(!cursor.update());
        // Before any refresh the added row is the last one, so moveLast finds "fourth".
        QVERIFY(!cursor.moveLast());
        QCOMPARE(boxes.uni.boundText(), QString("fourth"));
        const Bookmark added = *cursor.bookmark();
        // The engine may or may not reuse the removed row's address. Both outcomes pass; a
        // different address only logs a note.
        if (added != removed)
            qInfo("the engine gave the new row an address of its own");
        boxes.note.type("4");
        // The note is written to "fourth", whatever address it has.
        QVERIFY(!cursor.update());
        QVERIFY(!cursor.moveFirst());
        QCOMPARE(boxes.uni.boundText(), QString("second"));
        // Unless the address was reused, the removed row's bookmark must be refused.
        QVERIFY(cursor.setBookmark(removed, 0) || added == removed);

        WordTableStore readerStore;
        RecordCursor reader(readerStore);
        reader.setDatabaseName(path);
        QVERIFY(!reader.refresh());
        QStringList rows;
        for (int i = 0; i < reader.rowCount(); ++i)
            rows << reader.text(i, Field::Universal) + u'|' + reader.text(i, Field::Note);
        // The rows are sorted, so the check does not depend on the order the reader returns them
        // in. "first" and its note "1" are gone, and "4" went to "fourth".
        rows.sort();
        QCOMPARE(rows, (QStringList{"fourth|4", "second|2", "third|3"}));
    }

    // A row with nothing in it is never stored: the new row stays pending
    // with what was typed, and an edit that empties a row is refused.
    void emptyEntryRefused()
    {
        const QString path = makeFile(threeEntries());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        cursor.setDatabaseName(path);
        QVERIFY(!cursor.refresh());
        QVERIFY(!cursor.addNew());
        // An addNew followed by an update with nothing typed is refused.
        auto failure = cursor.update();
        QVERIFY(failure);
        QCOMPARE(failure->number, std::int16_t(CursorError::EmptyEntry));
        // Blanks alone count as empty.
        boxes.cz.type("  ");
        failure = cursor.update();
        QVERIFY(failure);
        QCOMPARE(failure->number, std::int16_t(CursorError::EmptyEntry));
        // The new row stays pending and the typed blanks stay in the box. cancelUpdate then
        // returns to "first".
        QVERIFY(cursor.addNewPending());
        QCOMPARE(boxes.cz.boundText(), QString("  "));
        QVERIFY(!cursor.cancelUpdate());

        boxes.uni.type("");
        boxes.cz.type("");
        boxes.note.type("");
        // Emptying every field of "first" is refused, and the bytes compared below show the file
        // was left unchanged.
        failure = cursor.update();
        QVERIFY(failure);
        QCOMPARE(failure->number, std::int16_t(CursorError::EmptyEntry));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Emptying two of the three fields is a change like any other.
        boxes.uni.type("first");
        QVERIFY(!cursor.update());
    }

    // A file that another program holds locked: the Refresh gives up after
    // the wait allowed, says Busy, and is tried again until the file is free;
    // a write gives up too and keeps what was typed.
    void busyFileIsTriedAgain()
    {
        const QString path = makeFile(threeEntries());
        // The lock wait is cut to 50 ms so the refresh gives up quickly. The scope guard sets it
        // back when the test ends, even after a failed check.
        jet::setLockWait(std::chrono::milliseconds(50));
        const auto restore = qScopeGuard([] { jet::setLockWait(std::chrono::milliseconds(-1)); });
        int error = 0;
        // holder opens the file directly and takes an exclusive lock, standing in for the other
        // program.
        auto holder = jet::os::File::open(path.toStdString(), jet::os::File::Mode::ReadWrite, error);
        QVERIFY(holder);
        QCOMPARE(holder->lock(jet::os::LockKind::Exclusive), 0);

        RecordCursor cursor;
        Bound boxes;
        boxes.bindTo(cursor);
        // Counts each change of the busy state.
        QSignalSpy busy(&cursor, &RecordCursor::busyChanged);
        cursor.setDatabaseName(path);
        const auto failure = cursor.refresh();
        QVERIFY(failure);
        QCOMPARE(failure->number, std::int16_t(CursorError::Busy));
        QVERIFY(cursor.busy());
        QCOMPARE(busy.size(), 1);
        // No rows were read while the file was locked.
        QCOMPARE(cursor.rowCount(), 0);
        // After twice the retry interval the cursor has tried again and is still busy, and
        // busyChanged has not fired a second time.
        QTest::qWait(2 * RecordCursor::kRetryMs); // tried again, still busy
        QVERIFY(cursor.busy());
        QCOMPARE(busy.size(), 1);

        holder->unlock();
        // QTRY_VERIFY keeps the event loop running until a retry succeeds. The rows and the first
        // row's text then arrive, and busyChanged fires a second time.
        QTRY_VERIFY(!cursor.busy());
        QCOMPARE(cursor.rowCount(), 3);
        QCOMPARE(busy.size(), 2);
        QCOMPARE(boxes.uni.boundText(), QString("first"));

        // A write meets the lock: refused as Busy, the typed text stays.
        QCOMPARE(holder->lock(jet::os::LockKind::Exclusive), 0);
        boxes.note.type("typed");
        const auto write = cursor.update();
        QVERIFY(write);
        QCOMPARE(write->number, std::int16_t(CursorError::Busy));
        // The refused write keeps the typed note in the box, so the update after the unlock
        // succeeds.
        QCOMPARE(boxes.note.boundText(), QString("typed"));
        holder->unlock();
        QVERIFY(!cursor.update());
    }

    void listModelFollowsRefresh()
    {
        RecordCursor cursor;
        // The model lists the Czech field of the cursor's rows.
        WordListModel model(cursor, Field::Czech);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        cursor.setDatabaseName(makeFile(threeEntries()));
        QVERIFY(!cursor.refresh());
        // The model is reset once, by the refresh.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0).data().toString(), QString("první"));
        Bookmark b;
        // bookmarkOf gives the bookmark of row 2. setBookmark is also given that row number, and
        // the current position then shows "třetí".
        QVERIFY(model.bookmarkOf(2, b));
        QVERIFY(!cursor.setBookmark(b, 2));
        QCOMPARE(cursor.text(cursor.position(), Field::Czech), QString("třetí"));
        // BookmarkRole gives the bookmark as a number, and fromNumber must turn it back into the
        // same bookmark.
        QCOMPARE(WordListModel::fromNumber(model.index(2).data(WordListModel::BookmarkRole).toULongLong()), b);
    }
};

// The moc include is needed because the Q_OBJECT test class is defined in this .cpp file.
QTEST_GUILESS_MAIN(RecordCursorTest)
#include "tst_recordcursor.moc"
