#pragma once
// The dictionary forms of the Czech words whose stem changes as they are
// inflected (psa -> pes, domy -> dům, lidé -> člověk), which Hunspell's
// Czech dictionary does not give: a small table.

#include "dictionary/forms/WordForms.h"

namespace dictionary {

class CzechRules : public WordForms {
public:
    std::vector<std::string> baseForms(std::string_view word) const override;
};

} // namespace dictionary
