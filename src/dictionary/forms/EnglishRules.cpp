#include "dictionary/forms/EnglishRules.h"

#include "dictionary/search/TextFolding.h"

#include <algorithm>
#include <utility>

namespace dictionary {
namespace {

constexpr std::pair<const char*, const char*> kIrregular[] = {
    {"men", "man"},        {"women", "woman"},   {"children", "child"}, {"feet", "foot"},     {"teeth", "tooth"},
    {"geese", "goose"},    {"mice", "mouse"},    {"people", "person"},  {"oxen", "ox"},       {"lives", "life"},
    {"knives", "knife"},   {"wives", "wife"},    {"leaves", "leaf"},    {"halves", "half"},   {"wolves", "wolf"},
    {"was", "be"},         {"were", "be"},       {"is", "be"},          {"are", "be"},        {"been", "be"},
    {"am", "be"},          {"had", "have"},      {"has", "have"},       {"did", "do"},        {"done", "do"},
    {"does", "do"},        {"went", "go"},       {"gone", "go"},        {"saw", "see"},       {"seen", "see"},
    {"took", "take"},      {"taken", "take"},    {"gave", "give"},      {"given", "give"},    {"came", "come"},
    {"ran", "run"},        {"ate", "eat"},       {"eaten", "eat"},      {"wrote", "write"},   {"written", "write"},
    {"spoke", "speak"},    {"spoken", "speak"},  {"broke", "break"},    {"broken", "break"},  {"chose", "choose"},
    {"chosen", "choose"},  {"drove", "drive"},   {"driven", "drive"},   {"flew", "fly"},      {"flown", "fly"},
    {"knew", "know"},      {"known", "know"},    {"grew", "grow"},      {"grown", "grow"},    {"threw", "throw"},
    {"drew", "draw"},      {"drawn", "draw"},    {"began", "begin"},    {"begun", "begin"},   {"sang", "sing"},
    {"sung", "sing"},      {"swam", "swim"},     {"drank", "drink"},    {"drunk", "drink"},   {"thought", "think"},
    {"brought", "bring"},  {"bought", "buy"},    {"caught", "catch"},   {"taught", "teach"},  {"fought", "fight"},
    {"sought", "seek"},    {"said", "say"},      {"made", "make"},      {"found", "find"},    {"told", "tell"},
    {"sold", "sell"},      {"felt", "feel"},     {"left", "leave"},     {"kept", "keep"},     {"slept", "sleep"},
    {"meant", "mean"},     {"met", "meet"},      {"sat", "sit"},        {"stood", "stand"},   {"understood", "understand"},
    {"heard", "hear"},     {"held", "hold"},     {"led", "lead"},       {"lost", "lose"},     {"paid", "pay"},
    {"built", "build"},    {"sent", "send"},     {"spent", "spend"},    {"won", "win"},       {"fell", "fall"},
    {"fallen", "fall"},    {"rode", "ride"},     {"rose", "rise"},      {"wore", "wear"},     {"tore", "tear"},
    {"better", "good"},    {"best", "good"},     {"worse", "bad"},      {"worst", "bad"},     {"more", "much"},
    {"most", "much"},      {"less", "little"},   {"least", "little"},   {"further", "far"},   {"farther", "far"},
};

bool endsWith(const std::string& s, std::string_view tail)
{
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

} // namespace

std::vector<std::string> EnglishRules::baseForms(std::string_view typed) const
{
    const std::string w = folded(typed);
    std::vector<std::string> out;
    const auto add = [&](std::string s) {
        if (s.size() >= 2 && s != w && std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(std::move(s));
    };
    for (const auto& [form, base] : kIrregular) {
        if (w == form)
            add(base);
    }
    const auto stem = [&](std::size_t cut) { return w.substr(0, w.size() - cut); };
    if (endsWith(w, "ies"))
        add(stem(3) + "y");
    if (endsWith(w, "es"))
        add(stem(2));
    if (endsWith(w, "s") && !endsWith(w, "ss"))
        add(stem(1));
    if (endsWith(w, "ied"))
        add(stem(3) + "y");
    for (const char* ending : {"ed", "ing"}) {
        if (!endsWith(w, ending))
            continue;
        const std::string s = stem(std::string_view(ending).size());
        if (s.size() >= 2 && s.back() == s[s.size() - 2] && !isVowel(s.back()))
            add(s.substr(0, s.size() - 1)); // stopped -> stop, running -> run
        add(s);                              // walked -> walk
        add(s + "e");                        // liked -> like, making -> make
    }
    if (endsWith(w, "er") || endsWith(w, "est")) { // bigger -> big, nicer -> nice
        const std::string s = stem(endsWith(w, "er") ? 2 : 3);
        if (s.size() >= 2 && s.back() == s[s.size() - 2] && !isVowel(s.back()))
            add(s.substr(0, s.size() - 1));
        add(s);
        add(s + "e");
        if (!s.empty() && s.back() == 'i')
            add(s.substr(0, s.size() - 1) + "y");
    }
    return out;
}

} // namespace dictionary
