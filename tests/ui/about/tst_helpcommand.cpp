// The main window's Help menu and logo: the help file opened through the
// shell or reported missing, the About window shown modally and destroyed on
// close, and the web link from the logo.

#include "FakeServices.h"
#include "lang/Translator.h"
#include "ui/about/AboutWindow.h"
#include "ui/about/HelpCommand.h"
#include "ui/main/ClickableImage.h"
#include "dictionary/session/DictionarySession.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

struct Fixture {
    Fixture()
    {
        app.state.currentLanguage = QStringLiteral("English");
        app.copyLanguageFile(QStringLiteral("English"));
        session = std::make_unique<dictionary::DictionarySession>(app.services.dataFolder);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator, *session);
    }
    QString helpPath() const { return app.path(QStringLiteral("Quorvi.chm")); }
    bool showActive() const
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<dictionary::DictionarySession> session;
    std::unique_ptr<ui::MainWindow> window;
};

QString missingMessage(const QString& path)
{
    return QStringLiteral("Alas a file help is on other place or is not installed!\r\n[ ") + path
           + QStringLiteral(" ]\r\nPlease you install this file.");
}

// What the About window showed while it was open.
struct AboutSeen {
    bool modal = false;
    QString title;
    QString version;
};

// Closes the About window with Esc as soon as it is up, noting what it showed.
void closeAboutWhenShown(AboutSeen& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* about = qobject_cast<ui::AboutWindow*>(QApplication::activeModalWidget());
        if (!about)
            return;
        seen.modal = true;
        seen.title = about->windowTitle();
        seen.version = about->lblVersion()->text();
        QTest::keyClick(about->cmdExit(), Qt::Key_Escape);
    });
}

} // namespace

class HelpCommandTest : public QObject {
    Q_OBJECT

private slots:
    void helpFilePresentIsOpenedByTheShell()
    {
        Fixture f;
        f.app.writeFile(QStringLiteral("Quorvi.chm"), "ITSF");
        f.window->menuEntry(1025)->trigger();
        QCOMPARE(f.app.shell.opened, QStringList{f.helpPath()});
        QVERIFY(f.app.messages.shown.empty());
    }

    void f1OpensTheHelpLikeTheMenu()
    {
        Fixture f;
        f.app.writeFile(QStringLiteral("Quorvi.chm"), "ITSF");
        QVERIFY(f.showActive());
        QTest::keyClick(f.window.get(), Qt::Key_F1);
        QCOMPARE(f.app.shell.opened, QStringList{f.helpPath()});
    }

    void helpFileMissingIsReported_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("no file") << false;
        QTest::newRow("a folder of that name") << true;
    }

    void helpFileMissingIsReported()
    {
        QFETCH(bool, folderInItsPlace);
        Fixture f;
        if (folderInItsPlace)
            QVERIFY(QDir(f.app.dir.path()).mkdir(QStringLiteral("Quorvi.chm")));
        f.window->menuEntry(1025)->trigger();
        QVERIFY(f.app.shell.opened.isEmpty());
        QCOMPARE(f.app.messages.shown.size(), size_t(1));
        const fakes::ShownMessage& m = f.app.messages.shown[0];
        QCOMPARE(m.text, missingMessage(f.helpPath()));
        QCOMPARE(m.title, QString()); // the box shows the program's title
        QCOMPARE(m.icon, platform::MessageIcon::None);
        QCOMPARE(m.buttons, platform::MessageButtons::Ok);
        QVERIFY(f.app.end.statuses.empty()); // the program goes on
    }

    void helpPathInTheRootFolderHasOneSeparator()
    {
        QCOMPARE(ui::about::helpFilePath(QStringLiteral("/")), QStringLiteral("/Quorvi.chm"));
        QCOMPARE(ui::about::helpFilePath(QStringLiteral("/opt/lexara")), QStringLiteral("/opt/lexara/Quorvi.chm"));
    }

    void helpMessageDoesNotFollowTheLanguage()
    {
        Fixture f;
        f.app.state.currentLanguage = QStringLiteral("Czech");
        f.app.copyLanguageFile(QStringLiteral("Czech"));
        QVERIFY(f.window->translateMainWindow());
        f.window->menuEntry(1025)->trigger();
        QCOMPARE(f.app.messages.shown.size(), size_t(1));
        QCOMPARE(f.app.messages.shown[0].text, missingMessage(f.helpPath()));
    }

    void aboutIsShownModallyAndDestroyedOnClose()
    {
        Fixture f;
        AboutSeen seen;
        closeAboutWhenShown(seen);
        f.window->menuEntry(1027)->trigger(); // returns when the About window has closed
        QVERIFY(seen.modal);
        QCOMPARE(seen.title, QStringLiteral("About Lexara..."));
        QCOMPARE(seen.version, QStringLiteral("1.0.2"));
        QVERIFY(!f.window->findChild<ui::AboutWindow*>());
    }

    void aboutTakesTheLanguageChosenSinceItsLastShowing()
    {
        Fixture f;
        AboutSeen first;
        closeAboutWhenShown(first);
        f.window->menuEntry(1027)->trigger();
        QCOMPARE(first.title, QStringLiteral("About Lexara..."));

        f.app.copyLanguageFile(QStringLiteral("Czech"));
        f.window->languageCommand(0); // Czech
        AboutSeen second;
        closeAboutWhenShown(second);
        f.window->menuEntry(1027)->trigger();
        QVERIFY(second.modal);
        QCOMPARE(second.title, QStringLiteral("O programu Lexara..."));
    }

    void logoOpensTheWebAddress()
    {
        Fixture f;
        QVERIFY(f.showActive());
        QTest::mouseClick(f.window->image3(), Qt::LeftButton);
        QCOMPARE(f.app.shell.opened, QStringList{QStringLiteral("https://lexara.github.io/")});
        QVERIFY(f.app.messages.shown.empty());
    }
};

QTEST_MAIN(HelpCommandTest)
#include "tst_helpcommand.moc"
