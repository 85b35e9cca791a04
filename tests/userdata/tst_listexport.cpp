// The export of a word list: Anki's text format line for line (headers,
// HTML escaped, the sound, the note below the Czech word) and CSV with its
// quoting; the sound files' names safe and stable.

#include "userdata/ListExport.h"

#include <QTest>

using userdata::EntryKey;
using userdata::ExportEntry;

class ListExportTest : public QObject {
    Q_OBJECT
private slots:
    void ankiLines()
    {
        // The third entry carries HTML's special characters, a tab in the foreign word and a
        // newline in the Czech one, to show what the format does with them.
        const std::vector<ExportEntry> entries = {
            {{QStringLiteral("DeCz"), QStringLiteral("Hund"), QStringLiteral("pes"), QString()},
             QStringLiteral("lexara-DeCz-1.wav")},
            {{QStringLiteral("DeCz"), QStringLiteral("Katze"), QStringLiteral("kočka"), QStringLiteral("die")}, QString()},
            {{QStringLiteral("EnCz"), QStringLiteral("<b>&\tx"), QStringLiteral("a\nb"), QString()}, QString()},
        };
        // The tab in the deck name turns into a space in the header, and the tags name each
        // dictionary once.
        const QByteArray text = userdata::ankiText(entries, QStringLiteral("My\twords"));
        const QList<QByteArray> lines = text.split('\n');
        // Escaped as HTML, a tab becomes a space and a newline becomes <br>, so each entry stays
        // one line with one tab; the last piece is empty because the text ends with a newline.
        const QList<QByteArray> expected = {
            "#separator:tab",
            "#html:true",
            "#deck:My words",
            "#notetype:Basic",
            "#tags:lexara DeCz EnCz",
            "Hund [sound:lexara-DeCz-1.wav]\tpes",
            QStringLiteral("Katze\tkočka<br><i>die</i>").toUtf8(),
            "&lt;b&gt;&amp; x\ta<br>b",
            "",
        };
        QCOMPARE(lines, expected);
    }

    void csvLines()
    {
        const std::vector<ExportEntry> entries = {
            {{QStringLiteral("EnCz"), QStringLiteral("dog"), QStringLiteral("pes"), QString()}, QString()},
            {{QStringLiteral("EnCz"), QStringLiteral("say \"hi\""), QStringLiteral("a, b"), QStringLiteral("1\n2")}, QString()},
        };
        // A field with quotes, a comma or a newline is quoted, its own quotes doubled; other
        // fields stay as they are.
        QCOMPARE(userdata::csvText(entries), QByteArray("foreign,czech,note,dictionary\r\n"
                                                        "dog,pes,,EnCz\r\n"
                                                        "\"say \"\"hi\"\"\",\"a, b\",\"1\n2\",EnCz\r\n"));
    }

    void soundNames()
    {
        // A foreign word full of dots and slashes, which the name must not carry.
        const EntryKey a{QStringLiteral("EnCz"), QStringLiteral("../../etc/passwd"), QStringLiteral("x"), QString()};
        const QString name = userdata::soundFileName(a);
        QVERIFY(name.startsWith(QLatin1String("lexara-EnCz-")));
        QVERIFY(name.endsWith(QLatin1String(".wav")));
        QVERIFY(!name.contains(QLatin1Char('/')));
        // The same key gives the same name each time.
        QCOMPARE(userdata::soundFileName(a), name);
        EntryKey b = a;
        b.foreign = QStringLiteral("dog");
        QVERIFY(userdata::soundFileName(b) != name);
        b.czech = QStringLiteral("other"); // the sound is the foreign word's
        // The name depends on the dictionary and foreign word only: another Czech word, or none,
        // gives the same file.
        QCOMPARE(userdata::soundFileName(b), userdata::soundFileName({a.dictionary, b.foreign, {}, {}}));
    }
};

QTEST_GUILESS_MAIN(ListExportTest)
#include "tst_listexport.moc"
