// Translating a whole window: each kind of element, complete and incomplete
// language files, and the language check.

#include "FakeServices.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// A window holding one element of every kind, plus some that are left alone.
struct TestWindow {
    // Each marked element gets a design text first, so a test can tell whether translation
    // replaced it, emptied it or left it.
    TestWindow()
    {
        window.setWindowTitle(QStringLiteral("design title"));
        // The window's mark carries text 1051, which becomes its title.
        lang::markWindow(&window, 1051);
        auto* client = new QWidget(&window);
        window.setCentralWidget(client);

        button = new QPushButton(client);
        button->setToolTip(QStringLiteral("design tip"));
        // For a command button the translated text goes to its tool tip, not its caption.
        lang::markElement(button, lang::kCommandButton, 1034);
        label = new QLabel(QStringLiteral("design label"), client);
        lang::markElement(label, lang::kLabel, 1039);
        option = new QToolButton(client);
        option->setText(QStringLiteral("design option"));
        lang::markElement(option, lang::kOptionButton, 1028);
        frame = new QGroupBox(QStringLiteral("design frame"), client);
        lang::markElement(frame, lang::kFrame, 1042);
        untagged = new QLabel(QStringLiteral("keeps"), client);
        // A type name with no tag leaves the element untranslated.
        untagged->setProperty(lang::kTypeNameProperty, QString::fromLatin1(lang::kLabel));
        wordTag = new QLabel(QStringLiteral("keeps too"), client);
        wordTag->setProperty(lang::kTypeNameProperty, QString::fromLatin1(lang::kLabel));
        // A tag that is not a number also leaves the element unchanged.
        wordTag->setProperty(lang::kTagProperty, QStringLiteral("abc"));
        textBox = new QLineEdit(QStringLiteral("typed"), client);
        textBox->setProperty(lang::kTagProperty, QStringLiteral("1040")); // not a translated kind

        menu = window.menuBar()->addMenu(QStringLiteral("design menu"));
        lang::markMenuEntry(menu->menuAction(), 1000);
        entry = menu->addAction(QStringLiteral("design entry"));
        lang::markMenuEntry(entry, 1001);
        // The separator keeps its "-" text and is marked like any entry, so its translated text
        // decides whether it stays a separator.
        separator = menu->addAction(QStringLiteral("-"));
        separator->setSeparator(true);
        lang::markMenuEntry(separator, 1007);
    }

    QMainWindow window;
    QPushButton* button;
    QLabel* label;
    QToolButton* option;
    QGroupBox* frame;
    QLabel* untagged;
    QLabel* wordTag;
    QLineEdit* textBox;
    QMenu* menu;
    QAction* entry;
    QAction* separator;
};

// One line per text-table entry, "T" plus the id, such as "1034 T1034"; entry 1007 gets "-" so the
// separator survives translation.
QByteArray completeFile()
{
    QByteArray file;
    for (const lang::TextEntry& e : lang::textTable()) {
        const QByteArray text = e.id == 1007 ? QByteArray("-") : "T" + QByteArray::number(e.id);
        file += QByteArray::number(e.id) + ' ' + text + "\r\n";
    }
    return file;
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void completeFileTranslatesEveryElement()
    {
        fakes::TestApp app;
        // The language name picks lang/Czech.abc; the contents written are the same whatever the
        // language.
        app.state.currentLanguage = QStringLiteral("Czech");
        app.writeFile(QStringLiteral("lang/Czech.abc"), completeFile());
        lang::Translator translator(app.services, app.state);
        TestWindow w;

        QVERIFY(translator.checkAndTranslate(&w.window));

        QCOMPARE(w.window.windowTitle(), QStringLiteral("T1051"));
        QCOMPARE(w.button->toolTip(), QStringLiteral("T1034"));
        QCOMPARE(w.label->text(), QStringLiteral("T1039"));
        QCOMPARE(w.option->text(), QStringLiteral("T1028"));
        QCOMPARE(w.frame->title(), QStringLiteral("T1042"));
        QCOMPARE(w.menu->title(), QStringLiteral("T1000"));
        QCOMPARE(w.entry->text(), QStringLiteral("T1001"));
        QVERIFY(w.separator->isSeparator());
        QCOMPARE(w.untagged->text(), QStringLiteral("keeps"));
        QCOMPARE(w.wordTag->text(), QStringLiteral("keeps too"));
        QCOMPARE(w.textBox->text(), QStringLiteral("typed"));
        QVERIFY(app.messages.shown.empty());
        // A complete translation neither shows a message nor ends the program.
        QVERIFY(!app.end.ended());
    }

    void incompleteFileEmptiesMissingElements()
    {
        fakes::TestApp app;
        app.state.currentLanguage = QStringLiteral("Italy");
        app.writeFile(QStringLiteral("lang/Italy.abc"), "1034 Tip\r\n1039 \r\n1000 Menu\r\n");
        lang::Translator translator(app.services, app.state);
        TestWindow w;

        QVERIFY(translator.checkAndTranslate(&w.window));

        QCOMPARE(w.button->toolTip(), QStringLiteral("Tip"));
        QCOMPARE(w.label->text(), QStringLiteral("??????"));
        QCOMPARE(w.menu->title(), QStringLiteral("Menu"));
        QCOMPARE(w.window.windowTitle(), QString());
        QCOMPARE(w.option->text(), QString());
        QCOMPARE(w.frame->title(), QString());
        QCOMPARE(w.entry->text(), QString());
        // A separator without its "-" becomes an entry without text.
        QVERIFY(!w.separator->isSeparator());
        QCOMPARE(w.separator->text(), QString());
        // Untagged elements stay as designed even when the file is incomplete.
        QCOMPARE(w.untagged->text(), QStringLiteral("keeps"));
    }

    void ownedWindowsAreLeftAlone()
    {
        // A dialog made with the window as its parent is a window of its
        // own: it is translated when it loads, not with its owner.
        fakes::TestApp app;
        app.state.currentLanguage = QStringLiteral("Czech");
        app.writeFile(QStringLiteral("lang/Czech.abc"), completeFile());
        lang::Translator translator(app.services, app.state);
        TestWindow w;
        // The dialog is a child of the main window yet carries a window mark of its own.
        auto* dialog = new QDialog(&w.window);
        lang::markWindow(dialog, 1059);
        dialog->setWindowTitle(QStringLiteral("dialog title"));
        auto* inside = new QPushButton(dialog);
        inside->setToolTip(QStringLiteral("dialog tip"));
        lang::markElement(inside, lang::kCommandButton, 1054);

        QVERIFY(translator.checkAndTranslate(&w.window));
        QCOMPARE(w.button->toolTip(), QStringLiteral("T1034"));
        QCOMPARE(w.entry->text(), QStringLiteral("T1001")); // menus are the window's own
        // After the owner is translated, the dialog's title and its button still hold their design
        // texts.
        QCOMPARE(inside->toolTip(), QStringLiteral("dialog tip"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("dialog title"));

        QVERIFY(translator.checkAndTranslate(dialog));
        QCOMPARE(inside->toolTip(), QStringLiteral("T1054"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("T1059"));
    }

    void windowWithoutTagKeepsItsTitle()
    {
        fakes::TestApp app;
        app.state.currentLanguage = QStringLiteral("English");
        app.writeFile(QStringLiteral("lang/English.abc"), completeFile());
        lang::Translator translator(app.services, app.state);
        TestWindow w;
        // An empty tag on the window leaves its title as designed, even with a complete file.
        w.window.setProperty(lang::kTagProperty, QString());
        QVERIFY(translator.checkAndTranslate(&w.window));
        QCOMPARE(w.window.windowTitle(), QStringLiteral("design title"));
    }

    void missingFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("folderInstead");
        // Rows cover an absent file, an empty language name, a folder at the file's path and a
        // name that differs from the existing Czech.abc only in letter case.
        QTest::newRow("absent") << "Germany" << false;
        QTest::newRow("empty name") << "" << false;
        QTest::newRow("a folder of that name") << "Spain" << true;
        QTest::newRow("letter case differs") << "czech" << false;
    }

    void missingFile()
    {
        QFETCH(QString, language);
        QFETCH(bool, folderInstead);
        fakes::TestApp app;
        app.writeFile(QStringLiteral("lang/Czech.abc"), completeFile());
        if (folderInstead)
            QDir(app.services.appFolder).mkpath(QStringLiteral("lang/") + language + QStringLiteral(".abc"));
        app.state.currentLanguage = language;
        lang::Translator translator(app.services, app.state);
        TestWindow w;

        // checkAndTranslate returns false when the current language has no file it can read, and
        // then translates nothing.
        QVERIFY(!translator.checkAndTranslate(&w.window));

        QCOMPARE(app.messages.shown.size(), std::size_t(1));
        const fakes::ShownMessage& m = app.messages.shown[0];
        // The text names the file with backslashes under lang, followed by two lines, each after a
        // CR.
        QCOMPARE(m.text, QStringLiteral("[\\lang\\") + language
                             + QStringLiteral(".abc]\rAlas file with language isn't installed?\r"
                                              "Pleas you this file install!!!"));
        QCOMPARE(m.title, QString());
        QCOMPARE(m.icon, platform::MessageIcon::Warning);
        // The program is ended once, with the missing-file status, and the window keeps its design
        // texts.
        QCOMPARE(app.end.statuses, std::vector<int>{platform::kExitMissingFile});
        QCOMPARE(w.label->text(), QStringLiteral("design label"));
    }

    void missingMessageSpeaksTheLastTranslation()
    {
        fakes::TestApp app;
        app.state.currentLanguage = QStringLiteral("France");
        lang::Translator translator(app.services, app.state);
        // The two lines of the missing-file message come from this callback rather than from a
        // language file.
        translator.setMissingLanguageTexts([] {
            return lang::Translator::MissingLanguageTexts{QStringLiteral("L"), QStringLiteral("2")};
        });
        // "L" and "2" land after the bracketed path, each behind a CR.
        QCOMPARE(translator.missingLanguageMessage(), QStringLiteral("[\\lang\\France.abc]\rL\r2"));
    }

    void fileRemovedAfterTheCheck()
    {
        // Each lookup meets the missing file and says so once.
        fakes::TestApp app;
        app.state.currentLanguage = QStringLiteral("English");
        lang::Translator translator(app.services, app.state);
        TestWindow w;
        // Unlike checkAndTranslate, translateWindow takes the file path from its caller and ends
        // nothing when that file is gone.
        translator.translateWindow(&w.window, QStringLiteral("lang/English.abc"));
        QCOMPARE(app.messages.shown.size(), std::size_t(8)); // title, 4 controls, menu title, 2 entries
        // Each element whose lookup failed is left with an empty text.
        QCOMPARE(w.label->text(), QString());
        // These are loadText's Error boxes, not the check's Warning, and the program is not ended.
        QCOMPARE(app.messages.shown[0].icon, platform::MessageIcon::Error);
        QVERIFY(!app.end.ended());
    }
};

QTEST_MAIN(TranslationTest)
#include "tst_translation.moc"
