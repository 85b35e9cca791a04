/*
 * Builds, per language, a map from each lower-cased irregular form to its base words, read from
 * built-in text tables, and answers lookups from it. French, Italian and Spanish items may
 * abbreviate a series as a stem plus a letter naming one of the ending sets below. German instead
 * has one record per verb, from which present, preterite, subjunctive and participle forms are
 * generated. Every entry passes through add(). baseForms looks the word up directly and, for
 * German alone, retries after splitting off a verb prefix.
 */
#include "dictionary/forms/IrregularForms.h"

#include "dictionary/forms/IrregularTables.h"

#include <QString>

#include <algorithm>
#include <sstream>
#include <string_view>

namespace dictionary::forms {
namespace {

// One series of endings, named by the letter that follows + in a table item.
struct EndingSet {
    char name;
    std::vector<const char*> endings;
};

const std::vector<EndingSet>& endingSets(Language language)
{
    static const std::vector<EndingSet> french{
        {'F', {"ai", "as", "a", "ons", "ez", "ont"}},
        {'C', {"ais", "ait", "ions", "iez", "aient"}},
        {'S', {"e", "es", "ent", "ions", "iez"}},
        {'P', {"s", "t", "mes", "tes", "rent"}},
    };
    static const std::vector<EndingSet> italian{
        {'F', {"ò", "ai", "à", "emo", "ete", "anno"}},
        {'C', {"ei", "esti", "ebbe", "emmo", "este", "ebbero"}},
        {'I', {"vo", "vi", "va", "vamo", "vate", "vano"}},
        {'S', {"a", "iamo", "iate", "ano"}},
    };
    static const std::vector<EndingSet> spanish{
        {'F', {"é", "ás", "á", "emos", "éis", "án"}},
        {'C', {"ía", "ías", "íamos", "íais", "ían"}},
        {'P', {"e", "iste", "o", "imos", "isteis", "ieron"}},
        {'S', {"a", "as", "amos", "áis", "an"}},
        {'T', {"iera", "ieras", "iéramos", "ierais", "ieran", "iese"}},
    };
    // Czech, English and German have no sets, so a stem+letter item in their tables adds nothing.
    static const std::vector<EndingSet> none;
    switch (language) {
    case Language::French:
        return french;
    case Language::Italian:
        return italian;
    case Language::Spanish:
        return spanish;
    default:
        return none;
    }
}

std::string trim(std::string s)
{
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The vowel a, o or u nearest the end turned into ä, ö, ü (gab -> gäb).
std::string umlaut(const std::string& stem)
{
    // Walks bytes from the end. Every byte of a multi-byte UTF-8 letter is 0x80 or more, so it
    // never matches a, o or u.
    for (std::size_t i = stem.size(); i-- > 0;) {
        const char c = stem[i];
        if (c != 'a' && c != 'o' && c != 'u')
            continue;
        // When the last a, o or u belongs to au, the whole stem is returned unchanged; no earlier
        // vowel is tried. kam gives käm.
        if (c == 'u' && i > 0 && stem[i - 1] == 'a')
            return stem; // "au" stays
        const char* u = c == 'a' ? "ä" : c == 'o' ? "ö" : "ü";
        return stem.substr(0, i) + u + stem.substr(i + 1);
    }
    return stem;
}

bool endsWith(const std::string& s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Prefixes of German verbs, separable and not, longest first.
constexpr std::string_view kGermanPrefixes[] = {
    "zusammen", "herunter", "herein", "heraus", "hinaus", "zurück", "vorbei", "weiter", "wieder", "entgegen",
    "unter", "über", "durch", "nach", "fest", "fort", "hin", "her", "los", "mit", "vor", "weg", "auf", "aus",
    "ein", "ab", "an", "bei", "zu", "um", "ver", "zer", "ent", "emp", "er", "be", "ge", "miss"};

} // namespace

std::string lowerCase(std::string_view text)
{
    // Goes through QString so that letters outside ASCII are lowered too (Ä to ä), with accents
    // kept.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

IrregularForms::IrregularForms(Language language) : language_(language)
{
    switch (language) {
    case Language::German:
        readGermanVerbs(kGermanVerbs);
        break;
    case Language::French:
        readList(kFrenchForms, language);
        break;
    case Language::Italian:
        readList(kItalianForms, language);
        break;
    case Language::Spanish:
        readList(kSpanishForms, language);
        break;
    case Language::English:
        readList(kEnglishForms, language);
        break;
    case Language::Czech:
        readList(kCzechForms, language);
        break;
    }
}

void IrregularForms::add(const std::string& form, const std::string& base)
{
    const std::string key = lowerCase(form);
    // Only the key is lower-cased, so a base keeps its capital. A form equal to its base in lower
    // case is left out, since it would only give the word itself.
    if (key.empty() || key == lowerCase(base))
        return;
    auto& bases = baseOf_[key];
    // A form may stand for several bases, each kept once in the order added.
    if (std::find(bases.begin(), bases.end(), base) == bases.end())
        bases.push_back(base);
}

void IrregularForms::readList(const char* table, Language language)
{
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // A line reads base: item, item, ... and a line without a colon is skipped.
        const std::string base = trim(line.substr(0, colon));
        std::istringstream items(line.substr(colon + 1));
        std::string item;
        while (std::getline(items, item, ',')) {
            item = trim(item);
            const auto plus = item.find('+');
            if (plus == std::string::npos) {
                add(item, base);
                continue;
            }
            const std::string stem = item.substr(0, plus);
            // An item ending in + gets 0, which names no set, so it adds nothing. In French,
            // stem+F adds stem plus ai, as, a, ons, ez and ont, each mapped to the line's base.
            const char set = plus + 1 < item.size() ? item[plus + 1] : 0;
            for (const EndingSet& s : endingSets(language))
                if (s.name == set)
                    for (const char* ending : s.endings)
                        add(stem + ending, base);
        }
    }
}

void IrregularForms::readGermanVerbs(const char* table)
{
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> parts;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ':'))
            parts.push_back(trim(field));
        // Fields are infinitive, third person, preterite, participle and extras, split on colons.
        // Lines with fewer than four fields are skipped, and resize gives a missing extras field
        // an empty string.
        if (parts.size() < 4)
            continue;
        parts.resize(5);
        const std::string& inf = parts[0];
        // gehen gives the stem geh and the forms gehe, gehst, gehest, geht, gehet and gehend;
        // gehen itself is dropped by add. An infinitive not ending in en loses one letter instead.
        const std::string stem = endsWith(inf, "en") ? inf.substr(0, inf.size() - 2) : inf.substr(0, inf.size() - 1);
        for (const char* e : {"e", "st", "est", "t", "et", "en", "end"})
            add(stem + e, inf);
        if (const std::string& p3 = parts[1]; !p3.empty()) {
            add(p3, inf);
            // Only a third person ending in t but not st gives a du form and an imperative: gibt
            // gives gibst and gib.
            if (endsWith(p3, "t") && !endsWith(p3, "st")) {
                add(p3.substr(0, p3.size() - 1) + "st", inf); // gibt -> gibst
                add(p3.substr(0, p3.size() - 1), inf);        // gib
            }
        }
        if (const std::string& pret = parts[2]; !pret.empty()) {
            // A preterite ending in te counts as weak and takes the same endings in both moods. A
            // strong one takes subjunctive endings on the umlauted stem: gab gives gäbe, gäbest,
            // gäben and gäbet.
            const bool weak = endsWith(pret, "te");
            const std::string konj = umlaut(pret);
            if (weak) {
                for (const char* e : {"", "st", "n", "t"}) {
                    add(pret + e, inf);
                    add(konj + e, inf);
                }
            } else {
                for (const char* e : {"", "st", "est", "en", "t", "et"})
                    add(pret + e, inf);
                for (const char* e : {"e", "est", "en", "et"})
                    add(konj + e, inf);
            }
        }
        if (const std::string& part = parts[3]; !part.empty())
            for (const char* e : {"", "e", "en", "er", "es", "em"})
                add(part + e, inf);
        std::istringstream extras(parts[4]);
        std::string extra;
        while (std::getline(extras, extra, ','))
            add(trim(extra), inf);
    }
}

std::vector<std::string> IrregularForms::baseForms(std::string_view word) const
{
    const std::string key = lowerCase(word);
    std::vector<std::string> out;
    const auto take = [&](const std::string& prefix, const std::string& rest) {
        const auto it = baseOf_.find(rest);
        if (it == baseOf_.end())
            return;
        for (const std::string& base : it->second) {
            std::string candidate = prefix + base;
            if (std::find(out.begin(), out.end(), candidate) == out.end())
                out.push_back(std::move(candidate));
        }
    };
    take({}, key);
    // Only when the whole word has no entry. The base is re-prefixed, so ausging gives aus plus
    // ging's gehen, ausgehen.
    if (language_ == Language::German && out.empty()) {
        // ausging -> aus + ging -> ausgehen, angekommen -> an + gekommen.
        for (std::string_view prefix : kGermanPrefixes) {
            // Every matching prefix is tried, not just the first, and more than two bytes must
            // remain after it. Results follow the order of kGermanPrefixes.
            if (key.size() > prefix.size() + 2 && key.compare(0, prefix.size(), prefix) == 0)
                take(std::string(prefix), key.substr(prefix.size()));
        }
    }
    return out;
}

} // namespace dictionary::forms
