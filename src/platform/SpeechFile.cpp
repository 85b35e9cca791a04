/*
 * Finds espeak-ng on the PATH and runs it to turn text into a WAV file, waiting for it
 * synchronously.
 */
#include "platform/SpeechFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

QString espeak()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

} // namespace

bool canWriteSpeechFiles()
{
    return !espeak().isEmpty();
}

bool writeSpeechFile(const QString& voice, const QString& text, const QString& path)
{
    const QString program = espeak();
    if (program.isEmpty() || text.trimmed().isEmpty())
        return false;
    QProcess process;
    process.start(program, {QStringLiteral("-v"), voice, QStringLiteral("-w"), path, QStringLiteral("--stdin")});
    if (!process.waitForStarted(5000))
        return false;
    // The text goes as UTF-8 on stdin; closing the channel marks its end so espeak-ng can finish.
    process.write(text.toUtf8());
    process.closeWriteChannel();
    // After 15 seconds the process is killed and waited on for up to a second more, and the call
    // fails.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
           && QFileInfo(path).size() > 44; // more than a WAV header
}

} // namespace platform
