#include "ui/main/WordSpeaker.h"

#include "dictionary/Catalogue.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"

#include <QLabel>
#include <QLocale>

#include <utility>
#include <vector>

namespace ui {

WordSpeaker::WordSpeaker(const platform::Services& services, QWidget* parent)
    : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("wordSpeaker"));
    hide();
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
    std::vector<std::pair<QString, QString>> words; // text, language
    if (!foreign.trimmed().isEmpty())
        words.emplace_back(foreign, dictionary::languageCode(foreignLanguage));
    if (!czech.trimmed().isEmpty())
        words.emplace_back(czech, dictionary::languageCode(dictionary::Language::Czech));
    if (words.empty())
        return;

    platform::Speech* speech = services_.speech;
    if (!speech || !speech->hasEngine()) {
        tell(noSpeechText_->text());
        return;
    }
    for (const auto& [text, language] : words) {
        if (!speech->hasVoice(language)) {
            // The language by its own name, which reads the same in every
            // interface language, and its code.
            const QString name = QLocale(language).nativeLanguageName() + QStringLiteral(" (") + language
                                 + QLatin1Char(')');
            tell(noVoiceText_->text().arg(name));
            return;
        }
    }
    // A new command cuts short the words still being spoken.
    speech->stop();
    for (const auto& [text, language] : words)
        speech->say(text, language);
}

void WordSpeaker::tell(const QString& text)
{
    services_.messages->show(text, QString(), platform::MessageIcon::Warning, platform::MessageButtons::Ok);
}

} // namespace ui
