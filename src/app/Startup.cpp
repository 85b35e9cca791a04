#include "app/Startup.h"

#include "app/SplashHold.h"
#include "ui/splash/SplashWindow.h"
#include "lang/Translator.h"
#include "settings/Settings.h"
#include "dictionary/forms/FormFinder.h"
#include "dictionary/session/DictionarySession.h"
#include "ui/main/MainWindow.h"
#include "ui/common/WindowScale.h"
#include "ui/main/SearchHints.h"

#include <QCoreApplication>

namespace app {

Startup::Startup(const platform::Services& services, platform::AppState& state, lang::Translator& translator)
    : services_(services), state_(state), translator_(translator)
{
}

Startup::~Startup() = default;

bool Startup::run()
{
    splash_ = std::make_unique<ui::SplashWindow>();

    // 1. The interface language, before anything else.
    state_.currentLanguage = settings::readLanguage(services_.dataFolder);
    // The size of the windows, kept from the last run.
    ui::WindowScale::instance().setPercent(settings::readScale(services_.dataFolder));

    // 2. The language check, and the splash window's translation.
    if (!translator_.checkAndTranslate(splash_.get()))
        return false;

    // 3. On screen, topmost, outer top-left corner at (300, 200).
    splash_->move(ui::SplashWindow::kScreenPlace);
    splash_->show();
    splash_->raise();

    // 4. The busy pointer.
    splash_->setCursor(Qt::WaitCursor);

    // 5. Let the window system show and paint it.
    QCoreApplication::processEvents();
    splash_->repaint();

    // 6. The main window, hidden, loads while the splash stands on screen.
    session_ = std::make_unique<dictionary::DictionarySession>(services_.dataFolder);
    main_ = std::make_unique<ui::MainWindow>(services_, state_, translator_, *session_);
    // The dictionary forms of inflected words: Hunspell's dictionaries are
    // read by a thread of their own from now on.
    main_->searchHints().setFormFinder(&dictionary::FormFinder::shared());
    if (!main_->load())
        return false;

    // 7.
    QCoreApplication::processEvents();

    // 8. The hold: no window event is processed.
    holdFor(*services_.clock, kSplashHoldSeconds);

    // 9.
    splash_->unsetCursor();

    // 10.
    unloadSplash();
    return true;
}

void Startup::unloadSplash()
{
    // The splash window's unload shows the main window, then the splash goes.
    main_->show();
    main_->activateWindow();
    splash_->allowClose();
    splash_->close();
    splash_.reset();
}

} // namespace app
