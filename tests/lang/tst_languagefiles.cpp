// The program's own language files: every identifier, English exactly as
// designed, separators, access keys, and Czech letters in Windows-1250.

#include "platform/AnsiText.h"
#include "lang/LanguageFile.h"
#include "lang/LoadText.h"
#include "lang/TextTable.h"

#include <QFile>
#include <QTest>

namespace {

const QString kFolder = QStringLiteral(LEXARA_SOURCE_DIR "/resources/lang/");

QStringList linesOf(const QString& language)
{
    const lang::LanguageFileLines file = lang::readLanguageFile(kFolder + language + QStringLiteral(".abc"));
    return file.lines;
}

} // namespace

class LanguageFilesTest : public QObject {
    Q_OBJECT

private slots:
    void everyIdentifier_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* name : {"Czech", "English", "France", "Germany", "Italy", "Spain", "Universal"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyIdentifier()
    {
        QFETCH(QString, language);
        QFile raw(kFolder + language + QStringLiteral(".abc"));
        QVERIFY2(raw.open(QIODevice::ReadOnly), qPrintable(raw.fileName()));
        const QByteArray bytes = raw.readAll();
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = linesOf(language);
        for (const lang::TextEntry& e : lang::textTable()) {
            const QString text = lang::findText(lines, e.id);
            QVERIFY2(!text.isEmpty() && text != lang::kEmptyTextMark,
                     qPrintable(language + u' ' + QString::number(e.id)));
            const QString design = QString::fromUtf8(e.designText);
            if (design == QLatin1String("-"))
                QCOMPARE(text, QStringLiteral("-"));
            // Every menu text that has an access key keeps one.
            if (e.id <= lang::ids::mHabout && design.contains(u'&'))
                QVERIFY2(text.contains(u'&'), qPrintable(language + u' ' + QString::number(e.id)));
        }
    }

    void englishIsTheDesign()
    {
        const QStringList lines = linesOf(QStringLiteral("English"));
        for (const lang::TextEntry& e : lang::textTable())
            QCOMPARE(lang::findText(lines, e.id), QString::fromUtf8(e.designText));
    }

    void czechHasItsLetters()
    {
        const QStringList lines = linesOf(QStringLiteral("Czech"));
        QCOMPARE(lang::findText(lines, lang::ids::mLcz).remove(u'&'), QString::fromUtf8("Čeština"));
    }
};

QTEST_GUILESS_MAIN(LanguageFilesTest)
#include "tst_languagefiles.moc"
