// Find in text: the rows that hold a word as a whole word in any of their
// three fields, by a pass over the index's texts.
#include "dictionary/search/WordIndex.h"

#include "dictionary/search/TextFolding.h"

#include <algorithm>

namespace dictionary {
namespace {

bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// How key (folded) holds word (folded): 2 the whole of it, 1 as a word of
// it, 0 not.
int holds(std::string_view key, std::string_view word)
{
    if (key == word)
        return 2;
    for (std::size_t at = key.find(word); at != std::string_view::npos; at = key.find(word, at + 1)) {
        const bool startsWord = at == 0 || !isWordByte(static_cast<unsigned char>(key[at - 1]));
        const std::size_t end = at + word.size();
        const bool endsWord = end == key.size() || !isWordByte(static_cast<unsigned char>(key[end]));
        if (startsWord && endsWord)
            return 1;
    }
    return 0;
}

} // namespace

std::vector<WordIndex::RowNumber> WordIndex::rowsContaining(std::string_view word) const
{
    std::string key = folded(word);
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    key.erase(0, key.find_first_not_of(' '));
    std::vector<RowNumber> exact, within;
    if (key.empty())
        return exact;
    std::string probe;
    for (const RowNumber row : allRows()) {
        int best = 0;
        for (int f = 0; f < kFieldCount && best < 2; ++f) {
            const std::string_view t = text(row, Field(f));
            if (t.size() < key.size())
                continue;
            probe.clear();
            appendFolded(probe, t);
            best = std::max(best, holds(probe, key));
        }
        if (best == 2)
            exact.push_back(row);
        else if (best == 1)
            within.push_back(row);
    }
    exact.insert(exact.end(), within.begin(), within.end());
    return exact;
}

} // namespace dictionary
