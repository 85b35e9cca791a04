#pragma once
// The search key of a text: letter case and diacritics removed, so that
// "cesky" and "Český" meet in "cesky", and ß, æ, œ, ø become ss, ae, oe, o.
// Folding the typed text and the stored words alike makes the match work
// both ways: "école" finds "ecole" as well as "ecole" finds "école". Blanks
// and punctuation stay as they are (the typographic apostrophe becomes ').

#include <string>
#include <string_view>

namespace dictionary {

// Appends the folded text; with a limit, stops once it has appended at
// least limit bytes (enough to compare the key's start with a prefix).
void appendFolded(std::string& out, std::string_view text, std::size_t limit = std::string::npos);

inline std::string folded(std::string_view text)
{
    std::string out;
    appendFolded(out, text);
    return out;
}

} // namespace dictionary
