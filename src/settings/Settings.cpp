#include "settings/Settings.h"

#include "platform/Services.h"
#include "settings/ProfileFile.h"

namespace settings {

QString settingsPath(const QString& dataFolder)
{
    return platform::appPath(dataFolder, kSettingsFileName);
}

QString readLanguage(const QString& dataFolder)
{
    return readProfileString(settingsPath(dataFolder), kSection, kLanguageKey, kDefaultLanguage);
}

QString readDatabase(const QString& dataFolder)
{
    return readProfileString(settingsPath(dataFolder), kSection, kDatabaseKey, kDefaultDatabase);
}

void writeSettings(const QString& dataFolder, const QString& language, const QString& database)
{
    // One replacement of the file for both: of two copies of the program that
    // close at once, the one that closes last leaves both of its values.
    writeProfileStrings(settingsPath(dataFolder), kSection,
                        {{kLanguageKey, language}, {kDatabaseKey, database}});
}

} // namespace settings
