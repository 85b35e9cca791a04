// Look-up from anywhere: the command line read, a later start's word handed
// to the running program (which answers, and shows it in its main window,
// dictionary and all), no program listening, a socket left by a program that
// died taken over, and the word of a selected text.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "app/InstanceLink.h"
#include "app/LookUp.h"
#include "app/LookUpRequest.h"
#include "dictionary/session/DictionarySession.h"
#include "lang/Translator.h"
#include "ui/main/MainWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <QUuid>

using app::LookUpRequest;

namespace {

// A fresh UUID for each test gives every socket its own name, so one test never meets a socket
// left by another.
QString uniqueName()
{
    return QStringLiteral("lexara-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Runs the helper program while this process's event loop keeps turning, because the listener here
// answers only from that loop. Returns the child's exit code, -1 when it does not start, -2 when
// it does not exit normally, and -3 when it is still running after about ten seconds.
int runChild(const QStringList& arguments)
{
    QProcess child;
    child.start(QStringLiteral(LOOKUP_CHILD), arguments);
    if (!child.waitForStarted(5000))
        return -1;
    // The running program answers from its event loop.
    for (int waited = 0; child.state() != QProcess::NotRunning && waited < 10000; waited += 10)
        QTest::qWait(10);
    if (child.state() != QProcess::NotRunning)
        return -3;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

} // namespace

// Each private slot is one test; commandLine runs once for each row that commandLine_data adds.
class LookUpTest : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<bool>("selection");
        // Each row gives the arguments after the program name, and the word, dictionary and
        // selection flag that parseLookUp must produce from them.
        QTest::newRow("nothing") << QStringList{} << QString() << QString() << false;
        QTest::newRow("a word") << QStringList{QStringLiteral("hund")} << "hund" << QString() << false;
        QTest::newRow("word and dictionary") << QStringList{QStringLiteral("hund"), QStringLiteral("--dictionary"), QStringLiteral("DeCz")}
                                             << "hund" << "DeCz" << false;
        QTest::newRow("dictionary first, with =") << QStringList{QStringLiteral("--dictionary=FrCz"), QStringLiteral("maison")}
                                                  << "maison" << "FrCz" << false;
        QTest::newRow("selection") << QStringList{QStringLiteral("--selection")} << QString() << QString() << true;
        QTest::newRow("unknown option passed over") << QStringList{QStringLiteral("--verbose"), QStringLiteral("dog")}
                                                    << "dog" << QString() << false;
        // Only the first plain argument becomes the word, and "cat" is passed over.
        QTest::newRow("the first word") << QStringList{QStringLiteral("dog"), QStringLiteral("cat")} << "dog" << QString() << false;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, word);
        QFETCH(QString, dictionary);
        QFETCH(bool, selection);
        // parseLookUp reads the list the way arguments() gives it, with the program name first, so
        // a name is put in front.
        arguments.prepend(QStringLiteral("lexara"));
        const LookUpRequest request = app::parseLookUp(arguments);
        QCOMPARE(request.word, word);
        QCOMPARE(request.dictionary, dictionary);
        QCOMPARE(request.selection, selection);
        // wanted() must be true exactly when a word or a selection is asked for.
        QCOMPARE(request.wanted(), !word.isEmpty() || selection);
        QVERIFY(request.openFile.isEmpty());
    }

    // An existing Access file is a file to open, not a word; a name that
    // is no file is a word.
    void accessFileIsNoWord()
    {
        // The XXXXXX pattern makes a unique real file ending in .mdb; it has to exist for its name
        // to be taken as a file to open.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/XXXXXX.mdb"));
        QVERIFY(file.open());
        const LookUpRequest request = app::parseLookUp({QStringLiteral("lexara"), file.fileName()});
        QCOMPARE(request.openFile, file.fileName());
        QVERIFY(!request.wanted());
        QCOMPARE(app::parseLookUp({QStringLiteral("lexara"), QStringLiteral("/no/such/file.mdb")}).word,
                 QStringLiteral("/no/such/file.mdb"));
    }

    void requestRoundTrip()
    {
        LookUpRequest sent;
        // Non-ASCII letters, quotes and a newline check that encode still writes exactly one line,
        // ending in a newline, that decodes back to the same text.
        sent.word = QStringLiteral("žluťoučký \"kůň\"\nnext");
        sent.dictionary = QStringLiteral("UniCz");
        sent.selection = true;
        const QByteArray line = sent.encode();
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(line.endsWith('\n'));
        const LookUpRequest got = LookUpRequest::decode(line);
        QCOMPARE(got.word, sent.word);
        QCOMPARE(got.dictionary, sent.dictionary);
        QCOMPARE(got.selection, true);
        // Input that does not decode gives a request that wants nothing.
        QVERIFY(!LookUpRequest::decode("not json\n").wanted());
    }

    void wordOfSelection()
    {
        // Leading spaces and later lines are dropped, a bare line break gives nothing, and 100
        // letters are cut to 70.
        QCOMPARE(app::wordOfSelection(QStringLiteral("  Hund \n and more lines")), QStringLiteral("Hund"));
        QCOMPARE(app::wordOfSelection(QStringLiteral("\r\n")), QString());
        QCOMPARE(app::wordOfSelection(QString(100, u'a')).size(), 70);
    }

    void catalogueCode()
    {
        // Codes are matched regardless of case and given back in the catalogue's spelling; a code
        // with a path part gives an empty string.
        QCOMPARE(app::catalogueCode(QStringLiteral("decz")), QStringLiteral("DeCz"));
        QCOMPARE(app::catalogueCode(QStringLiteral("UNICZ")), QStringLiteral("UniCz"));
        QCOMPARE(app::catalogueCode(QStringLiteral("../EnCz")), QString());
    }

    // Two starts: the second hands its word to the first, which answers and
    // shows it in its main window, in the dictionary asked for.
    void handOverBetweenTwoStarts()
    {
        fakes::TestApp testApp;
        testApp.copyLanguageFile(QStringLiteral("English"));
        testApp.state.currentLanguage = QStringLiteral("English");
        testApp.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=EnCz\r\n");
        QDir(testApp.dir.path()).mkpath(QStringLiteral("data"));
        // Two dictionaries are built, so the DeCz asked for differs from the EnCz named in the
        // settings file.
        fixture::makeDictionary(testApp.path(QStringLiteral("data/EnCz.mdb")).toStdString(), {{"dog", "pes", {}}});
        fixture::makeDictionary(testApp.path(QStringLiteral("data/DeCz.mdb")).toStdString(),
                                {{"Haus", "dům", {}}, {"Hund", "pes", {}}});
        lang::Translator translator(testApp.services, testApp.state);
        ui::MainWindow window(testApp.services, testApp.state, translator);
        QVERIFY(window.load());
        window.show();

        const QString name = uniqueName();
        app::InstanceLink first(name);
        std::vector<LookUpRequest> received;
        QVERIFY(first.listen([&](const LookUpRequest& r) {
            received.push_back(r);
            app::showLookUp(window, r);
        }));
        // Only one program listens.
        app::InstanceLink second(name);
        // A second listen on a name that is already served fails.
        QVERIFY(!second.listen({}));

        // The child asks for lower-case hund in DeCz. The search box shows the word as it was
        // sent, while the result pane shows the dictionary's Hund.
        QCOMPARE(runChild({name, QStringLiteral("hund"), QStringLiteral("DeCz")}), 0);
        QCOMPARE(received.size(), std::size_t(1));
        QCOMPARE(received[0].word, QStringLiteral("hund"));
        QCOMPARE(window.session().code(), QStringLiteral("DeCz"));
        QCOMPARE(window.txtUniversal()->text(), QStringLiteral("hund"));
        QCOMPARE(window.txtUni()->toPlainText(), QStringLiteral("Hund"));
    }

    void nobodyListening()
    {
        // With nobody listening on a fresh name, the child's hand-over fails and it exits with 1.
        QCOMPARE(runChild({uniqueName(), QStringLiteral("dog"), QString()}), 1);
    }

    // A program killed while it listened leaves its socket: the next start
    // takes it over.
    void deadProgramsSocketTakenOver()
    {
        const QString name = uniqueName();
        // The child kills itself with SIGKILL, so it does not exit normally and runChild gives -2,
        // with its socket left behind.
        QCOMPARE(runChild({name, QStringLiteral("--listen-and-die")}), -2);
        app::InstanceLink next(name);
        std::vector<LookUpRequest> received;
        QVERIFY(next.listen([&](const LookUpRequest& r) { received.push_back(r); }));
        // The new listener serves the name that the dead program left, and takes the child's
        // request.
        QCOMPARE(runChild({name, QStringLiteral("cat"), QString()}), 0);
        QCOMPARE(received.size(), std::size_t(1));
    }
};

QTEST_MAIN(LookUpTest)
#include "tst_lookup.moc"
