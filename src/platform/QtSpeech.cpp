#include "platform/QtSpeech.h"

#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QTextToSpeech>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace platform {

// The engine and the queue of words, on the speech thread.
class QtSpeech::Worker : public QObject {
public:
    using Report = std::function<void(SpeechFailure, const QString&)>;

    void speak(const std::vector<SpokenWord>& words, const Report& report)
    {
        if (!open()) {
            report(SpeechFailure::NoEngine, QString());
            return;
        }
        std::vector<std::pair<QString, QLocale>> voiced;
        for (const SpokenWord& word : words) {
            const auto voice = voiceFor(word.language);
            if (!voice) {
                report(SpeechFailure::NoVoice, word.language);
                return;
            }
            voiced.emplace_back(word.text, *voice);
        }
        waiting_.clear();
        speaking_ = started_ = false;
        engine_->stop();
        waiting_.insert(waiting_.end(), voiced.begin(), voiced.end());
        sayNext();
    }

private:
    // Starts the engine once; false when there is none.
    bool open()
    {
        if (tried_)
            return engine_ != nullptr;
        tried_ = true;
        if (QTextToSpeech::availableEngines().isEmpty())
            return false;
        auto* engine = new QTextToSpeech(this);
        if (engine->state() == QTextToSpeech::Error) {
            qWarning("lexara: no speech: %s", qPrintable(engine->errorString()));
            delete engine;
            return false;
        }
        engine_ = engine;
        locales_ = engine_->availableLocales();
        connect(engine_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Speaking) {
                started_ = true;
            } else if (state == QTextToSpeech::Error) {
                waiting_.clear();
                speaking_ = started_ = false;
            } else if (state == QTextToSpeech::Ready && started_) {
                speaking_ = started_ = false;
                sayNext();
            }
        });
        return true;
    }

    // The engine's locale for a language: the language's own country when
    // the engine has it ("fr" is read as fr_FR), else any of the language.
    std::optional<QLocale> voiceFor(const QString& code) const
    {
        const QLocale::Language language = QLocale::codeToLanguage(code);
        if (language == QLocale::AnyLanguage || language == QLocale::C)
            return std::nullopt;
        const QLocale wanted(language);
        if (locales_.contains(wanted))
            return wanted;
        const auto same = std::find_if(locales_.begin(), locales_.end(),
                                       [&](const QLocale& l) { return l.language() == language; });
        if (same == locales_.end())
            return std::nullopt;
        return *same;
    }

    void sayNext()
    {
        if (waiting_.empty() || speaking_)
            return;
        const auto [text, locale] = waiting_.front();
        waiting_.pop_front();
        engine_->setLocale(locale);
        speaking_ = true;
        started_ = false;
        engine_->say(text);
    }

    bool tried_ = false;
    QTextToSpeech* engine_ = nullptr;
    QList<QLocale> locales_;
    // A word handed to the engine that it has not finished yet; started_ once
    // the engine has begun it (an end that comes before is an earlier word's).
    bool speaking_ = false;
    bool started_ = false;
    std::deque<std::pair<QString, QLocale>> waiting_;
};

QtSpeech::QtSpeech() = default;

QtSpeech::~QtSpeech()
{
    if (!thread_)
        return;
    thread_->quit();
    // A thread held by an engine that does not answer is left to the end of
    // the process: deleting a running thread would end the program.
    if (thread_->wait(1000))
        delete thread_;
}

void QtSpeech::speak(const std::vector<SpokenWord>& words, Failed failed)
{
    if (!thread_) {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("speech"));
        worker_ = new Worker;
        worker_->moveToThread(thread_);
        QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_->start();
    }
    // A failure goes back to this thread, and is dropped once this is gone.
    QPointer<QObject> replies(&replies_);
    const Worker::Report report = [replies, failed](SpeechFailure failure, const QString& language) {
        if (replies && failed)
            QMetaObject::invokeMethod(replies.data(), [failed, failure, language] { failed(failure, language); },
                                      Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(worker_, [worker = worker_, words, report] { worker->speak(words, report); },
                              Qt::QueuedConnection);
}

} // namespace platform
