/*
 * Stores and reads the look history in the user database. Each item is an entry row from the
 * shared entry table with a count and the time it was last seen. Removing or clearing also drops
 * entry rows that nothing else uses, and a setting switches recording off.
 */
#include "userdata/History.h"

#include "userdata/Entries.h"
#include "userdata/Settings.h"
#include "userdata/UserDatabase.h"

#include <QSqlQuery>
#include <QVariant>

namespace userdata {
namespace {

constexpr const char* kKeepNone = "history.keepNone";

} // namespace

History::History(UserDatabase& database) : database_(database) {}

bool History::record(const EntryKey& key)
{
    if (!database_.isReady())
        return false;
    // Nothing to store counts as success. Only a database that is not ready returns false.
    if (key.isEmpty() || keepsNone())
        return true;
    const qint64 now = database_.now();
    return database_.write([&](QSqlDatabase& db) {
        const auto row = entryRow(database_, key);
        if (!row)
            return false;
        // One statement adds the look: two copies of the program recording
        // at once each add theirs.
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "INSERT INTO history (entry_id, count, last_seen) VALUES (?, 1, ?)"
            " ON CONFLICT (entry_id) DO UPDATE SET count = count + 1, last_seen = MAX(last_seen, excluded.last_seen)"));
        query.addBindValue(*row);
        query.addBindValue(now);
        return database_.check(query, query.exec());
    });
}

std::vector<HistoryItem> History::items() const
{
    std::vector<HistoryItem> items;
    if (!database_.isReady())
        return items;
    QSqlQuery query(database_.connection());
    query.setForwardOnly(true);
    // Equal times fall back to rowid with newer rows first, so the order stays stable.
    if (!database_.check(query, query.exec(QStringLiteral(
            "SELECT e.dictionary, e.foreign_word, e.czech, e.note, h.count, h.last_seen"
            " FROM history h JOIN entry e ON e.id = h.entry_id ORDER BY h.last_seen DESC, h.rowid DESC"))))
        return items;
    while (query.next())
        items.push_back({entryKeyAt(query, 0), query.value(4).toInt(), query.value(5).toLongLong()});
    return items;
}

bool History::remove(const EntryKey& key)
{
    return database_.write([&](QSqlDatabase& db) {
        const auto row = findEntryRow(database_, key);
        // An entry with no row has no history, so there is nothing to remove and the call
        // succeeds.
        if (!row)
            return true;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM history WHERE entry_id = ?"));
        query.addBindValue(*row);
        return database_.check(query, query.exec()) && dropUnusedEntries(database_);
    });
}

bool History::clear()
{
    return database_.write([&](QSqlDatabase&) {
        return database_.exec(QStringLiteral("DELETE FROM history")) && dropUnusedEntries(database_);
    });
}

bool History::keepsNone() const
{
    // Only the text 1 turns recording off.
    return readSetting(database_, QLatin1String(kKeepNone)) == QLatin1String("1");
}

bool History::setKeepNone(bool none)
{
    return writeSetting(database_, QLatin1String(kKeepNone), none ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace userdata
