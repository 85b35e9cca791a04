// Lexara: a dictionary between Czech and six word lists.

#include "platform/AppState.h"
#include "platform/DataFolder.h"
#include "platform/DesktopShell.h"
#include "platform/ProcessEnd.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtSpeech.h"
#include "platform/Services.h"
#include "app/Startup.h"
#include "platform/SteadyHoldClock.h"
#include "lang/Translator.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Lexara"));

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
    return application.exec();
}
