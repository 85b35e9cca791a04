// Splits the definition text of a dictionary entry into single translations,
// following the structure the source shows: lines, numbered senses
// ("1. ...; 2. ..."), semicolons, and commas between synonyms (not the
// commas of a sentence of explanation). Parentheses, brackets and quotes
// protect what they hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexara::import {

struct Translation {
    std::string text;       // one Czech translation
    std::string remark;     // a short remark the source gives with it, or empty
};

struct SplitOptions {
    bool splitCommas = true;
    bool takeRemarks = true;    // move trailing "(...)" into the remark
    // The text explains rather than translates (a dictionary of foreign
    // words): a comma separates synonyms only when every part is a short
    // term ("spotřebitel, odběratel"), never a clause or phrase that goes on
    // with the sense ("místnost, kde se provádějí pitvy").
    bool explanations = false;
};

// Splits one line of definition text. A leading label in square brackets
// ("[eko] ...") and a trailing remark in parentheses are not part of the
// translation: the label comes back in label, the remarks in each
// Translation's remark.
struct SplitLine {
    std::string label;
    std::vector<Translation> translations;
};

SplitLine splitSenses(std::string_view line, const SplitOptions& options = {});

// Splits at every top-level occurrence of the separator (outside (), [], {}
// and double quotes). Parts are trimmed; empty parts are dropped.
std::vector<std::string> splitTopLevel(std::string_view text, std::string_view separator);

// Removes a trailing "(...)" group that follows a blank and returns its
// inside (outer parentheses, doubled ones too, taken off); empty if none.
std::string takeTrailingRemark(std::string& text);

}  // namespace lexara::import
