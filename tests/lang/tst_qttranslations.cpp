// Qt's own texts in the interface language: the language-to-locale table,
// the switch with the interface language, and the buttons that the real
// message boxes show.

#include "FakeServices.h"
#include "lang/QtTranslations.h"
#include "lang/Translator.h"
#include "platform/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// The texts of the buttons of the next message box the seam shows, without
// their access-key marks; the box is answered by its first button.
QStringList buttonsOfNextBox(platform::MessageButtons buttons)
{
    QStringList texts;
    // A zero-delay timer fires only once an event loop runs, which lets the lambda find the box
    // while it is already on screen.
    QTimer::singleShot(0, [&texts] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // Other top-level widgets, hidden ones or those that are not message boxes, are passed
            // over.
            if (!box || !box->isVisible())
                continue;
            for (QAbstractButton* b : box->buttons())
                texts << b->text().remove(u'&');
            // Sorting makes the list independent of the order the platform lays the buttons out
            // in; sorted() puts the expected lists in the same order.
            texts.sort();
            // Clicking a button closes the box so that show can return, and by then texts has been
            // filled.
            box->buttons().first()->click();
        }
    });
    platform::QtMessageBoxes boxes;
    boxes.show(QStringLiteral("?"), QString(), platform::MessageIcon::None, buttons);
    // If no visible box was found, the list comes back empty.
    return texts;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // scripts/install-deps.sh installs them (qt6-translations-l10n).
        QVERIFY2(QFileInfo::exists(lang::qtTranslationsFolder() + QStringLiteral("/qtbase_cs.qm")),
                 "Qt's translations are not installed");
    }

    void locales_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::newRow("Czech") << "Czech" << "cs";
        // An empty locale leaves Qt's built-in English texts; Universal, a wrong letter case and
        // an unknown name all get it.
        QTest::newRow("English") << "English" << "";
        QTest::newRow("France") << "France" << "fr";
        QTest::newRow("Germany") << "Germany" << "de";
        QTest::newRow("Italy") << "Italy" << "it";
        QTest::newRow("Spain") << "Spain" << "es";
        QTest::newRow("Universal keeps English") << "Universal" << "";
        QTest::newRow("names compare exactly") << "czech" << "";
        QTest::newRow("unknown") << "Klingon" << "";
    }
    void locales()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QCOMPARE(lang::qtLocaleOf(language), locale);
    }

    void messageBoxButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("yesNo");
        QTest::addColumn<QString>("ok");
        QTest::newRow("Czech") << "Czech" << QStringList{"Ano", "Ne"} << "OK";
        QTest::newRow("France") << "France" << QStringList{"Oui", "Non"} << "OK";
        QTest::newRow("Germany") << "Germany" << QStringList{"Ja", "Nein"} << "OK";
        QTest::newRow("Italy") << "Italy" << QStringList{"Sì", "No"} << "OK";
        // Only Spanish also translates the OK button; the other languages keep "OK".
        QTest::newRow("Spain") << "Spain" << QStringList{"Sí", "No"} << "Aceptar";
        QTest::newRow("English") << "English" << QStringList{"Yes", "No"} << "OK";
        QTest::newRow("Universal") << "Universal" << QStringList{"Yes", "No"} << "OK";
    }
    void messageBoxButtons()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, yesNo);
        QFETCH(QString, ok);
        lang::QtTranslations texts;
        // follow reports success exactly when the language has a locale, so English and Universal
        // return false.
        QCOMPARE(texts.follow(language), !lang::qtLocaleOf(language).isEmpty());
        QCOMPARE(buttonsOfNextBox(platform::MessageButtons::YesNo), sorted(yesNo));
        QCOMPARE(buttonsOfNextBox(platform::MessageButtons::Ok), QStringList{ok});
    }

    void switchedWithTheInterfaceLanguage()
    {
        // The language check of every window puts Qt's texts into the
        // current language; a later language replaces them, English drops them.
        fakes::TestApp app;
        for (const char* name : {"Czech", "English", "Germany"})
            QVERIFY(app.copyLanguageFile(QString::fromLatin1(name)));
        // The translator reads the current language from the shared state at each check, so
        // changing state.currentLanguage between checks is enough to switch.
        lang::Translator translator(app.services, app.state);
        QWidget window;
        app.state.currentLanguage = QStringLiteral("Czech");
        QVERIFY(translator.checkAndTranslate(&window));
        QCOMPARE(buttonsOfNextBox(platform::MessageButtons::YesNo), sorted({"Ano", "Ne"}));
        app.state.currentLanguage = QStringLiteral("Germany");
        QVERIFY(translator.checkAndTranslate(&window));
        QCOMPARE(buttonsOfNextBox(platform::MessageButtons::YesNo), sorted({"Ja", "Nein"}));
        app.state.currentLanguage = QStringLiteral("English");
        QVERIFY(translator.checkAndTranslate(&window));
        QCOMPARE(buttonsOfNextBox(platform::MessageButtons::YesNo), sorted({"Yes", "No"}));
        // After English the translator holds no Qt locale at all.
        QCOMPARE(translator.qtTexts().locale(), QString());
    }

    void missingFilesKeepEnglish()
    {
        lang::QtTranslations texts;
        // With no translation files in the folder, follow fails and nothing changes: the locale
        // stays empty and the buttons stay English.
        texts.setFolder(QStringLiteral("/nonexistent"));
        QVERIFY(!texts.follow(QStringLiteral("Czech")));
        QCOMPARE(texts.locale(), QString());
        QCOMPARE(buttonsOfNextBox(platform::MessageButtons::YesNo), sorted({"Yes", "No"}));
    }

    void goneWithTheObject()
    {
        {
            lang::QtTranslations texts;
            // Czech is installed inside the block; leaving the block destroys the object, which
            // takes the translation away again.
            QVERIFY(texts.follow(QStringLiteral("Czech")));
        }
        QCOMPARE(buttonsOfNextBox(platform::MessageButtons::YesNo), sorted({"Yes", "No"}));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "tst_qttranslations.moc"
