#pragma once
// The dictionary forms of a typed word that a dictionary holds: "ženy" in
// the Czech box gives žena, "Häuser" in German Haus. The forms of each
// language come from a WordForms (Hunspell's dictionary of that language),
// read by a thread of its own as soon as the finder is made, so that no
// key stroke waits for it; until a language is read it gives only what the
// tables of irregular forms (forms/IrregularForms) give, which come first
// in every language. For German, rules of thumb for weak verbs and
// compounds (forms/GermanRules); for English and Czech, rules of thumb
// (EnglishRules, CzechRules). A phrase whose first word is inflected is
// found through that word ("broke down" -> break down).

#include "dictionary/search/Collation.h"
#include "dictionary/forms/WordForms.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace dictionary {

namespace forms {
class IrregularForms;
}

class FormFinder {
public:
    // Makes the forms of one language (nullptr when it has none).
    using Loader = std::function<std::unique_ptr<WordForms>(Language)>;

    // Starts reading every language, Czech first, in the background.
    explicit FormFinder(Loader loader);
    ~FormFinder();
    FormFinder(const FormFinder&) = delete;
    FormFinder& operator=(const FormFinder&) = delete;

    // The program's finder over the Hunspell dictionaries of the system
    // (/usr/share/hunspell), made at its first use.
    static FormFinder& shared();
    static Loader systemDictionaries();

    // The dictionary forms of word in language for which known() holds,
    // nearest first, at most maxCount.
    std::vector<std::string> forms(Language language, std::string_view word,
                                   const std::function<bool(std::string_view)>& known, std::size_t maxCount = 3) const;

    // Waits until every language is read (for tests and benchmarks).
    void waitUntilLoaded() const;
    bool loaded(Language language) const;

    // The table of irregular forms of a language.
    static const forms::IrregularForms& irregular(Language language);

private:
    static constexpr int kLanguages = 6;
    mutable std::mutex mutex_;
    std::shared_ptr<const WordForms> forms_[kLanguages];
    bool loaded_[kLanguages] = {};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace dictionary
