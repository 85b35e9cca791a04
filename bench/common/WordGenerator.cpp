#include "WordGenerator.h"

#include <iterator>

namespace bench {
namespace {

// Repeated entries are more frequent.
const char* const kForeignOnsets[] = {"b", "c", "d", "f", "g", "h", "l", "m", "n", "p", "r", "s", "t", "v", "w",
                                      "br", "ch", "cl", "dr", "fl", "gr", "pl", "pr", "sh", "st", "th", "tr", "qu",
                                      "j", "k", "z", "ç", "s", "t", "r", "l", "m", "n", "sp", "sc", "x", "y"};
const char* const kForeignVowels[] = {"a", "e", "i", "o", "u", "a", "e", "i", "o", "ea", "ou", "ai", "ie", "oo",
                                      "é", "è", "à", "ü", "ö", "ä", "ô", "ñ", "ei", "au", "y", "e", "a", "o"};
const char* const kCzechOnsets[] = {"b", "c", "č", "d", "ď", "h", "ch", "j", "k", "l", "m", "n", "ň", "p", "r",
                                    "ř", "s", "š", "t", "ť", "v", "z", "ž", "st", "pr", "kr", "sl", "zv", "dv",
                                    "tr", "br", "hl", "ml", "sk", "vl", "k", "p", "s", "t", "v", "n", "l", "m"};
const char* const kCzechVowels[] = {"a", "e", "i", "o", "u", "y", "á", "é", "í", "ó", "ú", "ů", "ý", "ě",
                                    "a", "e", "i", "o", "a", "e", "o", "ou", "u", "i"};
const char* const kCodas[] = {"", "", "", "", "n", "s", "t", "r", "l", "k", "m", "st", "nt"};

} // namespace

std::uint64_t WordGenerator::next()
{
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string WordGenerator::word(const char* const* onsets, int onsetCount, const char* const* vowels,
                                int vowelCount, int minSyllables, int maxSyllables)
{
    std::string w;
    const int syllables = minSyllables + static_cast<int>(below(static_cast<std::uint32_t>(maxSyllables - minSyllables + 1)));
    for (int s = 0; s < syllables; ++s) {
        if (s > 0 || below(5) != 0)
            w += onsets[below(static_cast<std::uint32_t>(onsetCount))];
        w += vowels[below(static_cast<std::uint32_t>(vowelCount))];
    }
    w += kCodas[below(static_cast<std::uint32_t>(std::size(kCodas)))];
    return w;
}

std::string WordGenerator::foreignWord()
{
    std::string w = word(kForeignOnsets, std::size(kForeignOnsets), kForeignVowels, std::size(kForeignVowels), 1, 4);
    if (below(12) == 0)
        w[0] = static_cast<char>(w[0] >= 'a' && w[0] <= 'z' ? w[0] - 32 : w[0]); // a name
    if (below(8) == 0)
        w += " " + word(kForeignOnsets, std::size(kForeignOnsets), kForeignVowels, std::size(kForeignVowels), 1, 3);
    return w;
}

std::string WordGenerator::czechWord()
{
    std::string w = word(kCzechOnsets, std::size(kCzechOnsets), kCzechVowels, std::size(kCzechVowels), 1, 4);
    if (below(6) == 0)
        w += " " + word(kCzechOnsets, std::size(kCzechOnsets), kCzechVowels, std::size(kCzechVowels), 1, 3);
    return w;
}

std::string WordGenerator::note()
{
    static const char* const kNotes[] = {"", "", "n", "v", "adj", "adv", "prep", "n pl"};
    const char* n = kNotes[below(std::size(kNotes))];
    if (below(4) == 0)
        return "[" + foreignWord() + "]";
    return n;
}

} // namespace bench
