// The program's own language files: every identifier, English exactly as
// designed, separators, access keys, Czech letters in Windows-1250, and the
// French, Italian and Spanish files in UTF-8 with all their letters.

#include "platform/AnsiText.h"
#include "lang/LanguageFile.h"
#include "lang/LoadText.h"
#include "lang/TextTable.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>

namespace {

// LEXARA_SOURCE_DIR is fixed at compile time, so the files are read from the source tree the test
// was built from.
const QString kFolder = QStringLiteral(LEXARA_SOURCE_DIR "/resources/lang/");

// Only these three must start with the byte-order mark; every other language must not.
const QStringList kUtf8Languages{QStringLiteral("France"), QStringLiteral("Italy"), QStringLiteral("Spain")};

// An empty decode counts as invalid, so an empty file fails as well as one with malformed
// sequences.
bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !text.isEmpty() && !decoder.hasError();
}

// Unlike the raw read in everyIdentifier, this decodes through readLanguageFile and keeps only its
// lines.
QStringList linesOf(const QString& language)
{
    const lang::LanguageFileLines file = lang::readLanguageFile(kFolder + language + QStringLiteral(".abc"));
    return file.lines;
}

} // namespace

class LanguageFilesTest : public QObject {
    Q_OBJECT

private slots:
    // One row per language file, all seven checked against the same table of identifiers.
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
        // Windows-1250 serves Czech, English, German and Universal; French,
        // Italian and Spanish need letters it lacks and are UTF-8 with the mark.
        const bool utf8 = kUtf8Languages.contains(language);
        QCOMPARE(bytes.startsWith(lang::kUtf8ByteOrderMark), utf8);
        if (utf8)
            QVERIFY2(isValidUtf8(bytes), qPrintable(language));
        // Every line ends with CR LF.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        // Together with the line above, equal counts mean no lone LF and no lone CR: every LF and
        // every CR belongs to a CR LF pair.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\r'));
        const QStringList lines = linesOf(language);
        for (const lang::TextEntry& e : lang::textTable()) {
            const QString text = lang::findText(lines, e.id);
            QVERIFY2(!text.isEmpty() && text != lang::kEmptyTextMark,
                     qPrintable(language + u' ' + QString::number(e.id)));
            const QString design = QString::fromUtf8(e.designText);
            // A design text of a lone dash is a separator and must stay exactly a dash in every
            // language.
            if (design == QLatin1String("-"))
                QCOMPARE(text, QStringLiteral("-"));
            // Every menu text that has an access key keeps one.
            if (e.id <= lang::ids::mHabout && design.contains(u'&'))
                QVERIFY2(text.contains(u'&'), qPrintable(language + u' ' + QString::number(e.id)));
        }
    }

    // Every identifier's English text must equal designText character for character, so a change
    // to either needs the same change in the other.
    void englishIsTheDesign()
    {
        const QStringList lines = linesOf(QStringLiteral("English"));
        for (const lang::TextEntry& e : lang::textTable())
            QCOMPARE(lang::findText(lines, e.id), QString::fromUtf8(e.designText));
    }

    // Each row gives a language, a text identifier and the exact expected text, chosen for letters
    // the UTF-8 files carry, such as ñ, ¿ and ¡.
    void ownLetters_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("French names Czech") << "France" << int(lang::ids::mLcz) << QString::fromUtf8("&Tchèque");
        QTest::newRow("French own name") << "France" << int(lang::ids::mLfr) << QString::fromUtf8("&Français");
        QTest::newRow("French About") << "France" << int(lang::ids::mHabout)
                                      << QString::fromUtf8("À propos de Lexara...");
        // Identifiers without a named constant here are given as plain numbers and cast back to
        // TextId in ownLetters.
        QTest::newRow("Italian question") << "Italy" << 1053
                                          << QString::fromUtf8("Il record è stato modificato. Vuoi salvare le modifiche?");
        QTest::newRow("Spanish own name") << "Spain" << int(lang::ids::mLsp) << QString::fromUtf8("&Español");
        QTest::newRow("Spanish question") << "Spain" << 1048
                                          << QString::fromUtf8("¿Realmente desea eliminar este registro?");
        QTest::newRow("Spanish exclamation") << "Spain" << 1044 << QString::fromUtf8("¡Instale este archivo, por favor!");
    }

    void ownLetters()
    {
        QFETCH(QString, language);
        QFETCH(int, id);
        QFETCH(QString, text);
        // The file is read and decoded afresh for each row.
        QCOMPARE(lang::findText(linesOf(language), static_cast<lang::TextId>(id)), text);
    }

    // With the access-key ampersand removed, the name must come out whole, so Č has to decode
    // correctly from Windows-1250.
    void czechHasItsLetters()
    {
        const QStringList lines = linesOf(QStringLiteral("Czech"));
        QCOMPARE(lang::findText(lines, lang::ids::mLcz).remove(u'&'), QString::fromUtf8("Čeština"));
    }
};

// The GUI-less main needs no display, so the test runs headless.
QTEST_GUILESS_MAIN(LanguageFilesTest)
#include "tst_languagefiles.moc"
