/*
 * Decides where the program writes and fills that folder with the shipped dictionaries.
 * chooseDataFolder probes the application folder, by default with canCreateFilesIn, and falls back
 * to the user's folder. prepareDataFolder then makes data/ under the chosen folder and copies each
 * missing *.mdb through copyWhole. It collects copied names and failure lines rather than stopping
 * at the first error.
 */
#include "platform/DataFolder.h"

#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {
namespace {

const QString kDataSubfolder = QStringLiteral("data");

bool sameFolder(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so this comparison decides only
    // when a exists; otherwise the cleaned absolute paths are compared, so "/opt/app/" and
    // "/opt/app/./" match.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    if (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath())
        return true;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// Copies under a temporary name and renames at the end, so that a copy cut
// short (a full disk) never passes for a dictionary. The copy is the user's
// to write, whatever the shipped file's permissions.
bool copyWhole(const QString& from, const QString& to)
{
    const QString part = to + QStringLiteral(".part");
    // A .part left by an earlier cut-short copy would make QFile::copy fail, since it does not
    // overwrite an existing file.
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

bool canCreateFilesIn(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // The XXXXXX becomes a random suffix; the probe file is removed when probe goes out of scope.
    QTemporaryFile probe(appPath(folder, QStringLiteral(".lexara-write-check-XXXXXX")));
    return probe.open();
}

QString userDataFolder()
{
    // GenericDataLocation is $XDG_DATA_HOME, or ~/.local/share without it.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return appPath(base.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : base,
                   QStringLiteral("lexara"));
}

QString chooseDataFolder(const QString& appFolder, const QString& userFolder, const WritableCheck& writable)
{
    return writable(appFolder) ? appFolder : userFolder;
}

DataFolderSetup prepareDataFolder(const QString& appFolder, const QString& dataFolder)
{
    DataFolderSetup setup;
    if (sameFolder(appFolder, dataFolder))
        return setup;
    const QString target = appPath(dataFolder, kDataSubfolder);
    if (!QDir().mkpath(target)) {
        setup.failures.append(QStringLiteral("cannot make the folder %1").arg(target));
        return setup;
    }
    const QDir shipped(appPath(appFolder, kDataSubfolder));
    const QStringList names = shipped.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString to = appPath(target, name);
        // An existing dictionary is skipped, neither copied nor counted as a failure.
        if (QFileInfo::exists(to))
            continue;
        if (copyWhole(shipped.filePath(name), to))
            setup.copied.append(name);
        else
            setup.failures.append(QStringLiteral("cannot copy %1 to %2").arg(shipped.filePath(name), to));
    }
    return setup;
}

} // namespace platform
