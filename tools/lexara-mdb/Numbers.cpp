#include "Numbers.h"

#include <stdexcept>

namespace lexara_mdb {
namespace {

[[noreturn]] void outOfRange(const std::string& text, const std::string& what, const std::string& lo,
                             const std::string& hi)
{
    throw std::invalid_argument("\"" + text + "\" is out of range for " + what + " (from " + lo + " to " + hi +
                                ")");
}

bool allDigits(const std::string& s, std::size_t from)
{
    if (from >= s.size())
        return false;
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

} // namespace

std::int64_t parseWholeNumber(const std::string& text, const std::string& what, std::int64_t lo, std::int64_t hi)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (!allDigits(text, negative ? 1 : 0))
        throw std::invalid_argument("\"" + text + "\" is not a whole number (" + what + ")");
    // Digits past what any range here can hold are out of range, whatever they are.
    std::size_t first = negative ? 1 : 0;
    while (first + 1 < text.size() && text[first] == '0')
        ++first;
    if (text.size() - first > 18)
        outOfRange(text, what, std::to_string(lo), std::to_string(hi));
    std::int64_t v = 0;
    for (std::size_t i = first; i < text.size(); ++i)
        v = v * 10 + (text[i] - '0');
    if (negative)
        v = -v;
    if (v < lo || v > hi)
        outOfRange(text, what, std::to_string(lo), std::to_string(hi));
    return v;
}

std::chrono::milliseconds parseSeconds(const std::string& text, const std::string& what, std::int64_t maxSeconds)
{
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    if (!allDigits(whole, 0) || (dot != std::string::npos && (!allDigits(fraction, 0) || fraction.size() > 3)))
        throw std::invalid_argument("\"" + text + "\" is not a number of seconds (" + what +
                                    ": digits, with at most three after the point)");
    const std::int64_t seconds = parseWholeNumber(whole, what, 0, maxSeconds);
    std::int64_t ms = seconds * 1000;
    if (!fraction.empty())
        ms += std::stoi((fraction + "00").substr(0, 3));
    if (ms > maxSeconds * 1000)
        outOfRange(text, what, "0", std::to_string(maxSeconds));
    return std::chrono::milliseconds(ms);
}

} // namespace lexara_mdb
