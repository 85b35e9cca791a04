#pragma once
// Puts windows into the current interface language (the module the windows
// call "Lang"): the lookup of one text, the translation of a whole window and
// the language check that every window runs when it loads.

#include "platform/AppState.h"
#include "platform/Services.h"
#include "lang/QtTranslations.h"
#include "lang/TextId.h"

#include <QString>

#include <functional>

class QWidget;

namespace lang {

class Translator {
public:
    Translator(const platform::Services& services, platform::AppState& state);

    // The current language file relative to the application folder.
    QString relativePath() const;

    QString loadText(TextId id, const QString& relativePath) const;

    // Sets the window's title from its Tag, then the text of every marked
    // element (see Controls.h), each from its own lookup. An element whose
    // identifier is empty or no number keeps its text. Then names the
    // window's controls for screen readers from the new texts (see
    // AccessibleNames.h).
    void translateWindow(QWidget* window, const QString& relativePath) const;

    // The language check for a window that is loading: when the current
    // language file is there, puts Qt's own texts (message box buttons) into
    // the language, translates the window and gives true. When it is
    // not, shows the missing-language message, ends the program and gives
    // false; the caller must then stop at once.
    bool checkAndTranslate(QWidget* window) const;

    // The second and third lines of the missing-language message are the main
    // window's hidden labels lblErrL and lblErr2; the main window hands them in
    // here. Until it does, their design texts are used.
    struct MissingLanguageTexts {
        QString lblErrL;
        QString lblErr2;
    };
    void setMissingLanguageTexts(std::function<MissingLanguageTexts()> source);

    // The message shown when the current language file is missing.
    QString missingLanguageMessage() const;

    const platform::Services& services() const { return services_; }
    platform::AppState& state() const { return state_; }
    QtTranslations& qtTexts() const { return qtTexts_; }

private:
    bool languageFilePresent() const;

    const platform::Services& services_;
    platform::AppState& state_;
    std::function<MissingLanguageTexts()> missingTexts_;
    mutable QtTranslations qtTexts_;
};

} // namespace lang
