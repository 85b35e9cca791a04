#pragma once
// Recording stand-ins for the program's outside pieces, for tests: message
// boxes that a test answers, a shell and an end of the program that are only
// recorded, a scripted hold clock, a recording speech engine, and an
// application folder of the test's own.

#include "FakeSpeech.h"

#include "platform/AppState.h"
#include "platform/HoldClock.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramEnd.h"
#include "platform/Services.h"
#include "platform/Shell.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <vector>

namespace fakes {

struct ShownMessage {
    QString text;
    QString title;
    platform::MessageIcon icon;
    platform::MessageButtons buttons;
};

class FakeMessageBoxes : public platform::MessageBoxes {
public:
    int show(const QString& text, const QString& title, platform::MessageIcon icon,
             platform::MessageButtons buttons) override
    {
        shown.push_back({text, title, icon, buttons});
        if (onShow)
            onShow(shown.back());
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return buttons == platform::MessageButtons::YesNo ? platform::kAnswerNo : platform::kAnswerOk;
    }

    std::vector<ShownMessage> shown;
    std::deque<int> answers; // given in turn; then OK, or No for Yes/No boxes
    std::function<void(const ShownMessage&)> onShow;
};

class FakeShell : public platform::Shell {
public:
    bool open(const QString& target) override
    {
        opened.append(target);
        return true;
    }
    QStringList opened;
};

class FakeProgramEnd : public platform::ProgramEnd {
public:
    void end(int exitStatus) override
    {
        statuses.push_back(exitStatus);
        if (onEnd)
            onEnd(exitStatus);
    }
    bool ended() const override { return !statuses.empty(); }
    int status() const { return statuses.empty() ? -1 : statuses.front(); }

    std::vector<int> statuses;
    std::function<void(int)> onEnd;
};

// Gives the scripted readings in turn, then goes on by `step` from the last.
class FakeHoldClock : public platform::HoldClock {
public:
    double seconds() override
    {
        double value;
        if (!readings.empty()) {
            value = readings.front();
            readings.pop_front();
        } else {
            value = last + step;
        }
        last = value;
        ++reads;
        if (onRead)
            onRead(reads);
        return value;
    }
    void sleep(double seconds) override { slept.push_back(seconds); }

    std::deque<double> readings;
    std::vector<double> slept;
    double last = 0.0;
    double step = 0.25;
    int reads = 0;
    std::function<void(int)> onRead;
};

// An application folder of the test's own, with the fakes bound to it.
class TestApp {
public:
    TestApp()
    {
        services.messages = &messages;
        services.shell = &shell;
        services.end = &end;
        services.clock = &clock;
        services.speech = &speech;
        services.appFolder = dir.path();
        services.dataFolder = dir.path();
        QDir(dir.path()).mkpath(QStringLiteral("lang"));
    }

    QString path(const QString& relative) const { return dir.path() + u'/' + relative; }

    void writeFile(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

    QByteArray readFile(const QString& relative) const
    {
        QFile file(path(relative));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    bool exists(const QString& relative) const { return QFile::exists(path(relative)); }

    // Copies one of the program's own language files into lang/.
    bool copyLanguageFile(const QString& name) const
    {
        return QFile::copy(QStringLiteral(LEXARA_SOURCE_DIR "/resources/lang/") + name
                               + QStringLiteral(".abc"),
                           path(QStringLiteral("lang/") + name + QStringLiteral(".abc")));
    }

    QTemporaryDir dir;
    FakeMessageBoxes messages;
    FakeShell shell;
    FakeProgramEnd end;
    FakeHoldClock clock;
    FakeSpeech speech;
    platform::Services services;
    platform::AppState state;
};

} // namespace fakes
