// Qt's text to speech behind our seam, where no speech plugin can be found:
// the failure comes back on the caller's thread, once, and a speech object
// gone before the answer takes it with it.

#include "platform/QtSpeech.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class QtSpeechTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(plugins.isValid());
        QCoreApplication::setLibraryPaths({plugins.path()});
    }

    void noEngineIsToldOnTheCallersThread()
    {
        platform::QtSpeech speech;
        int calls = 0;
        platform::SpeechFailure told{};
        QThread* thread = nullptr;
        speech.speak({{QStringLiteral("house"), QStringLiteral("en")}, {QStringLiteral("dům"), QStringLiteral("cs")}},
                     [&](platform::SpeechFailure failure, const QString&) {
                         ++calls;
                         told = failure;
                         thread = QThread::currentThread();
                     });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(told, platform::SpeechFailure::NoEngine);
        QCOMPARE(thread, QThread::currentThread());
        // Asked again: told again, the engine is not looked for again.
        speech.speak({{QStringLiteral("house"), QStringLiteral("en")}},
                     [&](platform::SpeechFailure, const QString&) { ++calls; });
        QTRY_COMPARE(calls, 2);
        QTest::qWait(50);
        QCOMPARE(calls, 2);
    }

    void goneBeforeTheAnswer()
    {
        int calls = 0;
        {
            platform::QtSpeech speech;
            speech.speak({{QStringLiteral("house"), QStringLiteral("en")}},
                         [&](platform::SpeechFailure, const QString&) { ++calls; });
        }
        QTest::qWait(100);
        QCOMPARE(calls, 0);
    }

private:
    QTemporaryDir plugins; // no plugins in it
};

QTEST_GUILESS_MAIN(QtSpeechTest)
#include "tst_qtspeech.moc"
