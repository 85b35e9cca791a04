/*
 * Builds the English-Czech list and, for each foreign language, a list of foreign-Czech pairs
 * found through English, each written as a tab-separated file into outDir. Each language's
 * FreeDict dictionaries are read in both directions into a ForeignEnglish side, all sides sharing
 * one English interner, and the languages with a German pair then gain links through German.
 * eng-ces is read three times: in the source's order to count the foreign words confirming each
 * English-Czech pair, raw to clean and order EnCz.tsv by the agreement score, and ranked by that
 * written order for the pivot rows. Each language's found rows, minus those already hand-written,
 * follow its hand-written text.
 */
#include "WordLists.h"

#include "HandWritten.h"
#include "SortKey.h"

#include "dictionary/import/DictdReader.h"
#include "dictionary/import/ImportTypes.h"
#include "dictionary/import/Utf8Text.h"
#include "dictionary/pivot/FreedictEntry.h"
#include "dictionary/pivot/Pivot.h"
#include "dictionary/pivot/RowOrder.h"
#include "dictionary/pivot/TermFilter.h"

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace lexara::pivot {
namespace {

struct Language {
    const char* code;       // DeCz ...
    const char* iso;        // deu ...
    // FreeDict pairs with English; a pair with German when there is one
    // whose licence fits the dictionary (fra-deu, CC-BY-SA 3.0, does not).
    const char* throughGerman;
    bool marksWordClasses;  // the Ding dictionaries mark every word class
    // A word with no pair of two own English links may take a weaker one
    // (see pivotRowsFor); not for German, whose dictionary is large enough.
    bool fallbacks;
};

constexpr Language kLanguages[] = {
    {"DeCz", "deu", nullptr, true, false},
    {"FrCz", "fra", nullptr, false, true},
    {"ItCz", "ita", "ita-deu", false, true},
    {"SpCz", "spa", "spa-deu", false, true},
};

// Tabs and line breaks would split a row or a field of the tab-separated output, so they become
// blanks before the blanks are collapsed.
std::string cleanField(std::string text) {
    for (auto& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return import::collapseBlanks(text);
}

// A row whose cleaned foreign word is empty or starts with '#' is dropped, since '#' lines are the
// lists' comment lines. An empty note leaves out the third column.
void writeRow(std::ostream& out, const std::string& foreign, const std::string& czech, const std::string& note) {
    const std::string f = cleanField(foreign);
    if (f.empty() || f[0] == '#')
        return;
    out << f << '\t' << cleanField(czech);
    const std::string n = cleanField(note);
    if (!n.empty())
        out << '\t' << n;
    out << '\n';
}

// For example dir "/usr/share/dictd" and pair "deu-eng" give
// "/usr/share/dictd/freedict-deu-eng.index".
std::string dictd(const std::string& dir, const std::string& pair) {
    return dir + "/freedict-" + pair + ".index";
}

void read(const std::string& dir, const std::string& pair, const Progress& progress,
          const std::function<void(FreedictEntry&&)>& sink) {
    progress("reading " + pair);
    readFreedict(dictd(dir, pair), sink);
}

// Example: "To Run" folds to "to run", and the leading "to " is cut to give "run". Nothing else is
// removed.
std::string englishOf(const std::string& headword) {
    std::string key = import::foldCase(headword);
    if (key.rfind("to ", 0) == 0)
        key.erase(0, 3);
    return key;
}

}  // namespace

void writeWordLists(const WordListSources& sources, const std::string& outDir, const Progress& progress) {
    const std::string& dictdDir = sources.dictdDir;
    const std::string& wordlists = sources.wordlists;
    fs::create_directories(outDir);
    Interner english, czech;
    std::map<std::string, std::unique_ptr<ForeignEnglish>> sides;
    std::map<std::string, HandWritten> handWritten;
    for (const auto& lang : kLanguages) {
        handWritten[lang.code] = readHandWritten(wordlists + "/" + lang.code + ".tsv");
        auto side = std::make_unique<ForeignEnglish>(english);
        const std::string iso = lang.iso;
        // Both directions are recorded with the kDirect route, and each language's word-class flag
        // goes with them.
        read(dictdDir, iso + "-eng", progress, [&](FreedictEntry&& e) { side->addForward(e, kDirect, lang.marksWordClasses); });
        read(dictdDir, "eng-" + iso, progress, [&](FreedictEntry&& e) { side->addReverse(e, kDirect, lang.marksWordClasses); });
        sides[lang.code] = std::move(side);
    }
    // This runs only after every side is built, because it reads the complete German side.
    for (const auto& lang : kLanguages) {
        if (!lang.throughGerman)
            continue;
        auto& side = *sides[lang.code];
        const auto& german = *sides["DeCz"];
        read(dictdDir, lang.throughGerman, progress, [&](FreedictEntry&& e) { side.addThroughGerman(e, german); });
    }

    // English -> foreign words of each language: for the agreement of
    // an English-Czech pair with the hand-written lists, and German for
    // the English synonyms that confirm a pair of the smaller languages.
    std::map<std::string, std::vector<std::vector<std::string>>> foreignOf;
    // Each table is indexed by English id and holds the foreign words with a kDirect link, so
    // links added through German are left out. It is sized to the interner at this point.
    for (const auto& lang : kLanguages) {
        auto& table = foreignOf[lang.code];
        table.resize(english.size());
        const auto& side = *sides[lang.code];
        for (const auto& word : side.words())
            for (const auto& link : *side.find(word))
                if (link.route & kDirect)
                    table[static_cast<std::size_t>(link.english)].push_back(word);
    }
    for (const auto& lang : kLanguages) {
        if (std::string(lang.code) != "DeCz") {
            progress(std::string(lang.code) + ": English synonyms through German");
            sides[lang.code]->addSynonymsThroughGerman(*sides["DeCz"], foreignOf["DeCz"]);
        }
    }
    // The Czech words of each English word, first in the source's order.
    const std::string engCes = dictd(dictdDir, "eng-ces");
    // The rank is the pair's place in rankOf, or 1000 when the pair is missing so that it sorts
    // after every listed one. Without rankOf it is the order within the source: per English id,
    // the first Czech word gets 0 and the next 1. The word class is the OR of the headword's and
    // the translation's.
    auto readEnglishCzech = [&](EnglishCzech& target, const std::unordered_map<std::string, int>* rankOf) {
        progress("reading eng-ces");
        std::unordered_map<int, int> seen;
        readFreedict(engCes, [&](FreedictEntry&& entry) {
            const auto key = englishKey(entry.head);
            if (!key)
                return;
            const std::string head = import::foldCase(entry.head.text);
            for (const auto& t : entry.translations) {
                if (!isUsableTerm(t))
                    continue;
                int rank = 0;
                if (rankOf) {
                    const auto r = rankOf->find(head + '\t' + t.text);
                    rank = r == rankOf->end() ? 1000 : r->second;
                } else {
                    rank = seen[english.id(*key)]++;
                }
                target.add(*key, t.text, entry.head.pos | t.pos, rank);
            }
        });
    };
    Interner czechFirst;
    EnglishCzech sourceOrder(english, czechFirst);
    // A separate Czech interner keeps this first read's Czech ids apart from those of the final
    // englishCzech.
    readEnglishCzech(sourceOrder, nullptr);

    // How many foreign words confirm an English-Czech pair: a foreign
    // word whose two English translations lead to the same Czech word
    // backs that word for both English ones.
    std::unordered_map<std::string, int> confirmed;
    // The key is the English word, a tab and the folded Czech word, counted once per pivot row
    // that names that English word.
    for (const auto& lang : kLanguages) {
        const auto& side = *sides[lang.code];
        for (const auto& word : side.words())
            for (const auto& r : pivotRowsFor(word, side, sourceOrder, 2, 1000, false))
                for (const auto& e : r.englishWords)
                    ++confirmed[e + '\t' + import::foldCase(r.czech)];
    }
    // The score is 100 for each language whose hand-written list holds a foreign word of this
    // English word with the same Czech word, plus the confirmations capped at 99, so that
    // confirmations never outweigh one language. Example: two languages agree and 150
    // confirmations give 2*100+99 = 299.
    const Agreement agreement = [&](const import::Row& row) {
        const std::string key = englishOf(row.universal);
        const int e = english.find(key);
        if (e < 0)
            return 0;
        const std::string cz = import::foldCase(row.czech);
        int count = 0;
        for (const auto& lang : kLanguages) {
            const auto& list = handWritten[lang.code];
            const auto& table = foreignOf[lang.code];
            // English ids beyond the table size have no foreign words. All tables share one size,
            // so the first miss ends the loop.
            if (static_cast<std::size_t>(e) >= table.size())
                break;
            // Stopping at the first matching word makes each language count at most once.
            for (const auto& word : table[static_cast<std::size_t>(e)]) {
                if (list.has(word, cz)) {
                    ++count;
                    break;
                }
            }
        }
        const auto c = confirmed.find(key + '\t' + cz);
        return count * 100 + (c == confirmed.end() ? 0 : std::min(c->second, 99));
    };

    // English-Czech.
    progress("reading eng-ces");
    std::vector<import::Row> rows;
    import::readDictd(engCes, [&](import::Entry&& entry) {
        for (auto& row : entry.rows)
            rows.push_back(std::move(row));
    });
    OrderReport report;
    const std::size_t before = rows.size();
    rows = cleanAndOrder(std::move(rows), agreement, &report);
    {
        std::ofstream out(outDir + "/EnCz.tsv", std::ios::binary);
        out << "# English - Czech: FreeDict eng-ces, the rows of one headword best first\n";
        for (const auto& row : rows)
            writeRow(out, row.universal, row.czech, row.note);
        // The stream state is checked once, after every row is written.
        if (!out)
            throw import::ImportError(outDir + "/EnCz.tsv", "", "cannot write");
    }
    progress("EnCz: " + std::to_string(rows.size()) + " rows of " + std::to_string(before) + " (" +
             std::to_string(report.merged) + " repeated pairs merged, " + std::to_string(report.sameWord) +
             " rows only repeating the headword left out)");

    // The place of each Czech word among its English headword's rows.
    std::unordered_map<std::string, int> rankOf;
    {
        // Rows of one headword lie next to each other after cleanAndOrder, so the rank restarts at
        // 0 whenever the headword changes. Example: "bank" rows "banka", "břeh" get 0 and 1.
        // try_emplace keeps the first rank of a pair that appears twice.
        std::string last;
        int rank = 0;
        for (const auto& row : rows) {
            rank = row.universal == last ? rank + 1 : 0;
            last = row.universal;
            rankOf.try_emplace(import::foldCase(row.universal) + '\t' + row.czech, rank);
        }
    }
    EnglishCzech englishCzech(english, czech);
    readEnglishCzech(englishCzech, &rankOf);

    for (const auto& lang : kLanguages) {
        const auto& side = *sides[lang.code];
        const auto& list = handWritten[lang.code];
        std::vector<std::pair<std::string, std::vector<PivotRow>>> found;
        std::size_t count = 0;
        for (const auto& word : side.words()) {
            auto pivotRows = pivotRowsFor(word, side, englishCzech, 2, 10, lang.fallbacks);
            // Pairs the hand-written list already holds, compared by folded Czech, are not written
            // again.
            std::erase_if(pivotRows, [&](const PivotRow& r) { return list.has(word, import::foldCase(r.czech)); });
            if (pivotRows.empty())
                continue;
            count += pivotRows.size();
            found.emplace_back(word, std::move(pivotRows));
        }
        // Headwords are ordered by sortKey, with byte order breaking ties.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            const auto ka = sortKey(a.first), kb = sortKey(b.first);
            return ka != kb ? ka < kb : a.first < b.first;
        });
        const std::string path = outDir + "/" + lang.code + ".tsv";
        std::ofstream out(path, std::ios::binary);
        // The hand-written text comes first, unchanged; a missing final newline is added so that
        // the header starts a line of its own.
        out << list.text;
        if (!list.text.empty() && list.text.back() != '\n')
            out << '\n';
        out << "# Found through English in the FreeDict dictionaries; the note names the English words\n";
        for (const auto& [word, pivotRows] : found)
            for (const auto& r : pivotRows) {
                writeRow(out, r.foreign, r.czech, pivotNote(r));
                if (sources.rowReport)
                    *sources.rowReport << lang.code << '\t' << r.foreign << '\t' << r.czech << "\ttier " << r.tier
                                       << " own " << r.own << " direct " << r.direct << " routes " << r.routes << '\n';
            }
        if (!out)
            throw import::ImportError(path, "", "cannot write");
        progress(std::string(lang.code) + ": " + std::to_string(found.size()) + " headwords, " +
                 std::to_string(count) + " rows through English");
    }
}

}  // namespace lexara::pivot
