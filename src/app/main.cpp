// Lexara: a dictionary between Czech and six word lists.

#include "platform/AppState.h"
#include "platform/DesktopShell.h"
#include "platform/ProcessEnd.h"
#include "platform/QtMessageBoxes.h"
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
    const platform::Services services{&messages, &shell, &end, &clock,
                                 QCoreApplication::applicationDirPath()};
    platform::AppState state;
    lang::Translator translator(services, state);

    app::Startup startup(services, state, translator);
    if (!startup.run())
        return platform::kExitMissingFile;
    return application.exec();
}
