// The user database file: made new with its schema in WAL mode, a damaged
// file kept aside and never emptied, a newer program's file left alone, a
// program killed at each step of a write losing nothing it had committed,
// and two programs writing at once losing nothing of each other's.

#include "userdata/History.h"
#include "userdata/UserDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using userdata::EntryKey;
using userdata::History;
using userdata::UserDatabase;

namespace {

// Runs one statement on the database's connection and returns the first column of its first row. A
// failed statement, or one with no rows, gives an invalid QVariant, so the comparison made on it
// fails instead of throwing.
QVariant scalar(UserDatabase& database, const QString& statement)
{
    QSqlQuery query(database.connection());
    if (!query.exec(statement) || !query.next())
        return {};
    return query.value(0);
}

// Replaces the file at path with bytes. QVERIFY returns from this helper only: a failed open marks
// the test failed, but the caller goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing or unreadable file reads as an empty array, which is unequal to any content the tests
// compare it with.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The numbers that the child said were committed.
QList<int> committedBy(QProcess& child)
{
    QList<int> numbers;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        // Only lines that begin "committed " count, and the number after that 10-character prefix
        // is parsed, so "committed 2" gives 2.
        if (line.startsWith("committed "))
            numbers.append(line.mid(10).toInt());
    }
    return numbers;
}

} // namespace

class UserDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void newFileHasSchemaAndWal()
    {
        QTemporaryDir folder;
        // The path lies under folders that do not exist yet, so the checks below show the file is
        // made there anyway.
        const QString path = UserDatabase::pathIn(folder.path() + QStringLiteral("/not/yet/there"));
        UserDatabase database(path);
        QCOMPARE(database.open(), UserDatabase::Opened::Ready);
        QVERIFY(QFile::exists(path));
        // journal_mode reports "wal" when the file is in WAL mode, and user_version must equal the
        // program's schema version.
        QCOMPARE(scalar(database, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(scalar(database, QStringLiteral("PRAGMA user_version")).toInt(), UserDatabase::kSchemaVersion);
        for (const char* table : {"entry", "history", "word_list", "list_entry", "review", "setting"}) {
            // Each table must appear exactly once among the schema's names; a missing table counts
            // 0.
            QCOMPARE(scalar(database, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'")
                                          .arg(QLatin1String(table))).toInt(), 1);
        }
    }

    void reopenKeepsWhatWasWritten()
    {
        QTemporaryDir folder;
        const QString path = UserDatabase::pathIn(folder.path());
        {
            UserDatabase database(path);
            QCOMPARE(database.open(), UserDatabase::Opened::Ready);
            // The block ends the first UserDatabase before the second opens the same file, so the
            // item counted below must come from the file itself.
            QVERIFY(History(database).record({QStringLiteral("DeCz"), QStringLiteral("Hund"), QStringLiteral("pes"), {}}));
        }
        UserDatabase again(path);
        QCOMPARE(again.open(), UserDatabase::Opened::Ready);
        QCOMPARE(History(again).items().size(), std::size_t(1));
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The repeated text makes a file of several kilobytes that is not an SQLite file at all.
        QTest::newRow("not a database") << QByteArray("this is a text file, not SQLite\n").repeated(200);
        // A sound header whose first page is overwritten past it.
        QTest::newRow("torn pages") << QByteArray();
    }

    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = UserDatabase::pathIn(folder.path());
        // An empty row is the torn-pages case: a real database of 200 history entries is built
        // first and then damaged.
        if (bytes.isEmpty()) {
            {
                UserDatabase database(path);
                QCOMPARE(database.open(), UserDatabase::Opened::Ready);
                History history(database);
                for (int i = 0; i < 200; ++i)
                    QVERIFY(history.record({QStringLiteral("EnCz"), QStringLiteral("w%1").arg(i), QStringLiteral("s"), {}}));
                // A TRUNCATE checkpoint copies the journal's pages into the main file, so the
                // bytes read next hold all 200 rows and damaging them damages the database.
                QVERIFY(database.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            }
            bytes = readBytes(path);
            // More than 8192 bytes makes sure there are pages past the first to overwrite.
            QVERIFY(bytes.size() > 8192);
            // Garbage over the pages after the first (the schema page stays).
            for (qsizetype i = 4096; i < bytes.size(); ++i)
                bytes[i] = char(0xA5 ^ (i * 7));
        }
        // In both cases the damaged bytes now stand in place of the database file.
        writeBytes(path, bytes);

        UserDatabase database(path);
        // KeptAside means the open moved the bad file away and started a new one, and isReady
        // shows that the new one is usable.
        QCOMPARE(database.open(), UserDatabase::Opened::KeptAside);
        QVERIFY(database.isReady());
        // The damaged file is there as it was, under another name.
        QVERIFY(!database.keptAsidePath().isEmpty());
        // Byte-for-byte equality shows the damaged file was moved as it was, not emptied or
        // repaired.
        QCOMPARE(readBytes(database.keptAsidePath()), bytes);
        // And the new one works.
        History history(database);
        QVERIFY(history.record({QStringLiteral("EnCz"), QStringLiteral("dog"), QStringLiteral("pes"), {}}));
        // Exactly one item shows that the new file started empty and that none of the 200 damaged
        // rows came back.
        QCOMPARE(history.items().size(), std::size_t(1));
    }

    void newerProgramsFileIsLeftAlone()
    {
        QTemporaryDir folder;
        const QString path = UserDatabase::pathIn(folder.path());
        {
            UserDatabase database(path);
            QCOMPARE(database.open(), UserDatabase::Opened::Ready);
            // A user_version above kSchemaVersion makes the file look as if a newer program had
            // written it.
            QVERIFY(database.exec(QStringLiteral("PRAGMA user_version=99")));
        }
        // Taken after the first database is closed, so the bytes include everything it wrote.
        const QByteArray before = readBytes(path);
        UserDatabase database(path);
        QCOMPARE(database.open(), UserDatabase::Opened::Unavailable);
        QVERIFY(database.error().contains(QLatin1String("newer")));
        QVERIFY(!database.isReady());
        // Once the open is refused, writes through History must fail too.
        QVERIFY(!History(database).record({QStringLiteral("EnCz"), QStringLiteral("a"), QStringLiteral("b"), {}}));
        QCOMPARE(readBytes(path), before);
        // The file is unchanged and no file matching *.damaged-* appears, so the newer file was
        // neither rewritten nor kept aside.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.damaged-*")}).size(), 0);
    }

    // A program killed at a step of its write number 3: the writes before
    // it are all there; the killed one is there only when it had committed.
    void killedProgramLosesNothingCommitted_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("killedWriteKept");
        // The second column says whether "word 3", the killed write, must survive a kill at that
        // step.
        QTest::newRow("begun") << QStringLiteral("begun") << false;
        QTest::newRow("written, not committed") << QStringLiteral("written") << false;
        QTest::newRow("committed") << QStringLiteral("committed") << true;
    }

    void killedProgramLosesNothingCommitted()
    {
        QFETCH(QString, step);
        QFETCH(bool, killedWriteKept);
        QTemporaryDir folder;
        const QString path = UserDatabase::pathIn(folder.path());
        QProcess child;
        // The child is asked for 10 writes and kills itself at the given step of write 3, so
        // writes 4 to 9 never happen.
        child.start(QStringLiteral(USERDATA_CHILD), {path, QStringLiteral("record"), QStringLiteral("10"),
                                                     QStringLiteral("3"), step});
        QVERIFY(child.waitForFinished(30000));
        // CrashExit shows that the child died by the signal and did not return.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Writes 0 to 2 returned before the kill. Even in the "committed" case write 3 prints
        // nothing, because the kill comes inside the write, before it returns.
        QCOMPARE(committedBy(child), (QList<int>{0, 1, 2}));
        // Its journal is left behind as the kill left it.
        QVERIFY(QFile::exists(path + QStringLiteral("-wal")));

        UserDatabase database(path);
        QCOMPARE(database.open(), UserDatabase::Opened::Ready);
        // Opening must cope with the journal that the kill left behind; integrity_check then
        // reports "ok".
        QCOMPARE(scalar(database, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QStringList words;
        for (const auto& item : History(database).items())
            words.append(item.key.foreign);
        // Sorted because the order of items() is not under test here; "word 0" to "word 3" sort in
        // the order of their numbers.
        words.sort();
        QStringList expected{QStringLiteral("word 0"), QStringLiteral("word 1"), QStringLiteral("word 2")};
        if (killedWriteKept)
            expected.append(QStringLiteral("word 3"));
        QCOMPARE(words, expected);
    }

    // Two programs counting one entry at once: every look of each is counted.
    void twoProgramsLoseNoChange()
    {
        QTemporaryDir folder;
        const QString path = UserDatabase::pathIn(folder.path());
        constexpr int kEach = 150;
        QProcess first;
        QProcess second;
        for (QProcess* child : {&first, &second})
            child->start(QStringLiteral(USERDATA_CHILD), {path, QStringLiteral("same"), QString::number(kEach)});
        for (QProcess* child : {&first, &second}) {
            QVERIFY(child->waitForFinished(60000));
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            // Exit code 0 means every record call in that child succeeded; otherwise its standard
            // error, which holds the database error, becomes the failure message.
            QVERIFY2(child->exitCode() == 0, child->readAllStandardError().constData());
        }
        UserDatabase database(path);
        QCOMPARE(database.open(), UserDatabase::Opened::Ready);
        const auto items = History(database).items();
        QCOMPARE(items.size(), std::size_t(1));
        // One entry counted 300 times: an update lost between the two programs would show as a
        // smaller count.
        QCOMPARE(items[0].count, 2 * kEach);
    }
};

QTEST_GUILESS_MAIN(UserDatabaseTest)
#include "tst_userdatabase.moc"
