// Cleans and orders the rows of a whole dictionary: repeated pairs merged
// with their notes joined, a row whose Czech only repeats its headword left
// out, and the rows of one headword put best first. Headwords keep the
// order in which they first came.
#pragma once

#include "dictionary/import/ImportTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lexara::pivot {

struct OrderReport {
    std::size_t merged = 0;         // rows merged into an earlier equal pair
    std::size_t sameWord = 0;       // rows whose Czech is the headword itself
};

// How strongly other sources back a pair (0 = not at all); higher first.
using Agreement = std::function<int(const import::Row&)>;

// Rows of one headword come together, in this order: agreement, how often
// the source gives the pair, single words before phrases, the source's
// order. A row whose Czech equals its headword (letter case aside) is left
// out unless its note says that it is the same word in English ("angl.
// <the word>").
std::vector<import::Row> cleanAndOrder(std::vector<import::Row> rows, const Agreement& agreement,
                                       OrderReport* report = nullptr);

// Joins two notes, leaving out parts ("; "-separated) already there.
std::string joinNotes(const std::string& a, const std::string& b);

}  // namespace lexara::pivot
