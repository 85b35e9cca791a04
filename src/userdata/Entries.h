#pragma once
// The entry rows of the user database: one row for each entry remembered,
// shared by the history, the word lists and the review.

#include "userdata/EntryKey.h"

#include <QSqlDatabase>

#include <optional>

class QSqlQuery;

namespace userdata {

class UserDatabase;

// The row of key, made when missing; nothing on failure (database.error()).
std::optional<qint64> entryRow(UserDatabase& database, const EntryKey& key);
// The row of key, if there is one.
std::optional<qint64> findEntryRow(UserDatabase& database, const EntryKey& key);
// Drops entry rows that nothing refers to any more.
bool dropUnusedEntries(UserDatabase& database);

// The key in columns dictionary, foreign_word, czech, note from column first on.
EntryKey entryKeyAt(const QSqlQuery& query, int first);

} // namespace userdata
