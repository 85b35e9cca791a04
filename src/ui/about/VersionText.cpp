/*
 * Joins three numbers with dots; the form without arguments takes them from the build constants,
 * so 1, 0, 2 gives "1.0.2".
 */
#include "ui/about/VersionText.h"

#include "ui/about/BuildVersion.h"

namespace ui::about {

QString versionText(int major, int minor, int revision)
{
    return QString::number(major) + u'.' + QString::number(minor) + u'.' + QString::number(revision);
}

QString versionText()
{
    return versionText(build::kMajor, build::kMinor, build::kRevision);
}

} // namespace ui::about
