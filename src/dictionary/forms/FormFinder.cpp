/*
 * Finds the dictionary forms of a typed word in one of six languages by merging candidates from
 * several sources and keeping only those the caller's known() accepts. A thread started in the
 * constructor fills forms_ one language at a time through the loader, under mutex_. Meanwhile
 * forms() copies out whatever pointer is there, so until a language arrives its lookups use only
 * the irregular tables and the rules of thumb. The destructor sets stop_ and joins that thread,
 * and done_ marks the end of loading for waitUntilLoaded().
 */
#include "dictionary/forms/FormFinder.h"

#include "dictionary/forms/CzechRules.h"
#include "dictionary/forms/EnglishRules.h"
#include "dictionary/forms/GermanRules.h"
#include "dictionary/forms/HunspellForms.h"
#include "dictionary/forms/IrregularForms.h"
#include "dictionary/search/TextFolding.h"

#include <algorithm>
#include <chrono>

namespace dictionary {

FormFinder::FormFinder(Loader loader)
{
    // The lambda captures this, so the destructor must join before the members go. stop_ is read
    // only between languages, so the destructor still waits for the read in progress.
    thread_ = std::thread([this, loader = std::move(loader)] {
        for (const Language language : {Language::Czech, Language::English, Language::German, Language::French,
                                        Language::Italian, Language::Spanish}) {
            if (stop_)
                break;
            // The loader runs outside the lock so a slow read never blocks forms(). A missing
            // loader or a null result still marks the language as loaded, with no forms.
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
    // Polls every 5 ms. done_ is set after the loop whether it ran to the end or stopped early.
    while (!done_)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool FormFinder::loaded(Language language) const
{
    std::lock_guard lock(mutex_);
    return loaded_[static_cast<int>(language)];
}

const forms::IrregularForms& FormFinder::irregular(Language language)
{
    // Made once for each language, on first use (a few thousand forms).
    static const forms::IrregularForms tables[kLanguages] = {
        forms::IrregularForms(Language::Czech),  forms::IrregularForms(Language::English),
        forms::IrregularForms(Language::French), forms::IrregularForms(Language::German),
        forms::IrregularForms(Language::Italian), forms::IrregularForms(Language::Spanish)};
    return tables[static_cast<int>(language)];
}

std::vector<std::string> FormFinder::forms(Language language, std::string_view word,
                                           const std::function<bool(std::string_view)>& known,
                                           std::size_t maxCount) const
{
    std::shared_ptr<const WordForms> forms;
    {
        std::lock_guard lock(mutex_);
        // Copying the shared_ptr under the lock keeps the WordForms alive for this call and
        // releases the lock before the slow lookups.
        forms = forms_[static_cast<int>(language)];
    }
    // The candidates of one word, surest first: the tables of irregular
    // forms, German rules for a word that is no entry itself, Hunspell, and
    // the rules of thumb where Hunspell gives nothing.
    const auto candidatesOf = [&](std::string_view w) {
        std::vector<std::string> all = irregular(language).baseForms(w);
        const auto append = [&all](const std::vector<std::string>& more) { all.insert(all.end(), more.begin(), more.end()); };
        const bool entry = known(w);
        if (language == Language::German && !entry)
            append(forms::GermanRules().baseForms(w));
        if (forms)
            append(forms->baseForms(w));
        // Guesses run only when no earlier candidate is a known word, so a hit from the tables or
        // Hunspell keeps them out.
        if (std::none_of(all.begin(), all.end(), [&](const std::string& c) { return known(c); })) {
            if (language == Language::English)
                append(EnglishRules().baseForms(w));
            if (language == Language::Czech)
                append(CzechRules().baseForms(w));
        }
        return all;
    };
    std::vector<std::string> out;
    const std::string typedKey = folded(word);
    const auto take = [&](const std::vector<std::string>& candidates) {
        for (const std::string& c : candidates) {
            if (out.size() >= maxCount)
                return;
            const std::string key = folded(c);
            // Drops a candidate that folds to the typed word's own key. Among candidates folding
            // alike, only the first is kept, so source order decides which spelling is shown.
            if (key == typedKey || !known(c))
                continue;
            if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return folded(o) == key; }))
                out.push_back(c);
        }
    };
    take(candidatesOf(word));
    // A phrase whose first word is inflected: "broke down" -> break down.
    const auto blank = word.find(' ');
    // Tried only when the whole phrase gave nothing, and blank > 0 requires a non-empty first
    // word. rest keeps its leading blank, so "broke down" splits into "broke" and " down", and a
    // candidate break yields "break down".
    if (out.empty() && blank != std::string_view::npos && blank > 0) {
        const std::string_view rest = word.substr(blank);
        std::vector<std::string> phrases;
        for (const std::string& first : candidatesOf(word.substr(0, blank)))
            phrases.push_back(first + std::string(rest));
        take(phrases);
    }
    // A German compound that is no entry: its parts.
    if (out.empty() && language == Language::German && !known(word)) {
        // Parts are inflected only through Hunspell, which gives nothing while German is still
        // unread.
        const auto partForms = [&](std::string_view part) { return forms ? forms->baseForms(part) : std::vector<std::string>{}; };
        take(forms::GermanRules::compoundParts(word, known, partForms));
    }
    return out;
}

} // namespace dictionary
