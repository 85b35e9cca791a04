// Lexara: a dictionary between Czech and six word lists.

#include "platform/AppState.h"
#include "platform/DataFolder.h"
#include "platform/DesktopShell.h"
#include "platform/ProcessEnd.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtSpeech.h"
#include "platform/Services.h"
#include "app/InstanceLink.h"
#include "app/LookUp.h"
#include "app/Startup.h"
#include "platform/SteadyHoldClock.h"
#include "lang/Translator.h"
#include "ui/main/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Lexara"));

    // lexara WORD [--dictionary CODE], lexara --selection: a program already
    // running shows the word and this start ends.
    const app::LookUpRequest request = app::parseLookUp(application.arguments());
    app::InstanceLink link(app::InstanceLink::defaultName());
    if (request.wanted() && link.handOver(request))
        return 0;

    platform::QtMessageBoxes messages;
    platform::DesktopShell shell;
    platform::ProcessEnd end;
    platform::SteadyHoldClock clock;
    // Settings and dictionaries stay beside the program when its folder can be
    // written, else they go to the user's own folder.
    const QString appFolder = QCoreApplication::applicationDirPath();
    const QString dataFolder = platform::chooseDataFolder(appFolder, platform::userDataFolder());
    for (const QString& failure : platform::prepareDataFolder(appFolder, dataFolder).failures)
        qWarning("lexara: %s", qPrintable(failure));
    platform::QtSpeech speech;
    const platform::Services services{&messages, &shell, &end, &clock, appFolder, dataFolder, &speech};
    platform::AppState state;
    lang::Translator translator(services, state);

    app::Startup startup(services, state, translator);
    if (!startup.run())
        return platform::kExitMissingFile;
    ui::MainWindow& window = *startup.mainWindow();
    link.listen([&window](const app::LookUpRequest& later) { app::showLookUp(window, later); });
    if (request.wanted())
        app::showLookUp(window, request);
    // request.openFile names an Access file to open instead of a dictionary:
    // its opening hooks in here.
    return application.exec();
}
