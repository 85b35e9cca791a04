#pragma once
// The program as it starts, for the benchmarks: an application folder of
// its own in the temporary folder (the English interface file and, as
// data/EnCz.mdb, a link to the dictionary to open), the real platform
// services, and the main window loaded as at start, with both lists filled.

#include "platform/AppState.h"
#include "platform/DesktopShell.h"
#include "platform/ProcessEnd.h"
#include "platform/QtMessageBoxes.h"
#include "platform/Services.h"
#include "platform/SteadyHoldClock.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace dictionary {
class DictionarySession;
}
namespace lang {
class Translator;
}
namespace ui {
class MainWindow;
}

namespace bench {

class BenchApp {
public:
    // DICTIONARY is opened as the English-Czech dictionary.
    explicit BenchApp(const QString& dictionary);
    ~BenchApp();

    // Makes the main window, runs its load (opening the dictionary), shows
    // it and paints both lists. False when the load failed.
    bool start();
    ui::MainWindow& window() { return *window_; }

private:
    QTemporaryDir folder_;
    platform::QtMessageBoxes messages_;
    platform::DesktopShell shell_;
    platform::ProcessEnd end_;
    platform::SteadyHoldClock clock_;
    platform::Services services_;
    platform::AppState state_;
    std::unique_ptr<lang::Translator> translator_;
    std::unique_ptr<dictionary::DictionarySession> session_;
    std::unique_ptr<ui::MainWindow> window_;
};

// Both lists and detail boxes painted now, as the screen would show them.
void paintLists(ui::MainWindow& window);

// Types the first six letters of WORDS made-up words (from SEED) into the
// foreign search box, one key at a time, each word cleared again by
// Backspace. Gives the milliseconds from each letter's key event to both
// lists holding their new rows, painted; byLength[n] those of the n-th
// letter; allCpu the same in the thread's CPU time, which a busy machine's
// other work leaves alone. Empty when the window did not follow the keys.
struct KeyTimes {
    std::vector<double> all;
    std::vector<double> allCpu;
    std::vector<double> byLength[7];
    std::vector<double> backspace;
};
std::optional<KeyTimes> typeWords(ui::MainWindow& window, int words, std::uint64_t seed);

} // namespace bench
