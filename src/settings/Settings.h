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
// The size of the windows in percent (100 to 200 in steps of 25); a file
// without it, or with any other value, gives 100.
inline const QString kScaleKey = QStringLiteral("Scale");
inline constexpr int kDefaultScale = 100;
inline const QString kDefaultLanguage = QStringLiteral("English");
inline const QString kDefaultDatabase = QStringLiteral("EnCz");

QString settingsPath(const QString& dataFolder);

QString readLanguage(const QString& dataFolder);
QString readDatabase(const QString& dataFolder);
int readScale(const QString& dataFolder);
// Whether a percent is one the windows can take.
bool validScale(int percent);

// Writes "Language", "Database", then "Scale" (unless it is 100 and the file
// has no "Scale" yet), in one replacement of the file. A failed write is not reported: the next start reads what the file
// held before.
void writeSettings(const QString& dataFolder, const QString& language, const QString& database,
                   int scalePercent = kDefaultScale);

} // namespace settings
