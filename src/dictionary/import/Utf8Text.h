// The text steps the importer needs over UTF-8 (text/Utf8 reads and checks
// it): cutting at a word boundary, trimming and simple folding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/Utf8.h"

namespace lexara::import {

// Cuts text to at most maxUnits UTF-16 units, at the last blank that fits
// when there is one in the back half, else at the last whole character.
// Returns true when the text was cut.
bool cutAtWordBoundary(std::string& text, std::size_t maxUnits);

// The text as a report shows it: at most maxChars characters, the rest
// replaced by "..." (a whole character is never split).
std::string shortenedForReport(std::string_view text, std::size_t maxChars = 60);

// Removes blanks (space, tab, CR, LF, no-break space) at both ends and folds
// every inner run of them into one space.
std::string collapseBlanks(std::string_view text);

std::string_view trimmed(std::string_view text);

// Lower case for ASCII, Latin-1 and Latin Extended-A letters (enough for
// the languages of our dictionaries), everything else unchanged.
std::string foldCase(std::string_view text);

// The text with everything but letters and digits removed and folded, the
// way dictd builds its index keys.
std::string indexKey(std::string_view text);


}  // namespace lexara::import
