// Prints how long one text lookup and one translation of the main window take
// with the program's English language file. Run it on any platform, for
// example QT_QPA_PLATFORM=offscreen build/lang-translate-bench [rounds].

#include "lang/Translator.h"
#include "platform/AppState.h"
#include "platform/DesktopShell.h"
#include "platform/ProcessEnd.h"
#include "platform/QtMessageBoxes.h"
#include "platform/Services.h"
#include "platform/SteadyHoldClock.h"
#include "dictionary/session/DictionarySession.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    // The program's own pieces, over an application folder of the benchmark's
    // own that holds only the English language file.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("lang"));
    if (!QFile::copy(QStringLiteral(LEXARA_SOURCE_DIR "/resources/lang/English.abc"),
                     folder.path() + QStringLiteral("/lang/English.abc"))) {
        std::fprintf(stderr, "lang-translate-bench: resources/lang/English.abc not found\n");
        return 1;
    }
    platform::QtMessageBoxes messages;
    platform::DesktopShell shell;
    platform::ProcessEnd end;
    platform::SteadyHoldClock clock;
    const platform::Services services{&messages, &shell, &end, &clock, folder.path()};
    platform::AppState state;
    state.currentLanguage = QStringLiteral("English");
    lang::Translator translator(services, state);
    dictionary::DictionarySession session(services.dataFolder);
    ui::MainWindow window(services, state, translator, session);

    QElapsedTimer timer;
    timer.start();
    int found = 0;
    for (int i = 0; i < rounds * 48; ++i)
        found += translator.loadText(1063, translator.relativePath()).isEmpty() ? 0 : 1;
    const double lookupMicros = timer.nsecsElapsed() / 1000.0 / (rounds * 48);

    timer.restart();
    for (int i = 0; i < rounds; ++i)
        translator.translateWindow(&window, translator.relativePath());
    const double windowMillis = timer.nsecsElapsed() / 1e6 / rounds;

    std::printf("lookups: %d (found %d)\n", rounds * 48, found);
    std::printf("one lookup (last line of the file): %.1f us\n", lookupMicros);
    std::printf("translating the main window: %.2f ms\n", windowMillis);
    return 0;
}
