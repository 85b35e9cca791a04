#pragma once
// The program's two settings in Quorvi.ini in the data folder (the
// application folder, or the user's own when that cannot be written): the
// interface language and the current dictionary, section "Application".

#include <QString>

namespace settings {

inline const QString kSettingsFileName = QStringLiteral("Quorvi.ini");
inline const QString kSection = QStringLiteral("Application");
inline const QString kLanguageKey = QStringLiteral("Language");
inline const QString kDatabaseKey = QStringLiteral("Database");
inline const QString kDefaultLanguage = QStringLiteral("English");
inline const QString kDefaultDatabase = QStringLiteral("EnCz");

QString settingsPath(const QString& dataFolder);

QString readLanguage(const QString& dataFolder);
QString readDatabase(const QString& dataFolder);

// Writes "Language", then "Database", in one replacement of the file. A
// failed write is not reported: the next start reads what the file held before.
void writeSettings(const QString& dataFolder, const QString& language, const QString& database);

} // namespace settings
