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

bool validScale(int percent)
{
    return percent >= 100 && percent <= 200 && percent % 25 == 0;
}

int readScale(const QString& dataFolder)
{
    const QString text =
        readProfileString(settingsPath(dataFolder), kSection, kScaleKey, QString::number(kDefaultScale)).trimmed();
    bool ok = false;
    const int percent = text.toInt(&ok);
    return ok && validScale(percent) ? percent : kDefaultScale;
}

void writeSettings(const QString& dataFolder, const QString& language, const QString& database,
                   int scalePercent)
{
    // One replacement of the file for both: of two copies of the program that
    // close at once, the one that closes last leaves both of its values.
    std::vector<ProfileEntry> entries = {{kLanguageKey, language}, {kDatabaseKey, database}};
    // The scale is written once it differs from 100 % (or the file has it),
    // so that the file of a user who never scales stays as it was.
    const QString path = settingsPath(dataFolder);
    const QString absent = QStringLiteral("\x01");
    const int scale = validScale(scalePercent) ? scalePercent : kDefaultScale;
    if (scale != kDefaultScale || readProfileString(path, kSection, kScaleKey, absent) != absent)
        entries.push_back({kScaleKey, QString::number(scale)});
    writeProfileStrings(path, kSection, entries);
}

} // namespace settings
