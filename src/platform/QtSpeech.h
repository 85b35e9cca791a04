#pragma once
// Speech through Qt's text to speech (on Linux speech-dispatcher, with
// espeak-ng's voices). The engine is started at the first question, never at
// the program's start, and words wait in a queue of their own so that each is
// spoken whole in its own language.

#include "platform/Speech.h"

#include <QLocale>

#include <deque>
#include <memory>
#include <utility>

class QTextToSpeech;

namespace platform {

class QtSpeech : public Speech {
public:
    QtSpeech();
    ~QtSpeech() override;

    bool hasEngine() override;
    bool hasVoice(const QString& language) override;
    void say(const QString& text, const QString& language) override;
    void stop() override;

private:
    QTextToSpeech* engine();
    void sayNext();

    std::unique_ptr<QTextToSpeech> engine_;
    bool tried_ = false;
    // A word handed to the engine that it has not finished yet; started_ once
    // the engine has begun it (an end that comes before is an earlier word's).
    bool speaking_ = false;
    bool started_ = false;
    std::deque<std::pair<QString, QLocale>> waiting_;
};

} // namespace platform
