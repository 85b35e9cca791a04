// The closest words offered for a search that finds nothing: words of the
// dictionary itself with two letters swapped and one doubled (so that
// nothing begins so), each looked up as the hints line does it, with the
// record cursor's closestWords. EnCz takes common English misspellings.
// Figures: the mean time of one look-up and the slowest of them, the slowest
// also in the thread's CPU time (which a busy machine's other work leaves
// alone); and the time of a look-up of the dictionary form of an inflected
// word.
#include "Figures.h"
#include "SyntheticDictionary.h"

#include "Stats.h"
#include "dictionary/forms/FormFinder.h"
#include "dictionary/session/RecordCursor.h"

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <span>
#include <tuple>
#include <stdexcept>

namespace bench {
namespace {

const char* const kEnglishTypos[] = {"hosue", "beautifull", "recieve", "seperate", "definately", "wierd",
                                     "untill", "tommorow", "acommodate", "occured", "begining", "beleive",
                                     "freind", "goverment", "neccessary", "reccomend", "sucessful", "wich"};


double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The typed texts that find nothing in the cursor's file.
std::vector<std::string> misses(dictionary::RecordCursor& cursor, std::vector<std::string> candidates)
{
    std::vector<std::string> out;
    for (const std::string& w : candidates) {
        cursor.setRecordSource(dictionary::RecordSource::beginningWith(dictionary::Field::Universal, w));
        if (auto failure = cursor.refresh())
            throw std::runtime_error("Refresh: " + failure->description);
        if (cursor.rowCount() == 0)
            out.push_back(w);
    }
    return out;
}

void measure(const std::string& file, const std::string& label, const std::vector<std::string>& candidates,
             const Config& config, std::vector<Figure>& out)
{
    dictionary::RecordCursor cursor;
    cursor.setDatabaseName(QString::fromStdString(file));
    cursor.setForeignLanguage(dictionary::Language::English);
    const std::vector<std::string> typed = misses(cursor, candidates);
    if (typed.empty())
        throw std::runtime_error("no miss to look up");
    std::vector<double> mean, slowest, slowestCpu;
    std::size_t offered = 0;
    for (int r = 0; r < config.runs; ++r) {
        double worst = 0, worstCpu = 0;
        const double t0 = nowMs();
        for (const std::string& w : typed) {
            const double t = nowMs(), c = threadCpuMs();
            offered += cursor.closestWords(dictionary::Field::Universal, QString::fromStdString(w), 5).size();
            worstCpu = std::max(worstCpu, threadCpuMs() - c);
            worst = std::max(worst, nowMs() - t);
        }
        mean.push_back((nowMs() - t0) / static_cast<double>(typed.size()));
        slowest.push_back(worst);
        slowestCpu.push_back(worstCpu);
    }
    std::fprintf(stderr, "suggestions %s: %zu misses, %.1f words offered each\n", label.c_str(), typed.size(),
                 static_cast<double>(offered) / static_cast<double>(typed.size() * static_cast<std::size_t>(config.runs)));
    out.push_back({"suggestions for a miss, " + label, summarize(mean), std::nullopt, "ms", ""});
    out.push_back({"suggestions for a miss, slowest, " + label, summarize(slowest), std::nullopt, "ms", ""});
    out.push_back({"suggestions for a miss, slowest CPU, " + label, summarize(slowestCpu), std::nullopt, "ms", ""});
}

// The dictionary form of inflected words, as the hints line looks it up
// (Hunspell's stems, then the rules of thumb, each kept when EnCz has it).
void measureForms(const std::string& file, const Config& config, std::vector<Figure>& out)
{
    dictionary::FormFinder& finder = dictionary::FormFinder::shared();
    finder.waitUntilLoaded();
    dictionary::RecordCursor cursor;
    cursor.setDatabaseName(QString::fromStdString(file));
    cursor.setForeignLanguage(dictionary::Language::English);
    if (auto failure = cursor.refresh())
        throw std::runtime_error("Refresh: " + failure->description);
    const char* const czech[] = {"ženy", "kočkou", "dělali", "psa", "domy", "knihy", "městě", "lidé", "stromů", "vodou"};
    const char* const english[] = {"houses", "went", "children", "walked", "cities", "running", "bigger", "mice"};
    std::vector<double> each;
    std::size_t found = 0, lookups = 0;
    for (int r = 0; r < config.runs; ++r) {
        const double t0 = nowMs();
        std::size_t n = 0;
        for (const auto& [words, field, language] :
             {std::tuple{std::span<const char* const>(czech), dictionary::Field::Czech, dictionary::Language::Czech},
              std::tuple{std::span<const char* const>(english), dictionary::Field::Universal, dictionary::Language::English}}) {
            const auto known = [&cursor, field](std::string_view w) { return cursor.hasWord(field, w); };
            for (const char* w : words) {
                found += finder.forms(language, w, known).empty() ? 0 : 1;
                ++n;
            }
        }
        lookups += n;
        each.push_back((nowMs() - t0) / static_cast<double>(n));
    }
    std::fprintf(stderr, "dictionary forms, EnCz: %zu of %zu look-ups found a form in the dictionary\n", found, lookups);
    out.push_back({"dictionary form look-up, EnCz", summarize(each), std::nullopt, "ms", ""});

    // Find in text: a pass over every text, no index of its own.
    const char* const words[] = {"pes", "house", "krásný", "water", "dog", "velmi"};
    std::vector<double> query;
    std::size_t hits = 0;
    for (int r = 0; r < config.runs; ++r) {
        const double t0 = nowMs();
        for (const char* w : words)
            hits += cursor.entriesContaining(QString::fromUtf8(w)).size();
        query.push_back((nowMs() - t0) / static_cast<double>(std::size(words)));
    }
    std::fprintf(stderr, "find in text, EnCz: %zu entries found a query\n", hits / static_cast<std::size_t>(config.runs));
    out.push_back({"find in text, EnCz", summarize(query), std::nullopt, "ms/query", ""});
}

} // namespace

void suggestionFigures(const Config& config, std::vector<Figure>& out)
{
    if (!config.encz.empty()) {
        measure(config.encz, "EnCz", {std::begin(kEnglishTypos), std::end(kEnglishTypos)}, config, out);
        measureForms(config.encz, config, out);
    }
    for (long size : config.sizes) {
        // Every 997th word of the dictionary, mistyped.
        std::vector<std::string> candidates;
        long i = 0;
        forEachEntry(size, [&](const Entry& e) {
            if (i++ % 997 != 0 || e.universal.size() < 5 || candidates.size() >= 200)
                return;
            std::string w = e.universal;
            std::swap(w[1], w[2]);
            w.insert(w.begin() + 3, w[3]);
            candidates.push_back(w);
        });
        measure(cachedDictionary(size), rowsLabel(size), candidates, config, out);
    }
}

} // namespace bench
