// The review: SM-2's intervals and ease for each grade, an entry graded
// good each time it comes due over simulated days, a forgotten one starting
// over, the entries due in a list, and typed answers judged without case,
// accents or blanks, any of several answers right.

#include "userdata/Review.h"
#include "userdata/UserDatabase.h"
#include "userdata/WordLists.h"

#include <QTemporaryDir>
#include <QTest>

using userdata::EntryKey;
using userdata::Grade;
using userdata::kDay;
using userdata::Schedule;

class ReviewTest : public QObject {
    Q_OBJECT
private slots:
    void sm2Steps_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QList<int>>("intervals");
        QTest::addColumn<double>("ease");
        // Good keeps the ease (2.5): 1, 6, then times 2.5, rounded.
        QTest::newRow("good") << int(Grade::Good) << QList<int>{1, 6, 15, 38, 95} << 2.5;
        // Easy adds 0.1 each time; the interval is the old one times the old ease.
        QTest::newRow("easy") << int(Grade::Easy) << QList<int>{1, 6, 16, 45, 131} << 3.0;
        // Hard takes 0.14 each time, never below 1.3.
        QTest::newRow("hard") << int(Grade::Hard) << QList<int>{1, 6, 13, 27, 52} << 1.8;
        // Again: never past the first day.
        QTest::newRow("again") << int(Grade::Again) << QList<int>{1, 1, 1, 1, 1} << 1.3;
    }

    void sm2Steps()
    {
        QFETCH(int, grade);
        QFETCH(QList<int>, intervals);
        QFETCH(double, ease);
        Schedule s;
        qint64 now = 0;
        QList<int> seen;
        for (int i = 0; i < intervals.size(); ++i) {
            s = userdata::nextSchedule(s, Grade(grade), now);
            seen.append(s.intervalDays);
            QCOMPARE(s.due, now + s.intervalDays * kDay);
            now = s.due;
        }
        QCOMPARE(seen, intervals);
        QVERIFY(std::abs(s.ease - ease) < 1e-9);
    }

    void forgottenStartsOver()
    {
        Schedule s;
        for (Grade g : {Grade::Good, Grade::Good, Grade::Good})
            s = userdata::nextSchedule(s, g, 0);
        QCOMPARE(s.intervalDays, 15);
        s = userdata::nextSchedule(s, Grade::Again, 100 * kDay);
        QCOMPARE(s.repetitions, 0);
        QCOMPARE(s.intervalDays, 1);
        QCOMPARE(s.due, 101 * kDay);
        s = userdata::nextSchedule(s, Grade::Good, s.due);
        QCOMPARE(s.intervalDays, 1);
        s = userdata::nextSchedule(s, Grade::Good, s.due);
        QCOMPARE(s.intervalDays, 6);
    }

    // Three entries of a list over 100 simulated days, each graded as its
    // row says whenever it is due: the days each is asked.
    void simulatedDays()
    {
        QTemporaryDir folder;
        userdata::UserDatabase database(userdata::UserDatabase::pathIn(folder.path()));
        QCOMPARE(database.open(), userdata::UserDatabase::Opened::Ready);
        userdata::WordLists lists(database);
        userdata::Review review(database);
        const qint64 list = *lists.create(QStringLiteral("L"));
        const EntryKey good{QStringLiteral("EnCz"), QStringLiteral("dog"), QStringLiteral("pes"), {}};
        const EntryKey forgotten{QStringLiteral("EnCz"), QStringLiteral("cat"), QStringLiteral("kočka"), {}};
        const EntryKey other{QStringLiteral("EnCz"), QStringLiteral("cow"), QStringLiteral("kráva"), {}};
        QVERIFY(lists.add(list, good));
        QVERIFY(lists.add(list, forgotten));
        const qint64 start = 1'700'000'000;
        QCOMPARE(review.dueCount(start), 2);
        std::map<QString, QList<int>> asked;
        for (int day = 0; day <= 100; ++day) {
            const qint64 now = start + day * kDay;
            for (const EntryKey& key : review.due(list, now)) {
                asked[key.foreign].append(day);
                // cat is forgotten on day 7, else known.
                const Grade g = key == forgotten && day == 7 ? Grade::Again : Grade::Good;
                QVERIFY(review.grade(key, g, now));
            }
        }
        QCOMPARE(asked[QStringLiteral("dog")], (QList<int>{0, 1, 7, 22, 60}));
        QCOMPARE(asked[QStringLiteral("cat")], (QList<int>{0, 1, 7, 8, 9, 15, 27, 51, 98}));
        QVERIFY(!review.schedule(other));
        QCOMPARE(review.dueCount(start + 100 * kDay), 0);
        QCOMPARE(review.dueCount(start + 200 * kDay), 2);
    }

    void typedAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("right");
        QTest::newRow("same") << "pes" << "pes" << true;
        QTest::newRow("no accents") << "kocka" << "kočka" << true;
        QTest::newRow("case and blanks") << "  Kočka " << "kočka" << true;
        QTest::newRow("one of several") << "hezky" << "krásný, hezký" << true;
        QTest::newRow("the whole") << "krasny, hezky" << "krásný, hezký" << true;
        QTest::newRow("semicolon") << "dum" << "budova; dům" << true;
        QTest::newRow("wrong") << "kocour" << "kočka" << false;
        QTest::newRow("part of a word") << "koč" << "kočka" << false;
        QTest::newRow("empty") << "" << "kočka" << false;
        QTest::newRow("German") << "strasse" << "Straße" << false;
        QTest::newRow("umlaut") << "schon" << "schön" << true;
    }

    void typedAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, right);
        QCOMPARE(userdata::answerMatches(typed, expected), right);
    }
};

QTEST_GUILESS_MAIN(ReviewTest)
#include "tst_review.moc"
