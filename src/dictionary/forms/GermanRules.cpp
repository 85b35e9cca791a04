/*
 * Guesses German base forms with string rules and splits compounds, leaving the caller to check
 * each candidate against the dictionary. baseForms lower-cases the word and runs four independent
 * passes (participles, zu-infinitives, weak-verb endings and feminine titles), each appending to
 * one list. A word can therefore give candidates from several passes. compoundParts works on
 * QString, so lengths count letters rather than UTF-8 bytes, and asks the caller's known and
 * partForms to accept each part.
 */
#include "dictionary/forms/GermanRules.h"

#include "dictionary/forms/IrregularForms.h"

#include <QString>

#include <algorithm>

namespace dictionary::forms {
namespace {

bool endsWith(const std::string& s, std::string_view tail)
{
    // Strict: a word equal to the tail does not count as ending with it.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Separable prefixes before the "ge" of a participle (aufgemacht).
constexpr std::string_view kSeparable[] = {"zusammen", "zurück", "vorbei", "weiter", "wieder", "heraus", "herein",
                                           "hinaus", "nach", "fest", "fort", "auf", "aus", "ein", "mit", "vor",
                                           "weg", "her", "hin", "los", "ab", "an", "bei", "zu", "um", ""};

void addVerb(std::vector<std::string>& out, const std::string& stem)
{
    // Stems under two bytes are dropped. Both stem+en and stem+n are offered (arbeit gives
    // arbeiten and arbeitn), and any already in out are skipped.
    if (stem.size() < 2)
        return;
    for (std::string candidate : {stem + "en", stem + "n"})
        if (std::find(out.begin(), out.end(), candidate) == out.end())
            out.push_back(std::move(candidate));
}

std::string capitalised(const std::string& word)
{
    QString w = QString::fromStdString(word);
    if (!w.isEmpty())
        w[0] = w[0].toUpper();
    return w.toStdString();
}

} // namespace

std::vector<std::string> GermanRules::baseForms(std::string_view typed) const
{
    const std::string w = lowerCase(typed);
    std::vector<std::string> out;
    if (w.size() < 4)
        return out;
    // A participle ge...t, after a separable prefix or none.
    for (std::string_view prefix : kSeparable) {
        const std::string ge = std::string(prefix) + "ge";
        if (w.size() > ge.size() + 3 && w.compare(0, ge.size(), ge) == 0 && endsWith(w, "t")) {
            const std::string stem = w.substr(ge.size(), w.size() - ge.size() - 1);
            // For aufgemacht, ge is aufge and the stem is mach, giving aufmachen. A stem ending in
            // e and longer than three bytes is first tried without the e: gearbeitet has stem
            // arbeite, so arbeiten comes before arbeiteen.
            addVerb(out, std::string(prefix) + (endsWith(stem, "e") && stem.size() > 3 ? stem.substr(0, stem.size() - 1) : stem));
            addVerb(out, std::string(prefix) + stem);
        }
    }
    // An infinitive with zu after its prefix: aufzuhalten -> aufhalten.
    for (std::string_view prefix : kSeparable) {
        const std::string zu = std::string(prefix) + "zu";
        // The empty prefix is skipped, since otherwise every word starting with zu and ending in n
        // would match.
        if (!prefix.empty() && w.size() > zu.size() + 3 && w.compare(0, zu.size(), zu) == 0 && endsWith(w, "n"))
            out.push_back(std::string(prefix) + w.substr(zu.size()));
    }
    // The endings of a weak verb that hold a t.
    for (std::string_view ending : {"etest", "etet", "eten", "ete", "test", "tet", "ten", "te", "est", "et", "st", "t"}) {
        if (endsWith(w, ending) && w.size() - ending.size() >= 3)
            addVerb(out, w.substr(0, w.size() - ending.size()));
    }
    // A woman's title: Bürgermeisterin, Lehrerinnen.
    for (std::string_view ending : {"innen", "in"}) {
        if (endsWith(w, ending) && w.size() - ending.size() >= 4) {
            // The remaining stem is capitalised as a noun: lehrerinnen gives Lehrer.
            out.push_back(capitalised(w.substr(0, w.size() - ending.size())));
            break;
        }
    }
    return out;
}

std::vector<std::string> GermanRules::compoundParts(std::string_view typed, const Known& known,
                                                    const PartForms& partForms)
{
    const QString word = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
    if (word.size() < 7 || word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('-')))
        return {};
    // The first part as a word: itself or without a linking ending.
    const auto firstPart = [&](const QString& part) -> std::string {
        for (const char* link : {"", "s", "es", "n", "en", "e"}) {
            const QString l = QString::fromLatin1(link);
            // The empty link comes first, so the part as written wins. A stem left with fewer than
            // three letters is skipped.
            if (!part.endsWith(l, Qt::CaseInsensitive) || part.size() - l.size() < 3)
                continue;
            const QString stem = part.left(part.size() - l.size());
            // As written (Wirtschaft), or in lower case (Alt- of alt).
            for (const QString& candidate : {stem, stem.toLower()})
                if (known(candidate.toStdString()))
                    return candidate.toStdString();
        }
        return {};
    };
    const auto lastPart = [&](const QString& part) -> std::string {
        QString noun = part;
        // The tail is never empty, because cut stops three letters short of the end.
        noun[0] = noun[0].toUpper();
        if (known(noun.toStdString()))
            return noun.toStdString();
        // A noun's dictionary form before a verb's (Bauten: Bau, not bauen).
        std::vector<std::string> forms = partForms(noun.toStdString());
        // Capitalised forms move ahead while partForms' order is kept within each group, so Bauten
        // gives Bau before bauen.
        std::stable_partition(forms.begin(), forms.end(), [](const std::string& f) {
            return !f.empty() && QString::fromStdString(f).at(0).isUpper();
        });
        for (const std::string& form : forms)
            if (known(form))
                return form;
        return {};
    };
    // The longest last part first: Wirtschafts|krise before Wirtschaftskr|ise.
    for (qsizetype cut = 3; cut <= word.size() - 3; ++cut) {
        const QString tail = word.mid(cut);
        const std::string last = lastPart(tail);
        if (last.empty())
            continue;
        const std::string first = firstPart(word.left(cut));
        if (!first.empty())
            return {first, last};
    }
    return {};
}

} // namespace dictionary::forms
