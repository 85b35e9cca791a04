#pragma once
// The alphabetical order of words by the rules of a language, as sort keys
// that compare byte by byte. Three levels, as dictionaries order: the letters
// first, then the accents, then capitals against small letters.
//
// Czech: "ch" is one letter after "h"; č, ř, š, ž are letters of their own
// after c, r, s, z; the other accents (á, ď, é, ě, í, ň, ó, ť, ú, ů, ý) only
// break ties; capitals come first. Spanish: ñ is a letter after n. English,
// French, German and Italian: accents only break ties; small letters first.
// Blanks and punctuation come before digits, digits before letters.

#include <string>
#include <string_view>

namespace dictionary {

enum class Language { Czech, English, French, German, Italian, Spanish };

// Appends the sort key of text to out.
void appendSortKey(std::string& out, std::string_view text, Language language);

inline std::string sortKey(std::string_view text, Language language)
{
    std::string out;
    appendSortKey(out, text, language);
    return out;
}

} // namespace dictionary
