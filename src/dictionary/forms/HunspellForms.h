#pragma once
// The dictionary forms of a word by a Hunspell dictionary (its stems): the
// Debian packages hunspell-cs, -en-us, -de-de, -fr, -it, -es. Reading one
// takes a fraction of a second, so it is done off the key stroke.

#include "dictionary/forms/WordForms.h"

#include <memory>
#include <string>

class Hunspell;

namespace dictionary {

class HunspellForms : public WordForms {
public:
    // The dictionary of the two files, or nullptr when they are missing or
    // not in UTF-8.
    static std::unique_ptr<HunspellForms> open(const std::string& affix, const std::string& words);
    ~HunspellForms() override;

    std::vector<std::string> baseForms(std::string_view word) const override;

private:
    explicit HunspellForms(std::unique_ptr<Hunspell> hunspell);
    std::unique_ptr<Hunspell> hunspell_;
};

} // namespace dictionary
