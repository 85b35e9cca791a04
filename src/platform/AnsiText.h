#pragma once
// The settings file and the language files are 8-bit text in Windows-1250.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

QString fromWindows1250(QByteArrayView bytes);
// A character that Windows-1250 cannot hold becomes "?".
QByteArray toWindows1250(QStringView text);

} // namespace platform
