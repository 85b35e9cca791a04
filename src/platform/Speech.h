#pragma once
// Speaks words aloud, each in its own language. The caller asks first whether
// it can (an engine at all, a voice for each language), then hands over the
// words, which are spoken one after another while the call returns at once.
// Languages are named by their two-letter codes: "en", "fr", "de", "it", "es",
// "cs".

#include <QString>

namespace platform {

class Speech {
public:
    virtual ~Speech() = default;
    // Whether a speech engine is there and working.
    virtual bool hasEngine() = 0;
    // Whether the engine has a voice for the language.
    virtual bool hasVoice(const QString& language) = 0;
    // Speaks text in the language once what was handed over before is spoken.
    virtual void say(const QString& text, const QString& language) = 0;
    // Stops speaking and forgets the words still waiting.
    virtual void stop() = 0;
};

} // namespace platform
