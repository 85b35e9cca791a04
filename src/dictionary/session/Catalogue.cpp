/*
 * Maps dictionary codes to their kCatalogue row, foreign language, voice code and file path, by a
 * linear search of the six rows.
 */
#include "dictionary/session/Catalogue.h"

namespace dictionary {

int catalogueRowOf(const QString& code)
{
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
        if (code == QLatin1String(kCatalogue[i].code))
            return static_cast<int>(i);
    }
    return -1;
}

Language foreignLanguageOf(const QString& code)
{
    const int row = catalogueRowOf(code);
    // A code outside the catalogue falls back to English rules.
    return row < 0 ? Language::English : kCatalogue[static_cast<std::size_t>(row)].foreignLanguage;
}

QString languageCode(Language language)
{
    switch (language) {
    case Language::Czech: return QStringLiteral("cs");
    case Language::English: return QStringLiteral("en");
    case Language::French: return QStringLiteral("fr");
    case Language::German: return QStringLiteral("de");
    case Language::Italian: return QStringLiteral("it");
    case Language::Spanish: return QStringLiteral("es");
    }
    // Reached only for a value outside the six enumerators.
    return QStringLiteral("en");
}

QString dictionaryPath(const QString& dataFolder, const QString& code)
{
    QString folder = dataFolder;
    // Adds the slash only when missing, so "C:/App" and "C:/App/" both give
    // "C:/App/data/EnCz.mdb".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("data/") + code + QStringLiteral(".mdb");
}

QString dictionaryFileLabel(const QString& code)
{
    // Uses backslashes for display whatever the folder's separators, and includes no folder.
    return QStringLiteral("\\data\\") + code + QStringLiteral(".mdb");
}

} // namespace dictionary
