/*
 * Compares two names byte by byte, folding only ASCII A to Z to lower case; every other byte,
 * UTF-8 included, must match exactly.
 */
#include "text/Names.h"

#include <algorithm>

namespace text {
namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

} // namespace text
