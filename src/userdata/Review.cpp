/*
 * Schedules reviews by SM-2. A grade maps to a quality, and nextSchedule derives the next
 * repetitions, interval, ease and due time. Review stores the result per entry row, beside the
 * list rows. due() and dueCount() treat a list entry with no review row as due at once, and
 * answerMatches compares a typed answer after folding case, accents and outer blanks.
 */
#include "userdata/Review.h"

#include "userdata/Entries.h"
#include "userdata/UserDatabase.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace userdata {
namespace {

int quality(Grade grade)
{
    switch (grade) {
    case Grade::Again:
        return 1;
    case Grade::Hard:
        return 3;
    case Grade::Good:
        return 4;
    case Grade::Easy:
        return 5;
    }
    // Not reached for the four grades. A quality of 0 would count as a failure below.
    return 0;
}

// Without case, accents or blanks at the ends.
QString plain(const QString& text)
{
    // NFD splits a letter from its accents, so dropping the non-spacing marks after case folding
    // turns Č into c. simplified() then also collapses runs of blanks inside the text.
    const QString decomposed = text.trimmed().toCaseFolded().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.simplified();
}

} // namespace

Schedule nextSchedule(const Schedule& current, Grade grade, qint64 now)
{
    const int q = quality(grade);
    Schedule next = current;
    // Worked example from a new schedule with ease 2.5: Good gives 1 day, then 6, then round(6 ×
    // 2.5) = 15. Again at any point resets repetitions to 0 and the interval to 1 day.
    if (q >= 3) {
        if (current.repetitions == 0)
            next.intervalDays = 1;
        else if (current.repetitions == 1)
            next.intervalDays = 6;
        else
            next.intervalDays = static_cast<int>(std::lround(current.intervalDays * current.ease));
        next.repetitions = current.repetitions + 1;
    } else {
        next.repetitions = 0;
        next.intervalDays = 1;
    }
    // The ease changes by quality: Easy +0.10, Good 0, Hard −0.14, Again −0.54, and it never goes
    // below 1.3. From 2.5, Hard gives 2.36.
    next.ease = std::max(1.3, current.ease + (0.1 - (5 - q) * (0.08 + (5 - q) * 0.02)));
    // Due is counted from the grading time, not from the old due date, in whole days of 86400
    // seconds.
    next.due = now + next.intervalDays * kDay;
    return next;
}

bool answerMatches(const QString& typed, const QString& expected)
{
    const QString answer = plain(typed);
    if (answer.isEmpty())
        return false;
    // The whole expected text is tried first, so an answer that itself holds a comma can still
    // match.
    if (answer == plain(expected))
        return true;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    // For example, the expected text dog, hound accepts a typed " Hound", because each part is
    // normalized the same way before the comparison.
    const QStringList alternatives = expected.split(separators, Qt::SkipEmptyParts);
    return std::any_of(alternatives.begin(), alternatives.end(),
                       [&](const QString& a) { return plain(a) == answer; });
}

Review::Review(UserDatabase& database) : database_(database) {}

std::vector<EntryKey> Review::due(qint64 list, qint64 now) const
{
    std::vector<EntryKey> keys;
    if (!database_.isReady())
        return keys;
    QSqlQuery query(database_.connection());
    // Entries already reviewed come first, sorted by due time, since IS NULL is false for them.
    // Never-reviewed entries follow, by the time they were added and then by rowid.
    query.prepare(QStringLiteral(
        "SELECT e.dictionary, e.foreign_word, e.czech, e.note FROM list_entry l"
        " JOIN entry e ON e.id = l.entry_id LEFT JOIN review r ON r.entry_id = l.entry_id"
        " WHERE l.list_id = ? AND (r.due IS NULL OR r.due <= ?)"
        " ORDER BY r.due IS NULL, r.due, l.added, l.rowid"));
    query.addBindValue(list);
    query.addBindValue(now);
    if (!database_.check(query, query.exec()))
        return keys;
    while (query.next())
        keys.push_back(entryKeyAt(query, 0));
    return keys;
}

int Review::dueCount(qint64 now) const
{
    if (!database_.isReady())
        return 0;
    QSqlQuery query(database_.connection());
    // An entry in several lists is counted once, and a list entry with no review row counts as
    // due.
    query.prepare(QStringLiteral(
        "SELECT count(DISTINCT l.entry_id) FROM list_entry l LEFT JOIN review r ON r.entry_id = l.entry_id"
        " WHERE r.due IS NULL OR r.due <= ?"));
    query.addBindValue(now);
    if (!database_.check(query, query.exec()) || !query.next())
        return 0;
    return query.value(0).toInt();
}

std::optional<Schedule> Review::schedule(const EntryKey& key) const
{
    const auto row = findEntryRow(database_, key);
    if (!row)
        return std::nullopt;
    QSqlQuery query(database_.connection());
    query.prepare(QStringLiteral("SELECT repetitions, interval_days, ease, due FROM review WHERE entry_id = ?"));
    query.addBindValue(*row);
    if (!database_.check(query, query.exec()) || !query.next())
        return std::nullopt;
    return Schedule{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toDouble(),
                    query.value(3).toLongLong()};
}

bool Review::grade(const EntryKey& key, Grade grade, qint64 now)
{
    return database_.write([&](QSqlDatabase& db) {
        const auto row = entryRow(database_, key);
        if (!row)
            return false;
        // Read inside the write: another program's grade is built on, not lost.
        Schedule current;
        QSqlQuery read(db);
        read.prepare(QStringLiteral("SELECT repetitions, interval_days, ease, due FROM review WHERE entry_id = ?"));
        read.addBindValue(*row);
        if (!database_.check(read, read.exec()))
            return false;
        // With no review row the default Schedule stands: zero repetitions and ease 2.5.
        if (read.next())
            current = {read.value(0).toInt(), read.value(1).toInt(), read.value(2).toDouble(), read.value(3).toLongLong()};
        // finish() releases the read before the write runs on the same connection.
        read.finish();
        const Schedule next = nextSchedule(current, grade, now);
        QSqlQuery write(db);
        write.prepare(QStringLiteral(
            "INSERT INTO review (entry_id, repetitions, interval_days, ease, due) VALUES (?, ?, ?, ?, ?)"
            " ON CONFLICT (entry_id) DO UPDATE SET repetitions = excluded.repetitions,"
            " interval_days = excluded.interval_days, ease = excluded.ease, due = excluded.due"));
        write.addBindValue(*row);
        write.addBindValue(next.repetitions);
        write.addBindValue(next.intervalDays);
        write.addBindValue(next.ease);
        write.addBindValue(next.due);
        return database_.check(write, write.exec());
    });
}

} // namespace userdata
