#include "dictionary/forms/HunspellForms.h"

#include <hunspell.hxx>

#include <algorithm>
#include <filesystem>

namespace dictionary {

HunspellForms::HunspellForms(std::unique_ptr<Hunspell> hunspell) : hunspell_(std::move(hunspell)) {}

HunspellForms::~HunspellForms() = default;

std::unique_ptr<HunspellForms> HunspellForms::open(const std::string& affix, const std::string& words)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(affix, ec) || !std::filesystem::is_regular_file(words, ec))
        return nullptr;
    auto hunspell = std::make_unique<Hunspell>(affix.c_str(), words.c_str());
    if (hunspell->get_dict_encoding() != "UTF-8")
        return nullptr; // the words would need converting; every Debian one is UTF-8
    return std::unique_ptr<HunspellForms>(new HunspellForms(std::move(hunspell)));
}

std::vector<std::string> HunspellForms::baseForms(std::string_view word) const
{
    std::vector<std::string> out;
    if (word.empty() || word.size() > 100)
        return out;
    const std::string w(word);
    for (std::string& stem : hunspell_->stem(w)) {
        if (stem != w && std::find(out.begin(), out.end(), stem) == out.end())
            out.push_back(std::move(stem));
    }
    return out;
}

} // namespace dictionary
