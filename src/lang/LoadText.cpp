#include "lang/LoadText.h"

#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "lang/LanguageFile.h"

#include <QStringList>

namespace lang {
namespace {

void showMissingFileMessage(platform::MessageBoxes& messages, const QString& currentLanguage)
{
    if (currentLanguage == QLatin1String("Czech")) {
        messages.show(QStringLiteral("Soubor nejze najít.\r\n"
                                     "Pro správnou funkci programu je potřeba aspoň jeden soubor "
                                     "s jazykovou mutací!\r\n"
                                     "Prosím doinstalujte si soubor [ Czech.abc ]"),
                      QStringLiteral("Chyba při načítání dat"), platform::MessageIcon::Error,
                      platform::MessageButtons::Ok);
    } else {
        messages.show(QStringLiteral("File Not Search.\r\n"
                                     "Must Have at least one Language File!\r\n"
                                     "Install Language File [ English.abc ]"),
                      QStringLiteral("Errore While Loading"), platform::MessageIcon::Error,
                      platform::MessageButtons::Ok);
    }
}

} // namespace

QString findText(const QStringList& lines, TextId id)
{
    QString result;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        // The identifier is everything up to the first space. A line without
        // a space, or whose identifier is no number, ends the scan.
        const qsizetype space = line.indexOf(u' ');
        if (space < 0)
            break;
        const auto lineId = parseTextId(QStringView(line).left(space + 1));
        if (!lineId)
            break;
        if (*lineId == id) {
            const QString text = line.mid(kTextColumn);
            result = text.isEmpty() ? kEmptyTextMark : text;
        }
    }
    return result;
}

QString loadText(platform::MessageBoxes& messages, const QString& appFolder,
                 const QString& currentLanguage, TextId id, const QString& relativePath)
{
    const LanguageFileLines file = readLanguageFile(platform::appPath(appFolder, relativePath));
    if (file.failure) {
        if (*file.failure == OpenFailure::NotFound)
            showMissingFileMessage(messages, currentLanguage);
        return {};
    }
    return findText(file.lines, id);
}

} // namespace lang
