// The settings file: reading with defaults, cutting, letter case; writing that
// keeps every other line.

#include "FakeServices.h"
#include "settings/ProfileFile.h"
#include "settings/Settings.h"

#include <QDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace settings;

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void absentFileGivesDefaults()
    {
        fakes::TestApp app;
        QCOMPARE(readLanguage(app.services.appFolder), QStringLiteral("English"));
        QCOMPARE(readDatabase(app.services.appFolder), QStringLiteral("EnCz"));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("database");
        QTest::newRow("both keys") << QByteArray("[Application]\r\nLanguage=Czech\r\nDatabase=FrCz\r\n")
                                   << "Czech" << "FrCz";
        QTest::newRow("empty values read as empty")
            << QByteArray("[Application]\r\nLanguage=\r\nDatabase=\r\n") << "" << "";
        QTest::newRow("absent section") << QByteArray("[Other]\r\nLanguage=Czech\r\n")
                                        << "English" << "EnCz";
        QTest::newRow("absent key") << QByteArray("[Application]\r\nLanguage=Italy\r\n")
                                    << "Italy" << "EnCz";
        QTest::newRow("names ignore letter case")
            << QByteArray("[APPLICATION]\r\nlanguage=Spain\r\nDATABASE=SpCz\r\n") << "Spain" << "SpCz";
        QTest::newRow("blanks around names and values")
            << QByteArray("  [ Application ]  \r\n  Language  =  Germany  \r\n") << "Germany" << "EnCz";
        QTest::newRow("quoted value") << QByteArray("[Application]\nLanguage=\"Italy\"\n")
                                      << "Italy" << "EnCz";
        QTest::newRow("LF line ends") << QByteArray("[Application]\nDatabase=DeCz")
                                      << "English" << "DeCz";
        QTest::newRow("key of a later section does not count")
            << QByteArray("[Application]\r\nLanguage=Czech\r\n[Other]\r\nDatabase=ItCz\r\n")
            << "Czech" << "EnCz";
        QTest::newRow("unknown values unchanged")
            << QByteArray("[Application]\r\nLanguage=klingon\r\nDatabase=xx\r\n") << "klingon" << "xx";
        QTest::newRow("Windows-1250") << QByteArray("[Application]\r\nLanguage=\x8A\x9A\xE8\r\n")
                                      << QString::fromUtf8("Ššč") << "EnCz";
    }

    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, language);
        QFETCH(QString, database);
        fakes::TestApp app;
        app.writeFile(QStringLiteral("Quorvi.ini"), file);
        QCOMPARE(readLanguage(app.services.appFolder), language);
        QCOMPARE(readDatabase(app.services.appFolder), database);
    }

    void longValueIsCutTo255()
    {
        fakes::TestApp app;
        const QByteArray value(300, 'x');
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nLanguage=" + value + "\r\n");
        QCOMPARE(readLanguage(app.services.appFolder), QString(255, u'x'));
    }

    void unreadableFileGivesDefaults()
    {
        fakes::TestApp app;
        QDir(app.services.appFolder).mkdir(QStringLiteral("Quorvi.ini"));
        QCOMPARE(readLanguage(app.services.appFolder), QStringLiteral("English"));
        QCOMPARE(readDatabase(app.services.appFolder), QStringLiteral("EnCz"));
    }

    void readingTheScale_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("percent");
        QTest::newRow("no file") << QByteArray() << 100;
        QTest::newRow("an old file without the key") << QByteArray("[Application]\r\nLanguage=Czech\r\nDatabase=FrCz\r\n") << 100;
        QTest::newRow("150") << QByteArray("[Application]\r\nScale=150\r\n") << 150;
        QTest::newRow("smallest") << QByteArray("[Application]\r\nScale=100\r\n") << 100;
        QTest::newRow("largest") << QByteArray("[Application]\r\nScale=200\r\n") << 200;
        QTest::newRow("key in any case, blanks") << QByteArray("[application]\r\nscale = 175 \r\n") << 175;
        QTest::newRow("between the steps") << QByteArray("[Application]\r\nScale=130\r\n") << 100;
        QTest::newRow("too small") << QByteArray("[Application]\r\nScale=75\r\n") << 100;
        QTest::newRow("too large") << QByteArray("[Application]\r\nScale=225\r\n") << 100;
        QTest::newRow("negative") << QByteArray("[Application]\r\nScale=-150\r\n") << 100;
        QTest::newRow("not a number") << QByteArray("[Application]\r\nScale=big\r\n") << 100;
        QTest::newRow("with a unit") << QByteArray("[Application]\r\nScale=150%\r\n") << 100;
        QTest::newRow("empty") << QByteArray("[Application]\r\nScale=\r\n") << 100;
        QTest::newRow("huge") << QByteArray("[Application]\r\nScale=99999999999999\r\n") << 100;
        QTest::newRow("other section") << QByteArray("[Other]\r\nScale=150\r\n") << 100;
    }
    void readingTheScale()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, percent);
        fakes::TestApp app;
        if (!file.isEmpty())
            app.writeFile(QStringLiteral("Quorvi.ini"), file);
        QCOMPARE(readScale(app.services.appFolder), percent);
    }

    void writingTheScale()
    {
        fakes::TestApp app;
        // 100 % in a file without the key adds nothing (the file stays as an
        // older version wrote it); any other scale is written, and so is
        // 100 % once the file has the key. A value that is no scale is 100 %.
        writeSettings(app.services.appFolder, QStringLiteral("Czech"), QStringLiteral("ItCz"), 100);
        QCOMPARE(app.readFile(QStringLiteral("Quorvi.ini")), QByteArray("[Application]\r\nLanguage=Czech\r\nDatabase=ItCz\r\n"));
        writeSettings(app.services.appFolder, QStringLiteral("Czech"), QStringLiteral("ItCz"), 175);
        QCOMPARE(app.readFile(QStringLiteral("Quorvi.ini")),
                 QByteArray("[Application]\r\nLanguage=Czech\r\nDatabase=ItCz\r\nScale=175\r\n"));
        QCOMPARE(readScale(app.services.appFolder), 175);
        writeSettings(app.services.appFolder, QStringLiteral("Czech"), QStringLiteral("ItCz"), 100);
        QCOMPARE(readScale(app.services.appFolder), 100);
        QVERIFY(app.readFile(QStringLiteral("Quorvi.ini")).contains("Scale=100"));
        writeSettings(app.services.appFolder, QStringLiteral("Czech"), QStringLiteral("ItCz"), 137);
        QVERIFY(app.readFile(QStringLiteral("Quorvi.ini")).contains("Scale=100"));
    }

    void writingCreatesTheFile()
    {
        fakes::TestApp app;
        writeSettings(app.services.appFolder, QStringLiteral("Czech"), QStringLiteral("UniCz"));
        QCOMPARE(app.readFile(QStringLiteral("Quorvi.ini")),
                 QByteArray("[Application]\r\nLanguage=Czech\r\nDatabase=UniCz\r\n"));
        QCOMPARE(readLanguage(app.services.appFolder), QStringLiteral("Czech"));
        QCOMPARE(readDatabase(app.services.appFolder), QStringLiteral("UniCz"));
    }

    void writing_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("values replaced, all else kept")
            << QByteArray("; my notes\r\n[Window]\r\nLeft=10\r\n\r\n[application]\r\n"
                          "Other=1\r\nlanguage = English \r\nDATABASE=EnCz\r\n\r\n[Last]\r\nX=y")
            << QByteArray("; my notes\r\n[Window]\r\nLeft=10\r\n\r\n[application]\r\n"
                          "Other=1\r\nlanguage =Czech\r\nDATABASE=ItCz\r\n\r\n[Last]\r\nX=y");
        QTest::newRow("keys added at the end of their section")
            << QByteArray("[Application]\r\nOther=1\r\n\r\n[Next]\r\nA=b\r\n")
            << QByteArray("[Application]\r\nOther=1\r\nLanguage=Czech\r\nDatabase=ItCz\r\n\r\n"
                          "[Next]\r\nA=b\r\n");
        QTest::newRow("section added at the end")
            << QByteArray("[Next]\r\nA=b")
            << QByteArray("[Next]\r\nA=b\r\n[Application]\r\nLanguage=Czech\r\nDatabase=ItCz\r\n");
        QTest::newRow("file's own line ends")
            << QByteArray("[Next]\nA=b\n")
            << QByteArray("[Next]\nA=b\n[Application]\nLanguage=Czech\nDatabase=ItCz\n");
        QTest::newRow("empty file")
            << QByteArray() << QByteArray("[Application]\r\nLanguage=Czech\r\nDatabase=ItCz\r\n");
    }

    void writing()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        fakes::TestApp app;
        app.writeFile(QStringLiteral("Quorvi.ini"), before);
        writeSettings(app.services.appFolder, QStringLiteral("Czech"), QStringLiteral("ItCz"));
        QCOMPARE(app.readFile(QStringLiteral("Quorvi.ini")), after);
        QCOMPARE(readLanguage(app.services.appFolder), QStringLiteral("Czech"));
        QCOMPARE(readDatabase(app.services.appFolder), QStringLiteral("ItCz"));
    }

    void writtenValuesReadBackUnchanged()
    {
        fakes::TestApp app;
        const QString language = QString::fromUtf8("Čeština ěščřžýáíé");
        writeSettings(app.services.appFolder, language, QString());
        QCOMPARE(readLanguage(app.services.appFolder), language);
        QCOMPARE(readDatabase(app.services.appFolder), QString());
        QVERIFY(app.readFile(QStringLiteral("Quorvi.ini")).contains("Language=\xC8"));
    }

    void writingLeavesNoOtherFiles()
    {
        fakes::TestApp app;
        writeSettings(app.services.appFolder, QStringLiteral("Czech"), QStringLiteral("ItCz"));
        writeSettings(app.services.appFolder, QStringLiteral("Spain"), QStringLiteral("SpCz"));
        const QStringList files = QDir(app.services.appFolder).entryList(QDir::Files);
        QCOMPARE(files, QStringList{QStringLiteral("Quorvi.ini")});
    }

    void failedWriteIsSilent()
    {
        fakes::TestApp app;
        const QString missingFolder = app.path(QStringLiteral("no/such/folder"));
        writeSettings(missingFolder, QStringLiteral("Czech"), QStringLiteral("ItCz"));
        QVERIFY(!QFile::exists(missingFolder + QStringLiteral("/Quorvi.ini")));
        // A settings path that is a folder is left alone.
        QDir(app.services.appFolder).mkdir(QStringLiteral("Quorvi.ini"));
        writeSettings(app.services.appFolder, QStringLiteral("Czech"), QStringLiteral("ItCz"));
        QVERIFY(QFileInfo(app.path(QStringLiteral("Quorvi.ini"))).isDir());
    }

    void twoCopiesClosingAtOnceLeaveOnePair()
    {
        // Two copies of the program write their pair at the same moment while
        // a third reads: every read sees a whole file holding one copy's pair,
        // never half a file and never one copy's language with the other's
        // dictionary.
        fakes::TestApp app;
        const QString folder = app.services.appFolder;
        writeSettings(folder, QStringLiteral("English"), QStringLiteral("EnCz"));
        std::atomic<bool> stop{false};
        std::atomic<int> mixed{0};
        const auto pairOf = [](const QString& language) {
            return language == QLatin1String("Czech") ? QStringLiteral("ItCz")
                 : language == QLatin1String("Spain") ? QStringLiteral("SpCz")
                                                      : QStringLiteral("EnCz");
        };
        const auto fileOf = [&](const QString& language) {
            return "[Application]\r\nLanguage=" + language.toLatin1() + "\r\nDatabase=" + pairOf(language).toLatin1()
                 + "\r\n";
        };
        const QList<QByteArray> whole{fileOf(QStringLiteral("English")), fileOf(QStringLiteral("Czech")),
                                      fileOf(QStringLiteral("Spain"))};
        QByteArray firstMix;
        std::thread reader([&] {
            while (!stop) {
                QFile file(settingsPath(folder));
                if (!file.open(QIODevice::ReadOnly)) {
                    ++mixed; // the file is always there, before and after each write
                    continue;
                }
                const QByteArray bytes = file.readAll();
                if (!whole.contains(bytes) && mixed++ == 0)
                    firstMix = bytes;
            }
        });
        const auto writer = [&](const QString& language) {
            for (int i = 0; i < 300; ++i)
                writeSettings(folder, language, pairOf(language));
        };
        std::thread first(writer, QStringLiteral("Czech"));
        std::thread second(writer, QStringLiteral("Spain"));
        first.join();
        second.join();
        stop = true;
        reader.join();
        QVERIFY2(mixed.load() == 0, firstMix.constData());
        const QString language = readLanguage(folder);
        QVERIFY2(language == QLatin1String("Czech") || language == QLatin1String("Spain"), qPrintable(language));
        QCOMPARE(readDatabase(folder), pairOf(language));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Quorvi.ini")});
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
