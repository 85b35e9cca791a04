#pragma once
// Numbers typed by the user: digits only (a minus sign where negative numbers
// make sense), checked against the range they must fall in before any use,
// so that a number too large never wraps round into another, valid one.
// Each throws std::invalid_argument naming what the number is for.

#include <chrono>
#include <cstdint>
#include <string>

namespace lexara_mdb {

// A whole number from lo to hi; what names it in the message ("page number").
std::int64_t parseWholeNumber(const std::string& text, const std::string& what, std::int64_t lo, std::int64_t hi);

// Seconds, whole or with up to three decimals, from 0 to maxSeconds.
std::chrono::milliseconds parseSeconds(const std::string& text, const std::string& what, std::int64_t maxSeconds);

} // namespace lexara_mdb
