#pragma once
// Speech through Qt's text to speech (on Linux speech-dispatcher, with
// espeak-ng's voices). The engine is started at the first request, never at
// the program's start, and lives on a thread of its own: speech-dispatcher
// answers its clients synchronously, listing espeak-ng's voices can take
// seconds, and a speech-dispatcher that hangs (as it can with no sound
// device) must not stop the window. Words wait in a queue of their own so
// that each is spoken whole in its own language.

#include "platform/Speech.h"

#include <QObject>

class QThread;

namespace platform {

class QtSpeech : public Speech {
public:
    QtSpeech();
    ~QtSpeech() override;

    void speak(const std::vector<SpokenWord>& words, Failed failed) override;

private:
    class Worker;

    QObject replies_; // on the caller's thread: failures come back through it
    QThread* thread_ = nullptr;
    Worker* worker_ = nullptr;
};

} // namespace platform
