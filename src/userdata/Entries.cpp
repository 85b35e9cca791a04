/*
 * Finds, makes and prunes the shared entry rows of the user database, each keyed by a dictionary
 * code and three texts, and reads a key back out of a query's result columns.
 */
#include "userdata/Entries.h"

#include "userdata/UserDatabase.h"

#include <QSqlQuery>
#include <QVariant>

namespace userdata {
namespace {

void bindKey(QSqlQuery& query, const EntryKey& key)
{
    // Texts never null: an empty note and a missing one are one note.
    const auto text = [](const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; };
    query.addBindValue(text(key.dictionary));
    query.addBindValue(text(key.foreign));
    query.addBindValue(text(key.czech));
    query.addBindValue(text(key.note));
}

} // namespace

std::optional<qint64> findEntryRow(UserDatabase& database, const EntryKey& key)
{
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral(
        "SELECT id FROM entry WHERE dictionary = ? AND foreign_word = ? AND czech = ? AND note = ?"));
    bindKey(query, key);
    if (!database.check(query, query.exec()) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::optional<qint64> entryRow(UserDatabase& database, const EntryKey& key)
{
    QSqlQuery insert(database.connection());
    // Insert-or-ignore followed by a fresh lookup: the id comes from the SELECT, whether this call
    // made the row or it was already there.
    insert.prepare(QStringLiteral(
        "INSERT OR IGNORE INTO entry (dictionary, foreign_word, czech, note) VALUES (?, ?, ?, ?)"));
    bindKey(insert, key);
    if (!database.check(insert, insert.exec()))
        return std::nullopt;
    return findEntryRow(database, key);
}

bool dropUnusedEntries(UserDatabase& database)
{
    // An entry stays while the history, a list or the review refers to it.
    return database.exec(QStringLiteral(
        "DELETE FROM entry WHERE id NOT IN (SELECT entry_id FROM history)"
        " AND id NOT IN (SELECT entry_id FROM list_entry) AND id NOT IN (SELECT entry_id FROM review)"));
}

EntryKey entryKeyAt(const QSqlQuery& query, int first)
{
    // Columns first to first+3 must be dictionary, foreign word, Czech and note, in that order.
    return EntryKey{query.value(first).toString(), query.value(first + 1).toString(),
                    query.value(first + 2).toString(), query.value(first + 3).toString()};
}

} // namespace userdata
