#include "app/LookUp.h"

#include "dictionary/session/Catalogue.h"
#include "ui/main/MainWindow.h"

#include <QClipboard>
#include <QGuiApplication>

namespace app {

QString catalogueCode(const QString& code)
{
    for (const dictionary::CatalogueRow& row : dictionary::kCatalogue) {
        if (code.compare(QLatin1String(row.code), Qt::CaseInsensitive) == 0)
            return QLatin1String(row.code);
    }
    return {};
}

void showLookUp(ui::MainWindow& window, const LookUpRequest& request)
{
    QString word = request.word;
    if (request.selection) {
        // The X11 primary selection (on Wayland where the desktop offers
        // one); else the clipboard's text stands in for nothing.
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection())
            word = wordOfSelection(clipboard->text(QClipboard::Selection));
    }
    if (!word.isEmpty())
        window.lookUp(catalogueCode(request.dictionary), word);
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
}

} // namespace app
