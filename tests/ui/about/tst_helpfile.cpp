// The help file the build makes: a CHM reader (chmlib's extract_chmLib) opens
// it, its system file names the table of contents, the index, the first page
// and the Czech locale (whose code page, Windows-1250, the contents and the
// index are written in), and the table of contents lists every page in
// English and Czech.

#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct TocEntry {
    QString name;
    QString local;
    bool operator==(const TocEntry&) const = default;
};

// The entries of a table of contents or an index, in their order.
QList<TocEntry> sitemapEntries(const QString& text)
{
    QList<TocEntry> entries;
    static const QRegularExpression object(QStringLiteral("<OBJECT type=\"text/sitemap\">(.*?)</OBJECT>"),
                                           QRegularExpression::DotMatchesEverythingOption
                                               | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression param(QStringLiteral("<param name=\"(\\w+)\" value=\"([^\"]*)\">"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const QString body = it.next().captured(1);
        TocEntry entry;
        for (auto p = param.globalMatch(body); p.hasNext();) {
            const auto m = p.next();
            if (m.captured(1).compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                entry.name = m.captured(2);
            else if (m.captured(1).compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
                entry.local = m.captured(2);
        }
        entries.append(entry);
    }
    return entries;
}

// The records of the #SYSTEM file: a 4-byte version, then records of a
// 2-byte code, a 2-byte length and that many bytes.
QMap<int, QByteArray> systemRecords(const QByteArray& system)
{
    QMap<int, QByteArray> records;
    auto word = [&](qsizetype at) {
        return int(quint8(system[at])) | int(quint8(system[at + 1])) << 8;
    };
    qsizetype at = 4;
    while (at + 4 <= system.size()) {
        const int code = word(at);
        const int length = word(at + 2);
        if (at + 4 + length > system.size())
            break;
        records.insert(code, system.mid(at + 4, length));
        at += 4 + length;
    }
    return records;
}

QString zeroEnded(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class HelpFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QStringLiteral(LEXARA_HELP_FILE)), LEXARA_HELP_FILE);
        QVERIFY(out_.isValid());
        QProcess reader;
        reader.start(QStringLiteral(LEXARA_EXTRACT_CHM), {QStringLiteral(LEXARA_HELP_FILE), out_.path()});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader.exitCode(), 0);
    }

    void systemFileNamesContentsIndexAndFirstPage()
    {
        const auto records = systemRecords(readAll(out_.filePath(QStringLiteral("#SYSTEM"))));
        QCOMPARE(zeroEnded(records.value(0)), QStringLiteral("toc.hhc"));
        QCOMPARE(zeroEnded(records.value(1)), QStringLiteral("index.hhk"));
        QCOMPARE(zeroEnded(records.value(2)), QStringLiteral("en/welcome.html"));
        QCOMPARE(zeroEnded(records.value(3)), QStringLiteral("Lexara help"));
        const QByteArray locale = records.value(4);
        QVERIFY(locale.size() >= 4);
        QCOMPARE(int(quint8(locale[0])) | int(quint8(locale[1])) << 8, 0x405); // Czech
    }

    void contentsListEveryPageInBothLanguages()
    {
        const QList<TocEntry> toc = sitemapEntries(platform::fromWindows1250(readAll(out_.filePath(QStringLiteral("toc.hhc")))));
        const QList<TocEntry> expected{
            {"English", "en/welcome.html"},
            {"Lexara help", "en/welcome.html"},
            {"Looking words up", "en/search.html"},
            {"Switching dictionaries", "en/dictionaries.html"},
            {"The interface language", "en/languages.html"},
            {"Editing entries", "en/editing.html"},
            {"Importing a word list", "en/import.html"},
            {"Where the settings and dictionaries live", "en/files.html"},
            {"Keyboard shortcuts", "en/shortcuts.html"},
            {QStringLiteral("Čeština"), "cs/welcome.html"},
            {QStringLiteral("Nápověda Lexara"), "cs/welcome.html"},
            {QStringLiteral("Vyhledávání slov"), "cs/search.html"},
            {QStringLiteral("Přepínání slovníků"), "cs/dictionaries.html"},
            {QStringLiteral("Jazyk rozhraní"), "cs/languages.html"},
            {QStringLiteral("Úpravy hesel"), "cs/editing.html"},
            {QStringLiteral("Import seznamu slov"), "cs/import.html"},
            {QStringLiteral("Kde jsou nastavení a slovníky"), "cs/files.html"},
            {QStringLiteral("Klávesové zkratky"), "cs/shortcuts.html"},
        };
        QCOMPARE(toc.size(), expected.size());
        for (qsizetype i = 0; i < toc.size(); ++i) {
            QCOMPARE(toc[i].name, expected[i].name);
            QCOMPARE(toc[i].local, expected[i].local);
        }
    }

    void everyListedPageIsInTheFileWithItsTitle()
    {
        const QList<TocEntry> toc = sitemapEntries(platform::fromWindows1250(readAll(out_.filePath(QStringLiteral("toc.hhc")))));
        QVERIFY(!toc.isEmpty());
        static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
        for (const TocEntry& e : toc) {
            const QString page = QString::fromUtf8(readAll(out_.filePath(e.local)));
            QVERIFY2(!page.isEmpty(), qPrintable(e.local));
            if (e.name == QLatin1String("English") || e.name == QStringLiteral("Čeština"))
                continue; // the books open their language's first page
            QCOMPARE(title.match(page).captured(1), e.name);
        }
        QVERIFY(QFile::exists(out_.filePath(QStringLiteral("style.css"))));
    }

    void indexPointsIntoTheFile()
    {
        const QList<TocEntry> index = sitemapEntries(platform::fromWindows1250(readAll(out_.filePath(QStringLiteral("index.hhk")))));
        QVERIFY(index.size() >= 20);
        QVERIFY(index.contains(TocEntry{"lexara-import", "en/import.html"}));
        QVERIFY(index.contains(TocEntry{QStringLiteral("klávesové zkratky"), "cs/shortcuts.html"}));
        for (const TocEntry& e : index)
            QVERIFY2(QFile::exists(out_.filePath(e.local)), qPrintable(e.name + " -> " + e.local));
    }

private:
    QTemporaryDir out_;
};

QTEST_MAIN(HelpFileTest)
#include "tst_helpfile.moc"
