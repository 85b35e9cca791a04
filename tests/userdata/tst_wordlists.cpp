// The word lists: "My words" made once and found again (also after it was
// renamed or removed), named lists, an entry once a list, removing, moving
// between lists, renaming and removing a list, entries in the order added.

#include "userdata/UserDatabase.h"
#include "userdata/WordLists.h"

#include <QTemporaryDir>
#include <QTest>

using userdata::EntryKey;
using userdata::UserDatabase;
using userdata::WordLists;

namespace {

// Builds an EnCz key whose Czech side defaults to "x", so key("cat") and key("cat", "kočka") are
// different entries.
EntryKey key(const char* foreign, const char* czech = "x")
{
    return {QStringLiteral("EnCz"), QString::fromUtf8(foreign), QString::fromUtf8(czech), QString()};
}

// The foreign words of the list's entries in the order that entries() returns, which the tests
// expect to be the order they were added.
QStringList words(const WordLists& lists, qint64 list)
{
    QStringList out;
    for (const auto& e : lists.entries(list))
        out.append(e.key.foreign);
    return out;
}

} // namespace

class WordListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    // Each test gets a fresh database, made in init() and dropped in cleanup().
    std::unique_ptr<UserDatabase> database_;
    // Each read of the clock returns one more than the last, starting at this value, so times
    // stored one after another are distinct and increasing.
    qint64 now_ = 1'700'000'000;

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        database_ = std::make_unique<UserDatabase>(UserDatabase::pathIn(folder_->path()));
        QCOMPARE(database_->open(), UserDatabase::Opened::Ready);
        database_->setClock([this] { return now_++; });
    }
    void cleanup()
    {
        // The database goes first, so its file is closed before the temporary folder is deleted.
        database_.reset();
        folder_.reset();
    }

    void defaultListMadeOnceAndKept()
    {
        WordLists lists(*database_);
        // defaultList gives an optional list id; the name passed is used only when the list has to
        // be made.
        const auto mine = lists.defaultList(QStringLiteral("My words"));
        QVERIFY(mine);
        // Asked again in another interface language: the same list.
        QCOMPARE(lists.defaultList(QStringLiteral("Moje slovíčka")), mine);
        QVERIFY(lists.rename(*mine, QStringLiteral("Vocabulary")));
        // Still found after the rename, so the default list is not looked up by its name.
        QCOMPARE(lists.defaultList(QStringLiteral("My words")), mine);
        QCOMPARE(lists.lists().size(), std::size_t(1));
        // Removed: a new one is made.
        QVERIFY(lists.removeList(*mine));
        const auto again = lists.defaultList(QStringLiteral("My words"));
        QVERIFY(again);
        // After its removal a new list is made, with the name now passed and no entries.
        QCOMPARE(lists.list(*again)->name, QStringLiteral("My words"));
        QCOMPARE(lists.list(*again)->size, 0);
    }

    void addRemoveOncePerList()
    {
        WordLists lists(*database_);
        const qint64 a = *lists.create(QStringLiteral("A"));
        QVERIFY(lists.add(a, key("dog")));
        QVERIFY(lists.add(a, key("cat")));
        // Adding an entry the list already holds still succeeds but adds no second row; the size
        // below stays 2.
        QVERIFY(lists.add(a, key("dog"))); // there already: nothing more
        QCOMPARE(words(lists, a), (QStringList{QStringLiteral("dog"), QStringLiteral("cat")}));
        QCOMPARE(lists.list(a)->size, 2);
        QVERIFY(lists.contains(a, key("cat")));
        // The same foreign word with a different Czech side is a different entry.
        QVERIFY(!lists.contains(a, key("cat", "kočka")));
        QVERIFY(lists.remove(a, key("dog")));
        QCOMPARE(words(lists, a), QStringList{QStringLiteral("cat")});
        // A key with empty foreign and Czech words is refused.
        QVERIFY(!lists.add(a, EntryKey{QStringLiteral("EnCz"), {}, {}, {}}));
    }

    void namesBlankOrTakenRefused()
    {
        WordLists lists(*database_);
        // The name is trimmed before it is stored, so "  Verbs " becomes "Verbs", and that then
        // blocks a second "Verbs".
        QVERIFY(lists.create(QStringLiteral("  Verbs ")));
        QCOMPARE(lists.lists().front().name, QStringLiteral("Verbs"));
        QVERIFY(!lists.create(QStringLiteral("Verbs")));
        // A name that is blank once trimmed is refused.
        QVERIFY(!lists.create(QStringLiteral("   ")));
        const qint64 other = *lists.create(QStringLiteral("Nouns"));
        QVERIFY(!lists.rename(other, QStringLiteral("Verbs")));
        QVERIFY(!lists.rename(other, QString()));
        // Failed renames leave the old name in place.
        QCOMPARE(lists.list(other)->name, QStringLiteral("Nouns"));
    }

    void moveBetweenLists()
    {
        WordLists lists(*database_);
        const qint64 a = *lists.create(QStringLiteral("A"));
        const qint64 b = *lists.create(QStringLiteral("B"));
        QVERIFY(lists.add(a, key("dog")));
        QVERIFY(lists.add(a, key("cat")));
        QVERIFY(lists.add(b, key("cat")));
        QVERIFY(lists.move(a, b, key("dog")));
        QVERIFY(lists.move(a, b, key("cat"))); // in both: once in B
        QVERIFY(words(lists, a).isEmpty());
        // B lists dog before cat, although cat was in B first, so the order is not the order of
        // arrival in B.
        QCOMPARE(words(lists, b), (QStringList{QStringLiteral("dog"), QStringLiteral("cat")}));
        // Moving an entry that the source list does not hold fails.
        QVERIFY(!lists.move(a, b, key("cow"))); // not there
    }

    void removingAListKeepsOthers()
    {
        WordLists lists(*database_);
        const qint64 a = *lists.create(QStringLiteral("A"));
        const qint64 b = *lists.create(QStringLiteral("B"));
        QVERIFY(lists.add(a, key("dog")));
        QVERIFY(lists.add(b, key("dog")));
        QVERIFY(lists.removeList(a));
        QCOMPARE(lists.lists().size(), std::size_t(1));
        // Removing A leaves B's copy of the same entry.
        QCOMPARE(words(lists, b), QStringList{QStringLiteral("dog")});
    }
};

QTEST_GUILESS_MAIN(WordListsTest)
#include "tst_wordlists.moc"
