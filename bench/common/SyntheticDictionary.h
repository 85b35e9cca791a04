#pragma once
// Made-up dictionaries for the benchmarks: ROWS entries from the word
// generator's fixed seed, written by our engine in batches. Every consumer
// (our file, the SQLite peer's table) sees the same rows in the same order.

#include <functional>
#include <string>

namespace bench {

struct Entry {
    std::string universal;
    std::string czech;
    std::string note;
};

// Calls take(entry) for the first ROWS entries of the fixed sequence.
void forEachEntry(long rows, const std::function<void(const Entry&)>& take);

// Writes a new dictionary file of ROWS entries at PATH (replacing a partial
// one left by an interrupted run).
void makeDictionary(const std::string& path, long rows);

// The dictionary of ROWS entries kept in the system's temporary folder,
// made only when missing. Gives its path.
std::string cachedDictionary(long rows);

} // namespace bench
