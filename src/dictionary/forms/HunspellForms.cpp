#include "dictionary/forms/HunspellForms.h"


#include <hunspell.hxx>

#include <algorithm>
#include <cctype>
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

namespace {

// The letters with accents that the dictionaries' languages write for each
// plain letter.
const char* const* accentsOf(char c)
{
    static const char* const a[] = {"á", "à", "â", "ä", nullptr};
    static const char* const e[] = {"é", "ě", "è", "ê", "ë", nullptr};
    static const char* const i[] = {"í", "ì", "î", "ï", nullptr};
    static const char* const o[] = {"ó", "ò", "ô", "ö", nullptr};
    static const char* const u[] = {"ú", "ů", "ù", "û", "ü", nullptr};
    static const char* const y[] = {"ý", nullptr};
    static const char* const cc[] = {"č", "ç", nullptr};
    static const char* const d[] = {"ď", nullptr};
    static const char* const n[] = {"ň", "ñ", nullptr};
    static const char* const r[] = {"ř", nullptr};
    static const char* const s[] = {"š", nullptr};
    static const char* const t[] = {"ť", nullptr};
    static const char* const z[] = {"ž", nullptr};
    switch (c) {
    case 'a': return a;
    case 'e': return e;
    case 'i': return i;
    case 'o': return o;
    case 'u': return u;
    case 'y': return y;
    case 'c': return cc;
    case 'd': return d;
    case 'n': return n;
    case 'r': return r;
    case 's': return s;
    case 't': return t;
    case 'z': return z;
    default: return nullptr;
    }
}

// Every spelling of a word written in plain letters with some of them
// accented (the word itself left out); none for a word with accents already
// or with too many spellings to try.
std::vector<std::string> accentedSpellings(const std::string& word)
{
    constexpr std::size_t kMost = 2000;
    std::vector<std::string> spellings{std::string()};
    for (const char c : word) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return {};
        std::vector<std::string> next;
        const char* const* accents = accentsOf(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        for (const std::string& start : spellings) {
            next.push_back(start + c);
            for (const char* const* a = accents; a && *a; ++a)
                next.push_back(start + *a);
        }
        if (next.size() > kMost)
            return {};
        spellings = std::move(next);
    }
    spellings.erase(spellings.begin()); // the word as typed
    return spellings;
}

} // namespace

std::vector<std::string> HunspellForms::baseForms(std::string_view word) const
{
    std::vector<std::string> out;
    if (word.empty() || word.size() > 100)
        return out;
    const std::string w(word);
    const auto take = [&](const std::string& form) {
        for (std::string& stem : hunspell_->stem(form)) {
            if (stem != w && stem != form && std::find(out.begin(), out.end(), stem) == out.end())
                out.push_back(std::move(stem));
        }
    };
    // A word typed without accents ("zeny") is searched accent-blind, and so
    // are its forms: first those of the words it stands for with their
    // accents ("ženy", of žena), the spellings of it with accents that the
    // dictionary knows (each checked in microseconds; asking Hunspell for
    // suggestions would take a tenth of a second).
    for (const std::string& spelled : accentedSpellings(w)) {
        if (hunspell_->spell(spelled))
            take(spelled);
    }
    take(w);
    return out;
}

} // namespace dictionary
