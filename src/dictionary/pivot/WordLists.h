// The word lists that make-dictionaries.sh imports, written into one folder:
//   EnCz.tsv   the FreeDict English-Czech dictionary, cleaned, its rows of
//              one headword best first
//   DeCz.tsv, FrCz.tsv, ItCz.tsv, SpCz.tsv
//              the hand-written list unchanged, then the pairs found through
//              English, marked "angl. <the linking English words>"
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace lexara::pivot {

struct WordListSources {
    std::string dictdDir = "/usr/share/dictd";     // the FreeDict dictionaries
    std::string wordlists = "resources/wordlists";  // our hand-written lists
    // When set, each row found through English is also told here with its
    // tier and the count of its English links.
    std::ostream* rowReport = nullptr;
};

// Told each step as it starts, and the figures of each list written.
using Progress = std::function<void(const std::string&)>;

// Reads the sources and writes the five lists into outDir (made when
// missing). Throws import::ImportError or a standard exception on a file
// it cannot read or write.
void writeWordLists(const WordListSources& sources, const std::string& outDir, const Progress& progress);

}  // namespace lexara::pivot
