#pragma once
// A speech engine for tests: it records what it was asked to say, in which
// language, and has the engine and the voices a test gives it; a failure is
// told at once.

#include "platform/Speech.h"

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

namespace fakes {

class FakeSpeech : public platform::Speech {
public:
    void speak(const std::vector<platform::SpokenWord>& words, Failed failed) override
    {
        ++requests;
        if (later) {
            pending = failed;
            return;
        }
        if (!engine) {
            failed(platform::SpeechFailure::NoEngine, QString());
            return;
        }
        for (const platform::SpokenWord& word : words) {
            if (!voices.contains(word.language)) {
                failed(platform::SpeechFailure::NoVoice, word.language);
                return;
            }
        }
        for (const platform::SpokenWord& word : words)
            said.emplace_back(word.text, word.language);
    }

    // Keeps failed for the test to call, as an engine that answers later.
    bool later = false;
    Failed pending;
    bool engine = true;
    QSet<QString> voices{QStringLiteral("cs"), QStringLiteral("en"), QStringLiteral("fr"),
                         QStringLiteral("de"), QStringLiteral("it"), QStringLiteral("es")};
    std::vector<std::pair<QString, QString>> said; // text, language
    int requests = 0;
};

} // namespace fakes
