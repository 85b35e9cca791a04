#pragma once
// The dictionary forms of an English word by rules of thumb, for words the
// Hunspell dictionary does not know: a small table of irregular forms
// (went -> go, children -> child), then the endings -s, -es, -ies, -ed,
// -ied and -ing, with a doubled consonant or a lost e put back. Gives every
// candidate; the dictionary decides which are words.

#include "dictionary/forms/WordForms.h"

namespace dictionary {

class EnglishRules : public WordForms {
public:
    std::vector<std::string> baseForms(std::string_view word) const override;
};

} // namespace dictionary
