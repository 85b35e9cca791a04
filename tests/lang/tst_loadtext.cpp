// Looking up one text in a language file: the line cases, line ends, the code
// page or UTF-8 after a byte-order mark, and the missing-file messages.

#include "FakeServices.h"
#include "platform/Services.h"
#include "lang/LoadText.h"
#include "lang/TextId.h"

#include <QDir>
#include <QTest>

// Each case builds a fresh TestApp, so every file lives in a temporary folder of its own and no
// case sees another's files.
class LoadTextTest : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        // Each row gives the raw bytes of lang/English.abc, the identifier asked for, and the text
        // loadText must return for it.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("1027 About\r\n") << 1027 << "About";
        QTest::newRow("no line end at the end") << QByteArray("1000 &File") << 1000 << "&File";
        // An empty file, or a file with no line for the identifier, yields an empty text rather
        // than an error box.
        QTest::newRow("empty file") << QByteArray() << 1027 << "";
        QTest::newRow("empty lines only") << QByteArray("\r\n\r\n\n\r") << 1027 << "";
        QTest::newRow("no such identifier") << QByteArray("1000 &File\r\n") << 1027 << "";
        // The scan goes on past a match, so a later line with the same identifier replaces the
        // earlier text: 1027 first gives "About", then "Info".
        QTest::newRow("last line wins") << QByteArray("1027 About\r\n1000 x\r\n1027 Info\r\n")
                                        << 1027 << "Info";
        QTest::newRow("no text") << QByteArray("1027 \r\n") << 1027 << "??????";
        // Without the blank after the identifier the line is malformed, and a malformed line stops
        // the scan with an empty result.
        QTest::newRow("no blank is malformed") << QByteArray("1027\r\n") << 1027 << "";
        QTest::newRow("two blanks keep one") << QByteArray("1027  About\r\n") << 1027 << " About";
        QTest::newRow("trailing blanks kept") << QByteArray("1027 About  \r\n") << 1027 << "About  ";
        // The text starts at the sixth character whatever the identifier's width: "999 About" has
        // its "A" at the fifth, giving "bout", and "01027 About" has a blank at the sixth, giving
        // " About".
        QTest::newRow("short identifier") << QByteArray("999 About\r\n") << 999 << "bout";
        QTest::newRow("long identifier") << QByteArray("01027 About\r\n") << 1027 << " About";
        // The scan stops at the first malformed line, so the good 1027 line below it is never
        // reached.
        QTest::newRow("blanks only is malformed") << QByteArray("   \r\n1027 About\r\n") << 1027 << "";
        QTest::newRow("leading blank is malformed") << QByteArray(" 1027 About\r\n1027 B\r\n") << 1027 << "";
        // A leading UTF-8 byte-order mark makes the file UTF-8; every other
        // rule of reading stays.
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF" "1027 About\r\n") << 1027 << "About";
        QTest::newRow("UTF-8 letters") << QByteArray("\xEF\xBB\xBF" "1017 &Tch\xC3\xA8que\r\n1044 \xC2\xA1Instale!\r\n")
                                       << 1044 << QString::fromUtf8("¡Instale!");
        QTest::newRow("UTF-8 last line wins") << QByteArray("\xEF\xBB\xBF" "1027 \xC3\x80\r\n1027 \xC3\xB1\n")
                                              << 1027 << QString::fromUtf8("ñ");
        QTest::newRow("UTF-8 no text") << QByteArray("\xEF\xBB\xBF" "1027 \r\n") << 1027 << "??????";
        // The second line has no identifier, so it ends the scan before 1028 is reached, just as
        // in a file without the mark.
        QTest::newRow("UTF-8 malformed line ends the scan")
            << QByteArray("\xEF\xBB\xBF" "1027 \xC3\xA8\r\n\xC3\xA8\r\n1028 X\r\n") << 1028 << "";
        // Without the mark the same bytes are read as Windows-1250, so each two-byte UTF-8 letter
        // comes out as two characters.
        QTest::newRow("UTF-8 without the mark is Windows-1250")
            << QByteArray("1017 Tch\xC3\xA8que\r\n") << 1017 << QString::fromUtf8("TchĂ¨que");
        // The mark counts only as the very first bytes of the file; anywhere else it makes its
        // line malformed.
        QTest::newRow("byte-order mark after a blank is malformed")
            << QByteArray(" \xEF\xBB\xBF" "1027 About\r\n") << 1027 << "";
        QTest::newRow("byte-order mark on a later line is malformed")
            << QByteArray("1000 a\r\n\xEF\xBB\xBF" "1027 About\r\n") << 1027 << "";
        QTest::newRow("UTF-16 byte-order mark is malformed") << QByteArray("\xFF\xFE" "1027 About\r\n") << 1027 << "";
        QTest::newRow("word is malformed") << QByteArray("abc def\r\n1027 About\r\n") << 1027 << "";
        // 40000 lies outside the range that parseTextId accepts, so this line is malformed just as
        // a word would be.
        QTest::newRow("out of range is malformed") << QByteArray("40000 x\r\n1027 About\r\n") << 1027 << "";
        // A match found above a malformed line is kept: "About" is returned, and the "Info" line
        // below the break is never read.
        QTest::newRow("above a malformed line")
            << QByteArray("1027 About\r\nbroken\r\n1027 Info\r\n1028 X\r\n") << 1027 << "About";
        QTest::newRow("below a malformed line")
            << QByteArray("1027 About\r\nbroken\r\n1028 X\r\n") << 1028 << "";
        // A negative identifier is allowed; the fixed offset cuts the text again, giving "bc" from
        // "-12 abc".
        QTest::newRow("negative identifier") << QByteArray("-12 abc\r\n") << -12 << "bc";
        // CR alone, LF alone and CR LF each end one line, in any mix.
        QTest::newRow("CR alone ends a line") << QByteArray("1000 a\r1001 b\r") << 1001 << "b";
        QTest::newRow("LF alone ends a line") << QByteArray("1000 a\n1001 b\n") << 1001 << "b";
        QTest::newRow("mixed line ends") << QByteArray("1000 a\r\n1001 b\n1002 c\r1003 d") << 1003 << "d";
        // CR followed by CR LF makes one empty line, which is skipped and does not end the scan.
        QTest::newRow("empty line between CR and LF") << QByteArray("1000 a\r\r\n1001 b") << 1001 << "b";
        QTest::newRow("ampersand and dash unchanged") << QByteArray("1007 -\r\n1008 E&xit\r\n")
                                                      << 1008 << "E&xit";
        QTest::newRow("Windows-1250") << QByteArray("1017 \x8A\x9A\xF8\x9E\xFD\xE1\xED\xE9\xF9\r\n")
                                      << 1017 << QString::fromUtf8("Ššřžýáíéů");
    }

    // Besides the text, every row checks that reading, even a malformed file, shows no message
    // box.
    void lines()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, id);
        QFETCH(QString, text);
        fakes::TestApp app;
        app.writeFile(QStringLiteral("lang/English.abc"), file);
        // The language name and the relative path are passed separately, and the int column is
        // cast to TextId for the call.
        const QString got = lang::loadText(app.messages, app.services.appFolder, QStringLiteral("English"),
                                           static_cast<lang::TextId>(id), QStringLiteral("lang/English.abc"));
        QCOMPARE(got, text);
        QVERIFY(app.messages.shown.empty());
    }

    // With no file, the error box is Czech only for exactly "Czech"; every other name, lower-case
    // "czech" included, gets the English text and title.
    void missingFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString english = QStringLiteral("File Not Search.\r\nMust Have at least one Language "
                                               "File!\r\nInstall Language File [ English.abc ]");
        QTest::newRow("Czech") << "Czech"
                               << QString::fromUtf8("Soubor nejze najít.\r\nPro správnou funkci programu je "
                                                    "potřeba aspoň jeden soubor s jazykovou mutací!\r\n"
                                                    "Prosím doinstalujte si soubor [ Czech.abc ]")
                               << QString::fromUtf8("Chyba při načítání dat");
        QTest::newRow("English") << "English" << english << "Errore While Loading";
        QTest::newRow("letter case counts") << "czech" << english << "Errore While Loading";
        QTest::newRow("other language") << "Germany" << english << "Errore While Loading";
    }

    void missingFile()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, title);
        fakes::TestApp app;
        // No file is written, so the path names a file that does not exist.
        const QString got = lang::loadText(app.messages, app.services.appFolder, language, 1000,
                                           QStringLiteral("lang/") + language + QStringLiteral(".abc"));
        QCOMPARE(got, QString());
        // A missing file shows exactly one box, an error with a single OK button, and gives an
        // empty text.
        QCOMPARE(app.messages.shown.size(), std::size_t(1));
        QCOMPARE(app.messages.shown[0].text, text);
        QCOMPARE(app.messages.shown[0].title, title);
        QCOMPARE(app.messages.shown[0].icon, platform::MessageIcon::Error);
        QCOMPARE(app.messages.shown[0].buttons, platform::MessageButtons::Ok);
    }

    void unreadableFileShowsNothing()
    {
        fakes::TestApp app;
        // A folder made at the file's path exists but cannot be read as a file; unlike a missing
        // file, this gives an empty text with no box.
        QDir(app.services.appFolder).mkpath(QStringLiteral("lang/English.abc"));
        const QString got = lang::loadText(app.messages, app.services.appFolder, QStringLiteral("English"),
                                           1000, QStringLiteral("lang/English.abc"));
        QCOMPARE(got, QString());
        QVERIFY(app.messages.shown.empty());
    }

    void changedFileTakesEffectAtOnce()
    {
        fakes::TestApp app;
        app.writeFile(QStringLiteral("lang/English.abc"), "1000 One\r\n");
        // Each call reads the file again, so nothing is kept between lookups and the rewrite shows
        // at the very next call.
        const auto look = [&] {
            return lang::loadText(app.messages, app.services.appFolder, QStringLiteral("English"), 1000,
                                  QStringLiteral("lang/English.abc"));
        };
        QCOMPARE(look(), QStringLiteral("One"));
        app.writeFile(QStringLiteral("lang/English.abc"), "1000 Two\r\n");
        QCOMPARE(look(), QStringLiteral("Two"));
    }

    void pathFromTheFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // appPath joins the folder and the relative path with one slash; with the root folder this
        // gives "/lang/..." and no doubled slash.
        QTest::newRow("folder") << "/opt/lexara" << "/opt/lexara/lang/English.abc";
        QTest::newRow("root") << "/" << "/lang/English.abc";
    }

    void pathFromTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(platform::appPath(folder, QStringLiteral("lang/English.abc")), path);
    }

    void textIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id"); // -99999: no number
        // parseTextId accepts -32768 to 32767 with blanks around and an optional sign; one past
        // the top, empty or blank text, a lone sign, a decimal point, a hexadecimal prefix and
        // letters all give no value.
        QTest::newRow("digits") << "1051" << 1051;
        QTest::newRow("blanks around") << " 1051 " << 1051;
        QTest::newRow("sign") << "+12" << 12;
        QTest::newRow("negative") << "-32768" << -32768;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("too large") << "32768" << -99999;
        QTest::newRow("empty") << "" << -99999;
        QTest::newRow("blank") << " " << -99999;
        QTest::newRow("sign alone") << "-" << -99999;
        QTest::newRow("decimal point") << "10.5" << -99999;
        QTest::newRow("hexadecimal") << "0x10" << -99999;
        QTest::newRow("word") << "abc" << -99999;
    }

    void textIds()
    {
        QFETCH(QString, text);
        QFETCH(int, id);
        const auto got = lang::parseTextId(text);
        QCOMPARE(got.has_value() ? int(*got) : -99999, id);
    }
};

QTEST_GUILESS_MAIN(LoadTextTest)
#include "tst_loadtext.moc"
