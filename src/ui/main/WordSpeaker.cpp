/*
 * Speaks an entry's foreign word and then its Czech word through the platform speech service, and
 * turns any failure into one warning message. The two message texts live in hidden labels that are
 * translated with the window but never shown; speak() picks one of them and fills it in. A failure
 * reported after this widget is deleted is dropped.
 */
#include "ui/main/WordSpeaker.h"

#include "dictionary/session/Catalogue.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>

#include <vector>

namespace ui {

WordSpeaker::WordSpeaker(const platform::Services& services, QWidget* parent)
    : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("wordSpeaker"));
    hide();
    // Makes a hidden, named label that holds a translated text, marked under id so that the
    // window's translation reaches it.
    const auto hidden = [this](const char* name, lang::TextId id) {
        auto* l = new QLabel(lang::designText(id), this);
        l->setObjectName(QString::fromLatin1(name));
        lang::markElement(l, lang::kLabel, id);
        l->hide();
        return l;
    };
    noSpeechText_ = hidden("lblNoSpeech", lang::ids::lblNoSpeech);
    noVoiceText_ = hidden("lblNoVoice", lang::ids::lblNoVoice);
}

void WordSpeaker::speak(const QString& foreign, dictionary::Language foreignLanguage, const QString& czech)
{
    // Foreign goes first, so the engine gets the foreign word before the Czech one.
    std::vector<platform::SpokenWord> words;
    if (!foreign.trimmed().isEmpty())
        words.push_back({foreign, dictionary::languageCode(foreignLanguage)});
    if (!czech.trimmed().isEmpty())
        words.push_back({czech, dictionary::languageCode(dictionary::Language::Czech)});
    if (words.empty())
        return;
    // Without a speech service, the message is shown at once and the engine is never asked.
    if (!services_.speech) {
        tell(noSpeechText_->text());
        return;
    }
    // The engine may answer after this window is gone.
    const QPointer<WordSpeaker> self(this);
    services_.speech->speak(words, [self](platform::SpeechFailure failure, const QString& language) {
        if (!self)
            return;
        if (failure == platform::SpeechFailure::NoEngine) {
            self->tell(self->noSpeechText_->text());
            return;
        }
        // The language by its own name, which reads the same in every
        // interface language, and its code.
        const QString name = QLocale(language).nativeLanguageName() + QStringLiteral(" (") + language
                             + QLatin1Char(')');
        self->tell(self->noVoiceText_->text().arg(name));
    });
}

void WordSpeaker::tell(const QString& text)
{
    services_.messages->show(text, QString(), platform::MessageIcon::Warning, platform::MessageButtons::Ok);
}

} // namespace ui
