#pragma once
// A speech engine for tests: it records what it was asked to say, in which
// language, and has the engine and the voices a test gives it.

#include "platform/Speech.h"

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

namespace fakes {

class FakeSpeech : public platform::Speech {
public:
    bool hasEngine() override { return engine; }
    bool hasVoice(const QString& language) override { return engine && voices.contains(language); }
    void say(const QString& text, const QString& language) override { said.emplace_back(text, language); }
    void stop() override { ++stops; }

    bool engine = true;
    QSet<QString> voices{QStringLiteral("cs"), QStringLiteral("en"), QStringLiteral("fr"),
                         QStringLiteral("de"), QStringLiteral("it"), QStringLiteral("es")};
    std::vector<std::pair<QString, QString>> said; // text, language
    int stops = 0;
};

} // namespace fakes
