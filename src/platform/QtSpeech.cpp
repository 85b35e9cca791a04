#include "platform/QtSpeech.h"

#include <QTextToSpeech>

#include <algorithm>

namespace platform {

QtSpeech::QtSpeech() = default;
QtSpeech::~QtSpeech() = default;

QTextToSpeech* QtSpeech::engine()
{
    if (tried_)
        return engine_.get();
    tried_ = true;
    if (QTextToSpeech::availableEngines().isEmpty())
        return nullptr;
    engine_ = std::make_unique<QTextToSpeech>();
    if (engine_->state() == QTextToSpeech::Error) {
        qWarning("lexara: no speech: %s", qPrintable(engine_->errorString()));
        engine_.reset();
        return nullptr;
    }
    QObject::connect(engine_.get(), &QTextToSpeech::stateChanged, engine_.get(), [this](QTextToSpeech::State state) {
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
    return engine_.get();
}

bool QtSpeech::hasEngine()
{
    return engine() != nullptr;
}

bool QtSpeech::hasVoice(const QString& language)
{
    QTextToSpeech* tts = engine();
    if (!tts)
        return false;
    const QLocale::Language wanted = QLocale(language).language();
    if (wanted == QLocale::C || wanted == QLocale::AnyLanguage)
        return false;
    const QList<QLocale> locales = tts->availableLocales();
    return std::any_of(locales.begin(), locales.end(),
                       [wanted](const QLocale& locale) { return locale.language() == wanted; });
}

void QtSpeech::say(const QString& text, const QString& language)
{
    if (!engine() || text.trimmed().isEmpty())
        return;
    waiting_.emplace_back(text, QLocale(language));
    if (!speaking_)
        sayNext();
}

void QtSpeech::stop()
{
    waiting_.clear();
    speaking_ = started_ = false;
    if (engine_)
        engine_->stop();
}

void QtSpeech::sayNext()
{
    if (waiting_.empty() || !engine_)
        return;
    auto [text, locale] = std::move(waiting_.front());
    waiting_.pop_front();
    // The voice of the locale's own country when there is one ("fr" is read
    // as fr_FR by QLocale), else any voice of the language.
    if (!engine_->availableLocales().contains(locale)) {
        for (const QLocale& available : engine_->availableLocales()) {
            if (available.language() == locale.language()) {
                locale = available;
                break;
            }
        }
    }
    engine_->setLocale(locale);
    speaking_ = true;
    started_ = false;
    engine_->say(text);
}

} // namespace platform
