// libFuzzer target over the settings file: the input is Quorvi.ini as it
// might be found (written by hand, by another program, or damaged). The
// program's three settings are read, written and read again; a written
// setting must read back as written. A crash, a sanitizer report, a hang or
// a setting that does not read back is a finding.
#include "settings/Settings.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString folder = [] {
        const QString shm = ::access("/dev/shm", W_OK) == 0 ? QStringLiteral("/dev/shm") : QStringLiteral("/tmp");
        const QString path = shm + QStringLiteral("/lexara-settings-fuzz-") + QString::number(::getpid());
        QDir().mkpath(path);
        return path;
    }();
    const QString path = settings::settingsPath(folder);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    (void)settings::readLanguage(folder);
    (void)settings::readDatabase(folder);
    (void)settings::readScale(folder);

    settings::writeSettings(folder, QStringLiteral("Čeština"), QStringLiteral("FrCz"), 150);
    if (settings::readLanguage(folder) != QStringLiteral("Čeština") || settings::readDatabase(folder) != QStringLiteral("FrCz")
        || settings::readScale(folder) != 150)
        std::abort();
    return 0;
}
