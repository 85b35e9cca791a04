#include "platform/DesktopShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace platform {

bool DesktopShell::open(const QString& target)
{
    // A full path names a local file; anything else is an address.
    const QUrl url = QDir::isAbsolutePath(target) ? QUrl::fromLocalFile(target)
                                                  : QUrl(target, QUrl::TolerantMode);
    return QDesktopServices::openUrl(url);
}

} // namespace platform
