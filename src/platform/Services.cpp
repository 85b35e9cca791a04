/*
 * Joins a folder and a relative path with one slash, so "/" and "data" give "/data".
 */
#include "platform/Services.h"

namespace platform {

QString appPath(const QString& appFolder, const QString& relative)
{
    if (appFolder.endsWith(u'/'))
        return appFolder + relative;
    return appFolder + u'/' + relative;
}

} // namespace platform
