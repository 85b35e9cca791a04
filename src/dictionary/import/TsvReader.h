// Reads a word list of our own: UTF-8 text, one entry a line,
// "foreign word<TAB>Czech<TAB>note" with the note optional. Lines that start
// with '#' are comments, empty lines are ignored. Each line is one row: the
// list is already one translation a line, so nothing is split.
//
// A first line that holds only the table's column names (Universal, Czech
// and optionally Note, in any order and case) is a header, not an entry: the
// columns of the lines below follow its order.
#pragma once

#include "ImportTypes.h"

#include <istream>
#include <string>

namespace lexara::import {

// Throws ImportError naming the file and line for a line with fewer than
// two or more than three fields, with text that is not UTF-8, or for a
// header that names a column twice or lacks Universal or Czech. Returns
// whether the first line was taken as a header.
bool readTsv(std::istream& in, const std::string& name, const EntrySink& sink);
bool readTsv(const std::string& path, const EntrySink& sink);

}  // namespace lexara::import
