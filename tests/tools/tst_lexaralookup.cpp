// lexara-lookup: what the main window shows for a word found, inflected,
// a compound, misspelt and far from everything, and the command line's
// readable and Tab-separated lines.

#include "Lookup.h"

#include "DictionaryFixture.h"
#include "dictionary/forms/FormFinder.h"
#include "dictionary/session/RecordCursor.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dictionary;

namespace {

const std::vector<fixture::Entry> kEntries = {
    {"Haus", "dům", std::nullopt},
    {"gehen", "jít", std::nullopt},
    {"Ginger Ale", "zázvorové pivo", std::nullopt},
    {"Wirtschaft", "hospodářství", std::nullopt},
    {"Krise", "krize", std::nullopt},
    {"sein", "být", std::nullopt},
    {"der, die, das", "ten, ta, to (určitý člen)", std::nullopt},
    {"Hund", "pes", std::nullopt},
    {"Wohnung", "byt", std::nullopt},
};

// A finder with our own tables and rules only, the same on every machine.
FormFinder& tablesOnly()
{
    static FormFinder finder([](Language) -> std::unique_ptr<WordForms> { return nullptr; });
    finder.waitUntilLoaded();
    return finder;
}

} // namespace

class LexaraLookupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("data")));
        fixture::makeDictionary((dir_.path() + QStringLiteral("/data/DeCz.mdb")).toStdString(), kEntries);
        cursor_.setDatabaseName(dir_.path() + QStringLiteral("/data/DeCz.mdb"));
        cursor_.setForeignLanguage(Language::German);
        cursor_.setRecordSource(RecordSource::allRows());
        QVERIFY(!cursor_.refresh());
    }

    void answers_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("czech");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<QString>("formTranslation");
        QTest::addColumn<QStringList>("closest");
        QTest::newRow("found") << "haus" << false << "found" << "Haus" << QStringList{} << "" << QStringList{};
        // The search makes Ginger Ale current; the hint leads to gehen.
        QTest::newRow("inflected") << "ging" << false << "form" << "Ginger Ale" << QStringList{"gehen"} << "jít"
                                   << QStringList{};
        QTest::newRow("irregular") << "ist" << false << "form" << "" << QStringList{"sein"} << "být"
                                   << QStringList{};
        QTest::newRow("compound") << "Wirtschaftskrise" << false << "form" << ""
                                  << QStringList{"Wirtschaft", "Krise"} << "hospodářství" << QStringList{};
        QTest::newRow("misspelt") << "Hnud" << false << "closest" << "" << QStringList{} << ""
                                  << QStringList{"Hund"};
        QTest::newRow("czech first item") << "ten" << true << "found" << "ten, ta, to (určitý člen)"
                                          << QStringList{} << "" << QStringList{};
        // být leads to sein, not to byt (flat), which sorts with it.
        QTest::newRow("czech inflected") << "jsem" << true << "form" << "" << QStringList{"být"} << "sein"
                                         << QStringList{};
        QTest::newRow("accents typed") << "být" << true << "found" << "být" << QStringList{} << ""
                                       << QStringList{};
    }
    void answers()
    {
        QFETCH(QString, word);
        QFETCH(bool, czech);
        QFETCH(QString, kind);
        QFETCH(QString, current);
        QFETCH(QStringList, forms);
        QFETCH(QString, formTranslation);
        QFETCH(QStringList, closest);
        const lookup::Answer a = lookup::lookUp(cursor_, &tablesOnly(), czech ? Field::Czech : Field::Universal, word);
        QCOMPARE(lookup::kindName(a.kind), kind);
        QCOMPARE(a.current, current);
        QStringList got;
        for (const auto& o : a.forms)
            got << o.word;
        QCOMPARE(got, forms);
        QCOMPARE(a.forms.empty() ? QString() : a.forms.front().translation, formTranslation);
        QVERIFY2(closest.isEmpty() || a.closest.startsWith(closest.front()), qPrintable(a.closest.join(QLatin1Char(','))));
    }

    // A word far from every entry: nothing, or only far words, never a form.
    void nothingClose()
    {
        const lookup::Answer a = lookup::lookUp(cursor_, &tablesOnly(), Field::Universal, QStringLiteral("qqqqqqqq"));
        QVERIFY(a.current.isEmpty());
        QVERIFY(a.forms.empty());
        QVERIFY(a.kind == lookup::Answer::Kind::Nothing || a.kind == lookup::Answer::Kind::Closest);
    }

    // The program itself: one line a word, readable or Tab-separated, words
    // from the command line or from standard input.
    void commandLine()
    {
        QProcess p;
        p.start(QStringLiteral(LEXARA_LOOKUP),
                {QStringLiteral("--data"), dir_.path(), QStringLiteral("--dictionary"), QStringLiteral("DeCz"),
                 QStringLiteral("--tsv"), QStringLiteral("Haus"), QStringLiteral("ging")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Haus\tfound\tHaus\tdům\t\t\t"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("ging\tform\tGinger Ale\tzázvorové pivo\tgehen")), qPrintable(lines[1]));

        QProcess czech;
        czech.start(QStringLiteral(LEXARA_LOOKUP), {QStringLiteral("--data"), dir_.path(), QStringLiteral("--dictionary"),
                                                    QStringLiteral("DeCz"), QStringLiteral("--czech")});
        QVERIFY(czech.waitForStarted());
        czech.write("pes\n");
        czech.closeWriteChannel();
        QVERIFY(czech.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(czech.readAllStandardOutput()), QStringLiteral("pes: pes = Hund\n"));
    }

    void commandLineErrors()
    {
        QProcess unknown;
        unknown.start(QStringLiteral(LEXARA_LOOKUP), {QStringLiteral("--data"), dir_.path(), QStringLiteral("--dictionary"),
                                                      QStringLiteral("XxCz"), QStringLiteral("Haus")});
        QVERIFY(unknown.waitForFinished(60000));
        QCOMPARE(unknown.exitCode(), 2);
        QProcess missing;
        missing.start(QStringLiteral(LEXARA_LOOKUP), {QStringLiteral("--data"), dir_.path(), QStringLiteral("--dictionary"),
                                                      QStringLiteral("FrCz"), QStringLiteral("maison")});
        QVERIFY(missing.waitForFinished(60000));
        QCOMPARE(missing.exitCode(), 1);
    }

private:
    QTemporaryDir dir_;
    RecordCursor cursor_;
};

QTEST_GUILESS_MAIN(LexaraLookupTest)
#include "tst_lexaralookup.moc"
