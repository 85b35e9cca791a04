// The program's end in a child process of this test: it ends within a second
// whatever another thread holds (a stream locked by a speech engine that
// never answers), and what was written to the standard output still arrives.

#include "platform/ProcessEnd.h"
#include "platform/QtSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kEndStatus = 3;

// A line left in the standard output's buffer, which the end must still
// flush, and word on the unbuffered error stream that the end begins now.
[[noreturn]] void announceTheEnd()
{
    std::printf("kept\n");
    std::fprintf(stderr, "ending\n");
    platform::ProcessEnd().end(kEndStatus);
}

// A thread that locks a stream and blocks reading it, as the speech
// library does while it waits for its engine's answer.
[[noreturn]] void endWhileAStreamIsHeld()
{
    int fds[2];
    if (pipe(fds) != 0)
        std::_Exit(90);
    std::FILE* stream = fdopen(fds[0], "r");
    std::atomic<bool> held = false;
    std::thread([&] {
        flockfile(stream);
        held = true;
        getc_unlocked(stream); // the pipe's other end stays open: no answer ever
    }).detach();
    while (!held)
        std::this_thread::yield();
    announceTheEnd();
}

// The speech object as the program uses it, with an engine whose server
// takes the connection and never answers (SPEECHD_ADDRESS set by the test).
[[noreturn]] void endWhileTheEngineIsSilent(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    platform::QtSpeech speech;
    speech.speak({{QStringLiteral("house"), QStringLiteral("en")}}, {});
    QEventLoop wait;
    QTimer::singleShot(800, &wait, &QEventLoop::quit);
    wait.exec();
    announceTheEnd();
}

} // namespace

class ProcessEndTest : public QObject {
    Q_OBJECT
private slots:
    void endsWhileAStreamIsHeld() { runChild(QStringLiteral("held-stream"), {}); }

    void endsWhileTheSpeechEngineNeverAnswers()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A socket that takes connections (the system does, from its queue)
        // and never answers.
        const QString socket = dir.filePath(QStringLiteral("speechd.sock"));
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(server >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(socket).constData(), sizeof address.sun_path - 1);
        QVERIFY(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(server, 4) == 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + socket);
        runChild(QStringLiteral("silent-engine"), environment);
        ::close(server);
    }

private:
    static void runChild(const QString& mode, const QProcessEnvironment& environment)
    {
        QProcess child;
        if (!environment.isEmpty())
            child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-child"), mode});
        QVERIFY(child.waitForStarted());
        child.setReadChannel(QProcess::StandardError);
        QVERIFY(child.waitForReadyRead(5000));
        QElapsedTimer timer;
        timer.start();
        const bool finished = child.waitForFinished(3000);
        const qint64 took = timer.elapsed();
        if (!finished) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(finished, "the program did not end");
        QVERIFY2(took < 1000, qPrintable(QStringLiteral("ending took %1 ms").arg(took)));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), kEndStatus);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("kept\n"));
    }
};

int main(int argc, char* argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "--end-child") == 0) {
        if (std::strcmp(argv[2], "held-stream") == 0)
            endWhileAStreamIsHeld();
        endWhileTheEngineIsSilent(argc, argv);
    }
    QCoreApplication application(argc, argv);
    ProcessEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processend.moc"
