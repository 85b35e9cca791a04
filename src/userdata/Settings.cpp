/*
 * Reads and writes the user's settings as text rows of the setting table. Reads go straight
 * through the shared connection, while writes run inside the database's write transaction.
 */
#include "userdata/Settings.h"

#include "userdata/UserDatabase.h"

#include <QSqlQuery>
#include <QVariant>

namespace userdata {

QString readSetting(UserDatabase& database, const QString& key)
{
    if (!database.isReady())
        return {};
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral("SELECT value FROM setting WHERE key = ?"));
    query.addBindValue(key);
    // A missing key and a failed query both give an empty string, so a caller cannot tell them
    // apart.
    if (!database.check(query, query.exec()) || !query.next())
        return {};
    return query.value(0).toString();
}

bool writeSetting(UserDatabase& database, const QString& key, const QString& value)
{
    return database.write([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        // The upsert keeps one row per key: writing a key that is already there replaces its value
        // instead of failing on the primary key.
        query.prepare(QStringLiteral("INSERT INTO setting (key, value) VALUES (?, ?)"
                                     " ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
        query.addBindValue(key);
        query.addBindValue(value);
        return database.check(query, query.exec());
    });
}

} // namespace userdata
