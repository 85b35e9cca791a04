#pragma once
// Where the dictionary forms of an inflected word come from: "ženy" is a
// form of žena, "chevaux" of cheval, "went" of go. An implementation gives
// the candidates it knows, nearest first; the caller keeps those that the
// dictionary holds.

#include <string>
#include <string_view>
#include <vector>

namespace dictionary {

class WordForms {
public:
    virtual ~WordForms() = default;
    // The dictionary forms of word (UTF-8), without word itself.
    virtual std::vector<std::string> baseForms(std::string_view word) const = 0;
};

} // namespace dictionary
