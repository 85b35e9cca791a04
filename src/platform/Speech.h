#pragma once
// Speaks words aloud, each in its own language, named by its two-letter code
// ("en", "fr", "de", "it", "es", "cs"). The call returns at once: an engine
// may take seconds to start, and it speaks while the program goes on.

#include <QString>

#include <functional>
#include <vector>

namespace platform {

struct SpokenWord {
    QString text;
    QString language;
};

enum class SpeechFailure { NoEngine, NoVoice };

class Speech {
public:
    virtual ~Speech() = default;
    // Cuts short what is still being spoken, then speaks the words one after
    // another. With no engine, or no voice for one of the words' languages,
    // it speaks none of them and calls failed instead (with the language
    // that has no voice), on the caller's thread, now or once the engine has
    // answered.
    using Failed = std::function<void(SpeechFailure failure, const QString& language)>;
    virtual void speak(const std::vector<SpokenWord>& words, Failed failed) = 0;
};

} // namespace platform
