#pragma once
// The start of the program: the splash window's load, from reading the
// interface language to showing the main window.

#include "platform/AppState.h"
#include "platform/Services.h"

#include <memory>

namespace dictionary {
class DictionarySession;
}
namespace lang {
class Translator;
}
namespace ui {
class MainWindow;
class SplashWindow;
}

namespace app {

class Startup {
public:
    Startup(const platform::Services& services, platform::AppState& state, lang::Translator& translator);
    ~Startup();

    // Runs the splash window's load and unload. Gives false when the program
    // has ended on the way (a missing language or dictionary file).
    bool run();

    ui::MainWindow* mainWindow() const { return main_.get(); }
    ui::SplashWindow* splash() const { return splash_.get(); }

private:
    void unloadSplash();

    const platform::Services& services_;
    platform::AppState& state_;
    lang::Translator& translator_;
    std::unique_ptr<ui::SplashWindow> splash_;
    // The open dictionary, made here and handed to the main window (which it outlives).
    std::unique_ptr<dictionary::DictionarySession> session_;
    std::unique_ptr<ui::MainWindow> main_;
};

} // namespace app
