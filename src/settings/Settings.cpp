#include "settings/Settings.h"

#include "platform/Services.h"
#include "settings/ProfileFile.h"

namespace settings {

QString settingsPath(const QString& appFolder)
{
    return platform::appPath(appFolder, kSettingsFileName);
}

QString readLanguage(const QString& appFolder)
{
    return readProfileString(settingsPath(appFolder), kSection, kLanguageKey, kDefaultLanguage);
}

QString readDatabase(const QString& appFolder)
{
    return readProfileString(settingsPath(appFolder), kSection, kDatabaseKey, kDefaultDatabase);
}

void writeSettings(const QString& appFolder, const QString& language, const QString& database)
{
    writeProfileString(settingsPath(appFolder), kSection, kLanguageKey, language);
    writeProfileString(settingsPath(appFolder), kSection, kDatabaseKey, database);
}

} // namespace settings
