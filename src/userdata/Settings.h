#pragma once
// Small choices of the user's kept in the user database, by key.

#include <QString>

namespace userdata {

class UserDatabase;

// Empty when not set (or the database cannot be read).
QString readSetting(UserDatabase& database, const QString& key);
bool writeSetting(UserDatabase& database, const QString& key, const QString& value);

} // namespace userdata
