// The start of the program: the order of its steps, the hold, the end at a
// missing language file, and the settings written when the main window closes.

#include "DictionaryFixture.h"
#include "FakeServices.h"
#include "LayoutTable.h"
#include "platform/AnsiText.h"
#include "app/SplashHold.h"
#include "ui/splash/SplashWindow.h"
#include "app/Startup.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/main/MainWindow.h"
#include "ui/common/WindowScale.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The dictionary file the start opens, with one entry.
void addDictionary(const fakes::TestApp& app, const QString& code)
{
    QDir(app.dir.path()).mkpath(QStringLiteral("data"));
    fixture::makeDictionary(app.path(QStringLiteral("data/") + code + QStringLiteral(".mdb")).toStdString(),
                            {{"house", "dům", {}}});
}

// What the start looked like when the hold began.
struct AtHold {
    bool seen = false;
    bool mainExists = false;
    bool mainVisible = true;
    bool mainTranslated = false;
    bool splashVisible = false;
    QPoint splashPlace;
    Qt::CursorShape splashCursor = Qt::ArrowCursor;
    bool topmost = false;
    QString splashTitle;
    QString language;
    QString dictionary;
};

QString lineOf(const QByteArray& file, int id)
{
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith(QByteArray::number(id) + ' '))
            return platform::fromWindows1250(line.mid(5)).remove(u'\r');
    }
    return {};
}

int visibleWindows()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += w->isVisible() ? 1 : 0;
    return count;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void startOrder()
    {
        fakes::TestApp app;
        QVERIFY(app.copyLanguageFile(QStringLiteral("English")));
        addDictionary(app, QStringLiteral("EnCz"));
        lang::Translator translator(app.services, app.state);
        app::Startup startup(app.services, app.state, translator);

        AtHold atHold;
        bool eventRanDuringHold = false;
        bool eventPosted = false;
        app.clock.onRead = [&](int read) {
            if (read == 1) {
                atHold.seen = true;
                ui::MainWindow* main = startup.mainWindow();
                atHold.mainExists = main != nullptr;
                atHold.mainVisible = main && main->isVisible();
                atHold.mainTranslated =
                    main && main->menuEntry(lang::ids::mLen)->isChecked();
                ui::SplashWindow* splash = startup.splash();
                atHold.splashVisible = splash->isVisible();
                atHold.splashPlace = splash->frameGeometry().topLeft();
                atHold.splashCursor = splash->cursor().shape();
                atHold.topmost = splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                atHold.splashTitle = splash->windowTitle();
                atHold.language = app.state.currentLanguage;
                atHold.dictionary = app.state.currentDictionary;
                QTimer::singleShot(0, this, [&] { eventRanDuringHold = true; });
                eventPosted = true;
            }
        };

        QVERIFY(startup.run());

        QVERIFY(atHold.seen);
        QVERIFY(atHold.mainExists);
        QVERIFY(!atHold.mainVisible);
        QVERIFY(atHold.mainTranslated);
        QVERIFY(atHold.splashVisible);
        QCOMPARE(atHold.splashPlace, QPoint(300, 200));
        QCOMPARE(atHold.splashCursor, Qt::WaitCursor);
        QVERIFY(atHold.topmost);
        QCOMPARE(atHold.splashTitle, QStringLiteral("  Splash Screen..."));
        QCOMPARE(atHold.language, QStringLiteral("English"));
        QCOMPARE(atHold.dictionary, QStringLiteral("EnCz"));
        // The hold lasted two seconds of the clock and processed no event.
        QVERIFY(eventPosted);
        QVERIFY(!eventRanDuringHold);
        QCOMPARE(app.clock.reads, 9);

        QVERIFY(startup.splash() == nullptr);
        ui::MainWindow* main = startup.mainWindow();
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral("Lexara"));
        QVERIFY(QTest::qWaitForWindowActive(main));
        QCOMPARE(QApplication::focusWidget(), main->txtUniversal());
        QVERIFY(app.messages.shown.empty());
        QVERIFY(!app.end.ended());
        QVERIFY(!app.exists(QStringLiteral("Quorvi.ini"))); // written only at the end
        QTRY_VERIFY(eventRanDuringHold);
    }

    void splashLayout_data()
    {
        fakes::layoutColumns();
        const auto row = fakes::layoutRow;
        row("Label1", 240, 240, 3495, 615);
        row("Label3", 1800, 0, 2415, 255);
        row("Label2", 480, 2160, 2415, 255);
        row("Image1", 1440, 1080, 480, 360);
        row("Image2", 3240, 1440, 480, 360);
        row("Image3", 2640, 960, 480, 360);
        row("Image4", 360, 960, 480, 360);
        row("Image5", 720, 1680, 480, 360);
        row("Image6", 2040, 1560, 480, 360);
        row("Image7", 3120, 2160, 1095, 240);
    }

    void splashLayout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        ui::SplashWindow splash;
        QCOMPARE(splash.size(), QSize(283, 164));
        auto* w = splash.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->geometry(), place);
        if (name.startsWith(QLatin1String("Image")))
            QVERIFY(!static_cast<QLabel*>(w)->pixmap().isNull());
    }

    void splashTranslatesOnlyItsTitle()
    {
        fakes::TestApp app;
        app.state.currentLanguage = QStringLiteral("Czech");
        app.writeFile(QStringLiteral("lang/Czech.abc"), "1051   \x8Aplouch\r\n1039 X\r\n");
        lang::Translator translator(app.services, app.state);
        ui::SplashWindow splash;
        QVERIFY(translator.checkAndTranslate(&splash));
        QCOMPARE(splash.windowTitle(), QString::fromUtf8("  Šplouch"));
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Lexara"));
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("Win 95/98/2000/Me/XP"));
    }

    void hold_data()
    {
        QTest::addColumn<QList<double>>("readings");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("reads");
        QTest::newRow("steady") << QList<double>{10.0} << 0.25 << 9;
        QTest::newRow("in one jump") << QList<double>{10.0, 12.0} << 0.25 << 2;
        QTest::newRow("just short") << QList<double>{10.0, 11.5, 11.5} << 0.25 << 5;
        // A clock of the time of day falls back to 0 at midnight; the hold
        // still ends two seconds after it began.
        QTest::newRow("midnight")
            << QList<double>{86399.0, 86399.5, 0.0, 0.5, 1.0, 1.5, 2.0} << 0.5 << 6;
        QTest::newRow("falls back twice")
            << QList<double>{5.0, 6.0, 1.0, 0.5, 1.5} << 0.5 << 5;
    }

    void hold()
    {
        QFETCH(QList<double>, readings);
        QFETCH(double, step);
        QFETCH(int, reads);
        fakes::FakeHoldClock clock;
        clock.readings.assign(readings.begin(), readings.end());
        clock.step = step;
        app::holdFor(clock, app::kSplashHoldSeconds);
        QCOMPARE(clock.reads, reads);
        // Each wait sleeps for what is left of the hold instead of spinning.
        QCOMPARE(clock.slept.size(), std::size_t(reads - 1));
        QCOMPARE(clock.slept.front(), app::kSplashHoldSeconds);
    }

    void missingLanguageAtStart()
    {
        fakes::TestApp app;
        const QByteArray settings("[Application]\r\nLanguage=Germany\r\nDatabase=DeCz\r\n");
        app.writeFile(QStringLiteral("Quorvi.ini"), settings);
        QVERIFY(app.copyLanguageFile(QStringLiteral("English")));
        lang::Translator translator(app.services, app.state);
        app::Startup startup(app.services, app.state, translator);
        int windowsAtMessage = -1;
        app.messages.onShow = [&](const fakes::ShownMessage&) { windowsAtMessage = visibleWindows(); };

        QVERIFY(!startup.run());

        QCOMPARE(app.messages.shown.size(), std::size_t(1));
        const fakes::ShownMessage& m = app.messages.shown.front();
        QCOMPARE(m.text, QStringLiteral("[\\lang\\Germany.abc]\rAlas file with language isn't "
                                        "installed?\rPleas you this file install!!!"));
        QCOMPARE(m.title, QString());
        QCOMPARE(m.icon, platform::MessageIcon::Warning);
        QCOMPARE(m.buttons, platform::MessageButtons::Ok);
        QCOMPARE(windowsAtMessage, 0);
        QCOMPARE(app.end.statuses, std::vector<int>{platform::kExitMissingFile});
        QVERIFY(startup.mainWindow() == nullptr);
        QCOMPARE(app.clock.reads, 0);
        QCOMPARE(app.readFile(QStringLiteral("Quorvi.ini")), settings);
    }

    void settingsChooseTheLanguage()
    {
        fakes::TestApp app;
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nLanguage=Czech\r\n");
        QVERIFY(app.copyLanguageFile(QStringLiteral("Czech")));
        addDictionary(app, QStringLiteral("EnCz"));
        const QByteArray czech = app.readFile(QStringLiteral("lang/Czech.abc"));
        lang::Translator translator(app.services, app.state);
        app::Startup startup(app.services, app.state, translator);
        QVERIFY(startup.run());
        ui::MainWindow* main = startup.mainWindow();
        QVERIFY(main->menuEntry(lang::ids::mLcz)->isChecked());
        QVERIFY(!main->menuEntry(lang::ids::mLen)->isChecked());
        QVERIFY(!lineOf(czech, 1039).isEmpty());
        QCOMPARE(main->findChild<QLabel*>(QStringLiteral("Label5"))->text(), lineOf(czech, 1039));
    }

    void scaleKeptFromTheLastRun()
    {
        // Ctrl+Plus twice: 150 %, written at exit and taken at the next start
        // (splash and main window alike); a file without it starts at 100 %.
        fakes::TestApp app;
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nLanguage=English\r\n");
        QVERIFY(app.copyLanguageFile(QStringLiteral("English")));
        addDictionary(app, QStringLiteral("EnCz"));
        ui::WindowScale::instance().setPercent(175); // left from elsewhere: the file decides
        {
            lang::Translator translator(app.services, app.state);
            app::Startup startup(app.services, app.state, translator);
            QVERIFY(startup.run());
            QCOMPARE(ui::WindowScale::instance().percent(), 100);
            ui::MainWindow* main = startup.mainWindow();
            main->menuEntry(lang::ids::mVlarger)->trigger();
            main->menuEntry(lang::ids::mVlarger)->trigger();
            main->close();
        }
        QVERIFY(app.readFile(QStringLiteral("Quorvi.ini")).contains("\r\nScale=150\r\n"));
        ui::WindowScale::instance().normal();
        lang::Translator translator(app.services, app.state);
        app::Startup startup(app.services, app.state, translator);
        QVERIFY(startup.run());
        QCOMPARE(ui::WindowScale::instance().percent(), 150);
        QCOMPARE(startup.mainWindow()->centralWidget()->minimumSize(), QSize(947, 641));
        ui::WindowScale::instance().normal();
    }

    void closingWritesBothSettingsForTheNextStart()
    {
        fakes::TestApp app;
        app.writeFile(QStringLiteral("Quorvi.ini"), "; kept\r\n[Application]\r\nDatabase=ItCz\r\n");
        QVERIFY(app.copyLanguageFile(QStringLiteral("English")));
        QVERIFY(app.copyLanguageFile(QStringLiteral("Spain")));
        addDictionary(app, QStringLiteral("ItCz"));
        {
            lang::Translator translator(app.services, app.state);
            app::Startup startup(app.services, app.state, translator);
            QVERIFY(startup.run());
            startup.mainWindow()->languageCommand(5); // Spain
            startup.mainWindow()->close();
            QCOMPARE(app.end.statuses, std::vector<int>{0});
        }
        QCOMPARE(app.readFile(QStringLiteral("Quorvi.ini")),
                 QByteArray("; kept\r\n[Application]\r\nDatabase=ItCz\r\nLanguage=Spain\r\n"));

        platform::AppState next;
        lang::Translator translator(app.services, next);
        app::Startup startup(app.services, next, translator);
        QVERIFY(startup.run());
        QCOMPARE(next.currentLanguage, QStringLiteral("Spain"));
        QCOMPARE(next.currentDictionary, QStringLiteral("ItCz"));
        QVERIFY(startup.mainWindow()->menuEntry(lang::ids::mLsp)->isChecked());
    }

    void settingsLiveInTheDataFolder()
    {
        // As in an installed copy: the settings are in the user's folder,
        // the language files stay in the application folder.
        fakes::TestApp app;
        QTemporaryDir user;
        app.services.dataFolder = user.path();
        const QByteArray appSettings = "[Application]\r\nLanguage=English\r\nDatabase=EnCz\r\n";
        app.writeFile(QStringLiteral("Quorvi.ini"), appSettings);
        QFile userSettings(user.filePath(QStringLiteral("Quorvi.ini")));
        QVERIFY(userSettings.open(QIODevice::WriteOnly));
        userSettings.write("[Application]\r\nLanguage=Czech\r\nDatabase=DeCz\r\n");
        userSettings.close();
        QDir(user.path()).mkpath(QStringLiteral("data"));
        fixture::makeDictionary(user.filePath(QStringLiteral("data/DeCz.mdb")).toStdString(),
                                {{"Haus", "dům", {}}});
        QVERIFY(app.copyLanguageFile(QStringLiteral("Czech")));
        QVERIFY(app.copyLanguageFile(QStringLiteral("Italy")));
        {
            lang::Translator translator(app.services, app.state);
            app::Startup startup(app.services, app.state, translator);
            QVERIFY(startup.run());
            QCOMPARE(app.state.currentLanguage, QStringLiteral("Czech"));
            QCOMPARE(app.state.currentDictionary, QStringLiteral("DeCz"));
            startup.mainWindow()->languageCommand(4); // Italy
            startup.mainWindow()->close();
        }
        QVERIFY(userSettings.open(QIODevice::ReadOnly));
        QCOMPARE(userSettings.readAll(), QByteArray("[Application]\r\nLanguage=Italy\r\nDatabase=DeCz\r\n"));
        QCOMPARE(app.readFile(QStringLiteral("Quorvi.ini")), appSettings);
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
