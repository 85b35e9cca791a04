#pragma once
// Hear the word (Database menu, F5): the current entry's foreign word in its
// dictionary's language, then its Czech word in Czech. With no speech engine,
// or no voice for a language needed, one message says so and nothing is
// spoken. A hidden part of the main window, so that its message texts are
// translated with it.

#include "dictionary/search/Collation.h"
#include "platform/Services.h"

#include <QWidget>

class QLabel;

namespace ui {

class WordSpeaker : public QWidget {
    Q_OBJECT
public:
    WordSpeaker(const platform::Services& services, QWidget* parent);

    // A blank word is left out; with both blank nothing is asked of the
    // engine. A failure's message may come once the engine has answered.
    void speak(const QString& foreign, dictionary::Language foreignLanguage, const QString& czech);

private:
    void tell(const QString& text);

    const platform::Services& services_;
    QLabel* noSpeechText_; // translated, never shown
    QLabel* noVoiceText_;  // translated, never shown
};

} // namespace ui
