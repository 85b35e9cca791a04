#pragma once
// The dictionary forms of irregular words, from tables of our own
// (IrregularTables.h): ist -> sein, ging -> gehen, est -> être,
// sono -> essere, hubo -> haber, went -> go, jsem -> být. German verbs
// with a prefix are found through their simple verb (ausging -> ausgehen,
// vergaß -> vergessen). Forms are matched in lower case with their accents,
// so that "Ware" is not taken for "wäre" nor "e" for "è".

#include "dictionary/search/Collation.h"
#include "dictionary/forms/WordForms.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace dictionary::forms {

class IrregularForms : public WordForms {
public:
    explicit IrregularForms(Language language);
    std::vector<std::string> baseForms(std::string_view word) const override;

    // Every form the tables give for language (for tests).
    std::size_t size() const { return baseOf_.size(); }

private:
    void add(const std::string& form, const std::string& base);
    void readList(const char* table, Language language);
    void readGermanVerbs(const char* table);

    Language language_;
    std::unordered_map<std::string, std::vector<std::string>> baseOf_;
};

// Lower case, accents kept (UTF-8).
std::string lowerCase(std::string_view text);

} // namespace dictionary::forms
