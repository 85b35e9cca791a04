#pragma once
// Who makes the program, as the About window shows it and its links use it.

#include <QString>

namespace ui::about::maker {

inline const QString kProductName = QStringLiteral("Lexara");
inline const QString kAuthor = QStringLiteral("The Lexara team");
// The project keeps no postal address: it is reached by the two links.
inline const QString kAddress = QStringLiteral("Online only:\nmail or web");
inline const QString kCountry = QStringLiteral("Czech Republic");
inline const QString kMailAddress = QStringLiteral("lexara@users.noreply.github.com");
// Shown without the closing "/", opened with it.
inline const QString kWebAddress = QStringLiteral("https://lexara.github.io");
inline const QString kOwnerNotice = QStringLiteral("\u00A9 2026 The Lexara team");
inline const QString kDescription = QStringLiteral(
    "The dictionary for search word to foreign or Czech. (Slovn\u00EDk pro vyhled\u00E1v\u00E1n\u00ED ciz\u00EDch "
    "nebo \u010Desk\u00FDch slov.)");

} // namespace ui::about::maker
