// The closest words to a typed word that found nothing: the per-word
// signatures and the grouping by length that the index builds for them,
// and the look-up that reads them.
#include "dictionary/search/WordIndex.h"

#include "dictionary/search/TextFolding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace dictionary {
namespace {

// A bit for each letter a-z, one for digits, one for blanks and
// punctuation, and four shared by the bytes of other scripts; in the upper
// half the same bits for what appears twice or more. One edit of a byte
// changes at most two bits of each half, so two edits at most four.
std::uint64_t letterSignature(std::string_view key)
{
    std::uint32_t once = 0, twice = 0;
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        std::uint32_t bit;
        if (c >= 'a' && c <= 'z')
            bit = 1u << (c - 'a');
        else if (c >= '0' && c <= '9')
            bit = 1u << 26;
        else if (c < 0x80)
            bit = 1u << 27;
        else
            bit = 1u << (28 + (c & 3));
        twice |= once & bit;
        once |= bit;
    }
    return (std::uint64_t{twice} << 32) | once;
}

// x has at most n bits set (a few steps, without a population count
// instruction, which the build does not assume).
bool atMostBits(std::uint32_t x, int n)
{
    for (int i = 0; i < n && x; ++i)
        x &= x - 1;
    return x == 0;
}

bool signaturesWithin(std::uint64_t a, std::uint64_t b, int edits)
{
    const std::uint64_t x = a ^ b;
    return atMostBits(static_cast<std::uint32_t>(x), 2 * edits) &&
           atMostBits(static_cast<std::uint32_t>(x >> 32), 2 * edits);
}

// The edits between a word and a pattern of at most 64 bytes (optimal
// string alignment: a swap of two neighbours counts as one), computed a
// column of the table at a time in the bits of a number (Hyyrö's
// bit-parallel form of Myers' algorithm, with transpositions).
class PatternDistance {
public:
    explicit PatternDistance(std::string_view pattern) : length_(static_cast<int>(pattern.size()))
    {
        for (std::size_t i = 0; i < pattern.size(); ++i)
            positions_[static_cast<unsigned char>(pattern[i])] |= std::uint64_t{1} << i;
    }
    static constexpr std::size_t kMaxLength = 64;

    // The bytes come as a callable that gives them one by one (folded).
    int operator()(std::string_view word) const
    {
        if (length_ == 0)
            return static_cast<int>(word.size());
        const std::uint64_t last = std::uint64_t{1} << (length_ - 1);
        std::uint64_t vp = ~std::uint64_t{0}, vn = 0, d0 = 0, pmBefore = 0;
        int distance = length_;
        for (const char ch : word) {
            const std::uint64_t pm = positions_[static_cast<unsigned char>(ch)];
            const std::uint64_t tr = (((~d0) & pm) << 1) & pmBefore;
            d0 = ((((pm & vp) + vp) ^ vp) | pm | vn) | tr;
            std::uint64_t hp = vn | ~(d0 | vp);
            std::uint64_t hn = d0 & vp;
            distance += (hp & last) ? 1 : 0;
            distance -= (hn & last) ? 1 : 0;
            hp = (hp << 1) | 1;
            hn <<= 1;
            vp = hn | ~(d0 | hp);
            vn = hp & d0;
            pmBefore = pm;
        }
        return distance;
    }

private:
    std::uint64_t positions_[256] = {};
    int length_;
};

} // namespace

void WordIndex::groupByLength(Ordered& o, std::string_view keys, std::span<const std::uint32_t> keyEnds,
                              std::span<const std::uint32_t> runRanks)
{
    const auto lengthOf = [&](std::size_t i) { return keyEnds[i] - (i == 0 ? 0 : keyEnds[i - 1]); };
    std::uint32_t longest = 0;
    for (std::size_t i = 0; i < keyEnds.size(); ++i)
        longest = std::max(longest, lengthOf(i));
    o.lengthStarts.assign(longest + 2, 0);
    for (std::size_t i = 0; i < keyEnds.size(); ++i)
        ++o.lengthStarts[lengthOf(i) + 1];
    std::partial_sum(o.lengthStarts.begin(), o.lengthStarts.end(), o.lengthStarts.begin());
    o.foldedStarts.assign(longest + 1, 0);
    for (std::uint32_t length = 1; length <= longest; ++length)
        o.foldedStarts[length] = o.foldedStarts[length - 1] + (length - 1) * (o.lengthStarts[length] - o.lengthStarts[length - 1]);

    // A stable counting sort: rank order stays within each length.
    std::vector<std::uint32_t> next(o.lengthStarts.begin(), o.lengthStarts.end() - 1);
    o.letters.assign(keyEnds.size(), 0);
    o.runRanks.assign(keyEnds.size(), 0);
    o.folded.assign(keys.size(), '\0');
    for (std::size_t i = 0; i < keyEnds.size(); ++i) {
        const std::uint32_t length = lengthOf(i);
        const std::string_view key = keys.substr(keyEnds[i] - length, length);
        const std::uint32_t at = next[length]++;
        o.letters[at] = letterSignature(key);
        o.runRanks[at] = runRanks[i];
        std::memcpy(o.folded.data() + o.foldedStarts[length] + (at - o.lengthStarts[length]) * length, key.data(), length);
    }
}

std::vector<WordIndex::RowNumber> WordIndex::closest(Field f, std::string_view typed, std::size_t maxCount,
                                                     int maxEdits) const
{
    if (f == Field::Note || maxCount == 0)
        return {};
    const Ordered& o = ordered_[f == Field::Universal ? 0 : 1];
    const std::string key = folded(typed);
    // Short words would meet too many others: 1 edit under 5 letters, none under 3.
    const int limit = std::min(maxEdits, key.size() < 3 ? 0 : key.size() < 5 ? 1 : 2);
    if (limit <= 0 || key.size() > PatternDistance::kMaxLength)
        return {};
    const PatternDistance distanceTo(key);
    const std::uint64_t want = letterSignature(key);
    const int length = static_cast<int>(key.size());

    struct Hit {
        int edits;
        bool sameLetters; // letters swapped or doubled rather than others typed
        bool sameStart;
        int lengthDifference;
        std::uint32_t rank;
        std::string_view key;
    };
    std::vector<Hit> hits;
    // Only the keys of lengths within reach: each length's entries in one pass.
    const int longest = static_cast<int>(o.lengthStarts.size()) - 2;
    for (int candidateLength = std::max(1, length - limit); candidateLength <= std::min(longest, length + limit);
         ++candidateLength) {
        const auto width = static_cast<std::size_t>(candidateLength);
        const std::uint32_t first = o.lengthStarts[width], end = o.lengthStarts[width + 1];
        const char* keys = o.folded.data() + o.foldedStarts[width];
        for (std::uint32_t i = first; i < end; ++i) {
            if (!signaturesWithin(o.letters[i], want, limit))
                continue;
            const std::string_view candidate(keys + (i - first) * width, width);
            const int edits = distanceTo(candidate);
            if (edits <= limit && edits > 0)
                hits.push_back({edits, o.letters[i] == want && candidateLength == length, candidate[0] == key[0],
                                std::abs(candidateLength - length), o.runRanks[i], candidate});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.edits != b.edits)
            return a.edits < b.edits;
        if (a.sameLetters != b.sameLetters)
            return a.sameLetters;
        if (a.sameStart != b.sameStart)
            return a.sameStart;
        if (a.lengthDifference != b.lengthDifference)
            return a.lengthDifference < b.lengthDifference;
        return a.rank < b.rank;
    });
    std::vector<RowNumber> out;
    std::vector<std::string_view> seen;
    for (const Hit& h : hits) {
        if (out.size() == maxCount)
            break;
        if (std::find(seen.begin(), seen.end(), h.key) != seen.end())
            continue;
        seen.push_back(h.key);
        out.push_back(o.byRank[h.rank]);
    }
    return out;
}

} // namespace dictionary
