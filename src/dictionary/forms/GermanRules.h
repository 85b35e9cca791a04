#pragma once
// German by rules of thumb, for what Hunspell's German dictionary leads
// astray or does not know: the forms of weak verbs (beschwert, arbeitete,
// aufgemacht -> beschweren, arbeiten, aufmachen), a woman's title
// (Bürgermeisterin -> Bürgermeister) and compounds that are no entry of
// their own, offered as their parts (Wirtschaftskrise -> Wirtschaft, Krise;
// Neubauten -> neu, Bau).

#include "dictionary/forms/WordForms.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary::forms {

class GermanRules : public WordForms {
public:
    // Candidate verbs and the masculine of a feminine noun; the dictionary
    // decides which are words.
    std::vector<std::string> baseForms(std::string_view word) const override;

    // The two parts of a compound when both are words of the dictionary
    // (known), a part given by its dictionary form through partForms when it
    // is inflected; empty when there is no such split. The first part may
    // end in a linking s, es, n, en or e.
    using Known = std::function<bool(std::string_view)>;
    using PartForms = std::function<std::vector<std::string>(std::string_view)>;
    static std::vector<std::string> compoundParts(std::string_view word, const Known& known,
                                                  const PartForms& partForms);
};

} // namespace dictionary::forms
