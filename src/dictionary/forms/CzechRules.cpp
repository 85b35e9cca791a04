#include "dictionary/forms/CzechRules.h"

#include "dictionary/search/TextFolding.h"

#include <utility>

namespace dictionary {
namespace {

// Folded forms (without accents, as the search meets them) and the base.
constexpr std::pair<const char*, const char*> kForms[] = {
    {"psa", "pes"},     {"psovi", "pes"},   {"psem", "pes"},    {"psi", "pes"},     {"psu", "pes"},
    {"psum", "pes"},    {"psy", "pes"},     {"psech", "pes"},   {"domu", "dům"},    {"dome", "dům"},
    {"domem", "dům"},   {"domy", "dům"},    {"domum", "dům"},   {"domech", "dům"},  {"dne", "den"},
    {"dni", "den"},     {"dnem", "den"},    {"dny", "den"},     {"dnu", "den"},     {"dnech", "den"},
    {"lide", "člověk"}, {"lidi", "člověk"}, {"lidem", "člověk"}, {"lidech", "člověk"}, {"lidmi", "člověk"},
    {"deti", "dítě"},   {"detem", "dítě"},  {"detmi", "dítě"},  {"ditete", "dítě"},  {"oci", "oko"},
    {"usi", "ucho"},    {"kone", "kůň"},    {"konem", "kůň"},   {"stolu", "stůl"},
    {"stoly", "stůl"},  {"snu", "sen"},     {"sny", "sen"},     {"otce", "otec"},   {"otci", "otec"},
};

} // namespace

std::vector<std::string> CzechRules::baseForms(std::string_view word) const
{
    const std::string key = folded(word);
    std::vector<std::string> out;
    for (const auto& [form, base] : kForms) {
        if (key == form)
            out.emplace_back(base);
    }
    return out;
}

} // namespace dictionary
