#include "dictionary/forms/FormFinder.h"

#include "dictionary/forms/CzechRules.h"
#include "dictionary/forms/EnglishRules.h"
#include "dictionary/forms/HunspellForms.h"
#include "dictionary/search/TextFolding.h"

#include <algorithm>
#include <chrono>

namespace dictionary {

FormFinder::FormFinder(Loader loader)
{
    thread_ = std::thread([this, loader = std::move(loader)] {
        for (const Language language : {Language::Czech, Language::English, Language::German, Language::French,
                                        Language::Italian, Language::Spanish}) {
            if (stop_)
                break;
            std::shared_ptr<const WordForms> forms = loader ? loader(language) : nullptr;
            std::lock_guard lock(mutex_);
            forms_[static_cast<int>(language)] = std::move(forms);
            loaded_[static_cast<int>(language)] = true;
        }
        done_ = true;
    });
}

FormFinder::~FormFinder()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

FormFinder& FormFinder::shared()
{
    static FormFinder finder(systemDictionaries());
    return finder;
}

FormFinder::Loader FormFinder::systemDictionaries()
{
    return [](Language language) -> std::unique_ptr<WordForms> {
        static const char* const kNames[kLanguages] = {"cs_CZ", "en_US", "fr", "de_DE", "it_IT", "es_ES"};
        const std::string base = std::string("/usr/share/hunspell/") + kNames[static_cast<int>(language)];
        return HunspellForms::open(base + ".aff", base + ".dic");
    };
}

void FormFinder::waitUntilLoaded() const
{
    while (!done_)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool FormFinder::loaded(Language language) const
{
    std::lock_guard lock(mutex_);
    return loaded_[static_cast<int>(language)];
}

std::vector<std::string> FormFinder::forms(Language language, std::string_view word,
                                           const std::function<bool(std::string_view)>& known,
                                           std::size_t maxCount) const
{
    std::shared_ptr<const WordForms> forms;
    {
        std::lock_guard lock(mutex_);
        forms = forms_[static_cast<int>(language)];
    }
    std::vector<std::string> out;
    const std::string typedKey = folded(word);
    const auto take = [&](const std::vector<std::string>& candidates) {
        for (const std::string& c : candidates) {
            if (out.size() >= maxCount)
                return;
            const std::string key = folded(c);
            if (key == typedKey || !known(c))
                continue;
            if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return folded(o) == key; }))
                out.push_back(c);
        }
    };
    if (forms)
        take(forms->baseForms(word));
    if (out.empty() && language == Language::English)
        take(EnglishRules().baseForms(word));
    if (out.empty() && language == Language::Czech)
        take(CzechRules().baseForms(word));
    return out;
}

} // namespace dictionary
