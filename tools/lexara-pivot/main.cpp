// lexara-pivot: writes the word lists that make-dictionaries.sh imports
// (dictionary/pivot/WordLists.h says which).
// Usage: lexara-pivot [--dictd DIR] [--wordlists DIR] OUTPUT_DIR
// With LEXARA_PIVOT_DEBUG set, each row found through English is also told
// on standard error with its tier and the count of its English links.
#include "dictionary/pivot/WordLists.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    lexara::pivot::WordListSources sources;
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dictd" && i + 1 < argc)
            sources.dictdDir = argv[++i];
        else if (a == "--wordlists" && i + 1 < argc)
            sources.wordlists = argv[++i];
        else if (a == "-h" || a == "--help") {
            std::cout << "usage: lexara-pivot [--dictd DIR] [--wordlists DIR] OUTPUT_DIR\n";
            return 0;
        } else if (outDir.empty() && !a.empty() && a[0] != '-')
            outDir = a;
        else {
            std::cerr << "lexara-pivot: unknown argument " << a << "\n";
            return 2;
        }
    }
    if (outDir.empty()) {
        std::cerr << "usage: lexara-pivot [--dictd DIR] [--wordlists DIR] OUTPUT_DIR\n";
        return 2;
    }
    if (std::getenv("LEXARA_PIVOT_DEBUG"))
        sources.rowReport = &std::cerr;
    const auto start = std::chrono::steady_clock::now();
    const auto progress = [&](const std::string& text) {
        const auto s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cerr << "lexara-pivot: [" << static_cast<int>(s) << " s] " << text << std::endl;
    };
    try {
        lexara::pivot::writeWordLists(sources, outDir, progress);
    } catch (const std::exception& e) {
        std::cerr << "lexara-pivot: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
