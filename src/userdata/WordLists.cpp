/*
 * Keeps the user's named word lists in the word_list and list_entry tables, with each entry
 * referred to by its row in entry. Reads use the shared connection directly. Every change runs
 * inside UserDatabase::write, so its statements commit or roll back together. Removing a list, or
 * an entry from a list, also calls dropUnusedEntries in the same transaction. defaultList stores
 * the id of the add command's list in the setting table under its own key.
 */
#include "userdata/WordLists.h"

#include "userdata/Entries.h"
#include "userdata/Settings.h"
#include "userdata/UserDatabase.h"

#include <QSqlQuery>
#include <QVariant>

namespace userdata {
namespace {

// The setting key under which defaultList stores the chosen list's id as decimal text.
constexpr const char* kDefaultList = "lists.default";

} // namespace

WordLists::WordLists(UserDatabase& database) : database_(database) {}

std::vector<WordList> WordLists::lists() const
{
    std::vector<WordList> lists;
    if (!database_.isReady())
        return lists;
    QSqlQuery query(database_.connection());
    // The size is counted per list in a subquery, so an empty list still appears, with size 0.
    // Ordering by created and then id keeps lists made in the same second in the order they were
    // inserted.
    if (!database_.check(query, query.exec(QStringLiteral(
            "SELECT l.id, l.name, (SELECT count(*) FROM list_entry e WHERE e.list_id = l.id)"
            " FROM word_list l ORDER BY l.created, l.id"))))
        return lists;
    while (query.next())
        lists.push_back({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toInt()});
    return lists;
}

std::optional<WordList> WordLists::list(qint64 id) const
{
    // Looks the id up among all lists, so the size comes from the same count that lists() gives.
    for (const WordList& l : lists()) {
        if (l.id == id)
            return l;
    }
    return std::nullopt;
}

std::optional<qint64> WordLists::create(const QString& name)
{
    // Names are stored trimmed, so "  Verbs " and "Verbs" are the same name to the UNIQUE
    // constraint.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    std::optional<qint64> id;
    database_.write([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO word_list (name, created) VALUES (?, ?)"));
        query.addBindValue(trimmed);
        query.addBindValue(database_.now());
        // A name already taken fails the UNIQUE constraint here; the write rolls back and id stays
        // empty.
        if (!database_.check(query, query.exec()))
            return false;
        id = query.lastInsertId().toLongLong();
        return true;
    });
    return id;
}

bool WordLists::rename(qint64 id, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    return database_.write([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE word_list SET name = ? WHERE id = ?"));
        query.addBindValue(trimmed);
        query.addBindValue(id);
        // An id with no row changes nothing, and a name already taken fails the constraint; either
        // way the result is false.
        return database_.check(query, query.exec()) && query.numRowsAffected() == 1;
    });
}

bool WordLists::removeList(qint64 id)
{
    return database_.write([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        // Deleting the list row removes its list_entry rows through ON DELETE CASCADE, which works
        // because connect() turns foreign_keys on.
        query.prepare(QStringLiteral("DELETE FROM word_list WHERE id = ?"));
        query.addBindValue(id);
        return database_.check(query, query.exec()) && dropUnusedEntries(database_);
    });
}

std::optional<qint64> WordLists::defaultList(const QString& defaultName)
{
    bool ok = false;
    // A stored id is used only while that list still exists. An unset, non-numeric or removed id
    // falls through to finding or making the list.
    const qint64 kept = readSetting(database_, QLatin1String(kDefaultList)).toLongLong(&ok);
    if (ok && list(kept))
        return kept;
    std::optional<qint64> id;
    const bool written = database_.write([&](QSqlDatabase& db) {
        QSqlQuery find(db);
        find.prepare(QStringLiteral("SELECT id FROM word_list WHERE name = ?"));
        find.addBindValue(defaultName);
        if (!database_.check(find, find.exec()))
            return false;
        // A list already named defaultName is taken over instead of made again, which also avoids
        // the UNIQUE failure.
        if (find.next()) {
            id = find.value(0).toLongLong();
        } else {
            QSqlQuery make(db);
            make.prepare(QStringLiteral("INSERT INTO word_list (name, created) VALUES (?, ?)"));
            make.addBindValue(defaultName);
            make.addBindValue(database_.now());
            if (!database_.check(make, make.exec()))
                return false;
            id = make.lastInsertId().toLongLong();
        }
        // The id is stored in the same transaction as the insert, so the setting never names a
        // list that was rolled back.
        QSqlQuery keep(db);
        keep.prepare(QStringLiteral("INSERT INTO setting (key, value) VALUES (?, ?)"
                                    " ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
        keep.addBindValue(QLatin1String(kDefaultList));
        keep.addBindValue(QString::number(*id));
        return database_.check(keep, keep.exec());
    });
    // id may have been set before a later statement failed and everything rolled back, so it is
    // returned only when the write committed.
    return written ? id : std::nullopt;
}

bool WordLists::add(qint64 list, const EntryKey& key)
{
    if (key.isEmpty())
        return false;
    return database_.write([&](QSqlDatabase& db) {
        // entryRow runs inside this transaction, and a null result rolls the whole write back.
        const auto row = entryRow(database_, key);
        if (!row)
            return false;
        QSqlQuery query(db);
        // OR IGNORE makes adding an entry that is already in the list a success, and the entry
        // keeps its first added time.
        query.prepare(QStringLiteral("INSERT OR IGNORE INTO list_entry (list_id, entry_id, added) VALUES (?, ?, ?)"));
        query.addBindValue(list);
        query.addBindValue(*row);
        query.addBindValue(database_.now());
        return database_.check(query, query.exec());
    });
}

bool WordLists::remove(qint64 list, const EntryKey& key)
{
    return database_.write([&](QSqlDatabase& db) {
        // An entry with no row cannot be in any list, so removing it succeeds with nothing to do.
        const auto row = findEntryRow(database_, key);
        if (!row)
            return true;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM list_entry WHERE list_id = ? AND entry_id = ?"));
        query.addBindValue(list);
        query.addBindValue(*row);
        return database_.check(query, query.exec()) && dropUnusedEntries(database_);
    });
}

bool WordLists::move(qint64 from, qint64 to, const EntryKey& key)
{
    if (from == to)
        return true;
    return database_.write([&](QSqlDatabase& db) {
        const auto row = findEntryRow(database_, key);
        if (!row)
            return false;
        QSqlQuery into(db);
        // Copies the row together with its added time, so the entry keeps its place in the target
        // list's oldest-first order. When the entry is already in the target, OR IGNORE keeps the
        // target's own row.
        into.prepare(QStringLiteral(
            "INSERT OR IGNORE INTO list_entry (list_id, entry_id, added)"
            " SELECT ?, entry_id, added FROM list_entry WHERE list_id = ? AND entry_id = ?"));
        into.addBindValue(to);
        into.addBindValue(from);
        into.addBindValue(*row);
        if (!database_.check(into, into.exec()))
            return false;
        QSqlQuery out(db);
        out.prepare(QStringLiteral("DELETE FROM list_entry WHERE list_id = ? AND entry_id = ?"));
        out.addBindValue(from);
        out.addBindValue(*row);
        // The delete must remove exactly one row. If the entry was not in from, the whole move,
        // copy included, is rolled back.
        return database_.check(out, out.exec()) && out.numRowsAffected() == 1;
    });
}

bool WordLists::contains(qint64 list, const EntryKey& key) const
{
    const auto row = findEntryRow(database_, key);
    if (!row)
        return false;
    QSqlQuery query(database_.connection());
    query.prepare(QStringLiteral("SELECT 1 FROM list_entry WHERE list_id = ? AND entry_id = ?"));
    query.addBindValue(list);
    query.addBindValue(*row);
    // False both when the entry is not in the list and when the query fails.
    return database_.check(query, query.exec()) && query.next();
}

std::vector<ListEntry> WordLists::entries(qint64 list) const
{
    std::vector<ListEntry> entries;
    if (!database_.isReady())
        return entries;
    QSqlQuery query(database_.connection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT e.dictionary, e.foreign_word, e.czech, e.note, l.added"
        " FROM list_entry l JOIN entry e ON e.id = l.entry_id WHERE l.list_id = ? ORDER BY l.added, l.rowid"));
    query.addBindValue(list);
    if (!database_.check(query, query.exec()))
        return entries;
    while (query.next())
        entries.push_back({entryKeyAt(query, 0), query.value(4).toLongLong()});
    return entries;
}

} // namespace userdata
