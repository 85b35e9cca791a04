/*
 * Builds the web and mail addresses from the maker's constants and hands them to the shell's open,
 * ignoring the outcome.
 */
#include "ui/about/Links.h"

#include "platform/Shell.h"
#include "ui/about/Maker.h"

#include <QUrl>

namespace ui::about {

QString webLinkTarget()
{
    return maker::kWebAddress + u'/';
}

QString mailLinkTarget(const QString& versionText)
{
    const QString subject = maker::kProductName + QStringLiteral(" v") + versionText;
    // The subject is percent-encoded as UTF-8 bytes, so the blank and any non-ASCII letters become
    // %XX escapes, while the dots stay.
    return QStringLiteral("mailto:") + maker::kMailAddress + QStringLiteral("?subject=")
           + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

void openWebLink(platform::Shell& shell)
{
    shell.open(webLinkTarget());
}

void openMailLink(platform::Shell& shell, const QString& versionText)
{
    shell.open(mailLinkTarget(versionText));
}

} // namespace ui::about
