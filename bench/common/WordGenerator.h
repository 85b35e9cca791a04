#pragma once
// Made-up dictionary entries from a fixed seed: words of realistic length
// built from syllables, foreign ones with Western European letters, Czech
// ones with Czech letters, sometimes two words. The same seed gives the same
// entries on every machine (the generator is our own, not the library's).

#include <cstdint>
#include <string>

namespace bench {

class WordGenerator {
public:
    explicit WordGenerator(std::uint64_t seed) : state_(seed) {}

    std::string foreignWord();
    std::string czechWord();
    std::string note();
    std::uint64_t next();
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }

private:
    std::string word(const char* const* onsets, int onsetCount, const char* const* vowels, int vowelCount,
                     int minSyllables, int maxSyllables);
    std::uint64_t state_;
};

} // namespace bench
