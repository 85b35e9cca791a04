// The history: counts and the last time per entry, newest first, an entry
// told apart by its dictionary and all three texts, removing one, clearing
// all, and keeping none.

#include "userdata/History.h"
#include "userdata/UserDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using userdata::EntryKey;
using userdata::History;
using userdata::UserDatabase;

// Each slot gets a fresh user database in its own temporary folder, as init runs before every test
// and cleanup after it; the clock reads now_, so recorded times can be compared exactly.
class HistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<UserDatabase> database_;
    qint64 now_ = 1'700'000'000;

    // hund and dog share the Czech word pes but differ in dictionary and foreign word; katze is
    // the one with a note.
    const EntryKey hund{QStringLiteral("DeCz"), QStringLiteral("Hund"), QStringLiteral("pes"), QString()};
    const EntryKey katze{QStringLiteral("DeCz"), QStringLiteral("Katze"), QStringLiteral("kočka"), QStringLiteral("die")};
    const EntryKey dog{QStringLiteral("EnCz"), QStringLiteral("dog"), QStringLiteral("pes"), QString()};

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        database_ = std::make_unique<UserDatabase>(UserDatabase::pathIn(folder_->path()));
        QCOMPARE(database_->open(), UserDatabase::Opened::Ready);
        database_->setClock([this] { return now_; });
    }
    void cleanup()
    {
        // The database is released before the folder holding its file is removed.
        database_.reset();
        folder_.reset();
    }

    void countsAndNewestFirst()
    {
        History history(*database_);
        QVERIFY(history.record(hund));
        now_ += 10;
        QVERIFY(history.record(katze));
        now_ += 10;
        // hund seen again: its count goes to 2 and its time to now_, which puts it ahead of katze,
        // seen ten seconds before.
        QVERIFY(history.record(hund));
        const auto items = history.items();
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[0].key, hund);
        QCOMPARE(items[0].count, 2);
        QCOMPARE(items[0].lastSeen, now_);
        QCOMPARE(items[1].key, katze);
        QCOMPARE(items[1].count, 1);
        QCOMPARE(items[1].lastSeen, now_ - 10);
    }

    // The same words in another dictionary, or with another note, are
    // another entry; a null note and an empty one are one.
    void entryIsItsDictionaryAndTexts()
    {
        History history(*database_);
        QVERIFY(history.record(hund));
        QVERIFY(history.record(dog));
        EntryKey emptyNote = hund;
        // An empty but non-null note, where hund has a null one; it adds to hund's count, so the
        // three items are hund twice, dog and hund with der.
        emptyNote.note = QLatin1String("");
        QVERIFY(history.record(emptyNote));
        EntryKey otherNote = hund;
        otherNote.note = QStringLiteral("der");
        QVERIFY(history.record(otherNote));
        const auto items = history.items();
        QCOMPARE(items.size(), std::size_t(3));
        int hundCount = 0;
        for (const auto& item : items)
            hundCount += item.key == hund ? item.count : 0;
        QCOMPARE(hundCount, 2);
    }

    void removeOneAndClearAll()
    {
        History history(*database_);
        QVERIFY(history.record(hund));
        QVERIFY(history.record(katze));
        QVERIFY(history.record(dog));
        QVERIFY(history.remove(katze));
        auto items = history.items();
        QCOMPARE(items.size(), std::size_t(2));
        QVERIFY(std::none_of(items.begin(), items.end(), [&](const auto& i) { return i.key == katze; }));
        // Removing an entry that is not there still succeeds.
        QVERIFY(history.remove(katze)); // not there: nothing to do
        QVERIFY(history.clear());
        QVERIFY(history.items().empty());
    }

    void keepNone()
    {
        History history(*database_);
        QVERIFY(!history.keepsNone());
        QVERIFY(history.record(hund));
        QVERIFY(history.setKeepNone(true));
        QVERIFY(history.keepsNone());
        // While nothing is kept, record still succeeds but stores nothing, and the hund recorded
        // before stays.
        QVERIFY(history.record(katze));
        QCOMPARE(history.items().size(), std::size_t(1));
        QVERIFY(history.setKeepNone(false));
        QVERIFY(history.record(katze));
        QCOMPARE(history.items().size(), std::size_t(2));
    }

    void emptyEntryIsNotRecorded()
    {
        History history(*database_);
        // With no foreign or Czech text the call succeeds and stores nothing, even with a note.
        QVERIFY(history.record(EntryKey{QStringLiteral("EnCz"), {}, {}, QStringLiteral("x")}));
        QVERIFY(history.items().empty());
    }
};

QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_history.moc"
