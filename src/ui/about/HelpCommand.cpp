/*
 * Opens the help file from the application folder through the shell or, when it is not an ordinary
 * visible file, shows an OK message with its path, no title and no icon.
 */
#include "ui/about/HelpCommand.h"

#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/Shell.h"

#include <QFileInfo>

namespace ui::about {

QString helpFilePath(const QString& appFolder)
{
    return platform::appPath(appFolder, kHelpFileName);
}

QString missingHelpMessage(const QString& helpPath)
{
    // Example: for path C:\App\Quorvi.chm the message has three lines, with the path in the middle
    // between "[ " and " ]".
    return QStringLiteral("Alas a file help is on other place or is not installed!\r\n[ ") + helpPath
           + QStringLiteral(" ]\r\nPlease you install this file.");
}

void runHelpCommand(const platform::Services& services)
{
    const QString path = helpFilePath(services.appFolder);
    // Only an ordinary file counts: not a folder, and not a hidden file.
    const QFileInfo file(path);
    if (!file.isFile() || file.isHidden()) {
        services.messages->show(missingHelpMessage(path), QString(), platform::MessageIcon::None,
                                platform::MessageButtons::Ok);
        return;
    }
    services.shell->open(path);
}

} // namespace ui::about
