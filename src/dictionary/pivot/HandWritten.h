// A hand-written word list (foreign word, Tab, Czech, Tab, note): its text
// as it is, and the Czech words given for each foreign word.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace lexara::pivot {

struct HandWritten {
    std::string text;   // the file, to be copied unchanged
    // foreign word -> its Czech words, folded; "dobrý, hodný" gives both
    std::unordered_map<std::string, std::unordered_set<std::string>> czech;

    bool has(const std::string& foreign, const std::string& foldedCzech) const;
};

HandWritten readHandWritten(const std::string& path);

}  // namespace lexara::pivot
