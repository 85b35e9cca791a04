#pragma once
// The six dictionaries the program knows: their codes (the base names of
// their files in the data folder), in the order of the option buttons and
// the File menu, and the language whose alphabet orders each one's foreign
// words. The Universal dictionary's headwords are Czech loanwords, so they
// follow the Czech alphabet.

#include "dictionary/search/Collation.h"

#include <QString>

#include <array>

namespace dictionary {

struct CatalogueRow {
    const char* code;
    Language foreignLanguage;
};

inline constexpr std::array<CatalogueRow, 6> kCatalogue = {{
    {"EnCz", Language::English},
    {"FrCz", Language::French},
    {"DeCz", Language::German},
    {"ItCz", Language::Italian},
    {"SpCz", Language::Spanish},
    {"UniCz", Language::Czech},
}};

// The row (0 to 5) whose code equals code exactly, letter case included;
// -1 for none.
int catalogueRowOf(const QString& code);

// The order of the foreign words of a dictionary; English rules for a code
// that is none of the six.
Language foreignLanguageOf(const QString& code);

// The two-letter code of a language ("cs", "en", "fr", "de", "it", "es"),
// as voices are named: the Universal dictionary's words are spoken in Czech.
QString languageCode(Language language);

// The full path of a dictionary's file: the data folder (the application
// folder, or the user's own when that cannot be written), "data", the
// code and ".mdb".
QString dictionaryPath(const QString& dataFolder, const QString& code);

// The file's name as the missing-dictionary message shows it: "\data\EnCz.mdb".
QString dictionaryFileLabel(const QString& code);

} // namespace dictionary
