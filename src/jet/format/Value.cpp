/*
 * Converts stored field values into the plain text forms the header lists. toText dispatches each
 * variant alternative to a formatter. Dates go through toCivilTime, which shifts Access day counts
 * onto a 1970-based civil-date conversion, and Decimal uses divideBy10 to print its 128-bit
 * magnitude one digit at a time.
 */
#include "jet/format/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "jet/format/ExtendedDateTime.h"

namespace jet {

namespace {

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counting the year from March puts any leap day at its end, and the era floors toward minus
    // infinity so negative years work. Tracing 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080, and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 and 11 are January and February, which belong to the
    // following year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

template <typename F>
std::string shortest(F f)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Divides the 128-bit number hi:lo by 10 in place and gives the remainder.
unsigned divideBy10(std::uint64_t& hi, std::uint64_t& lo)
{
    // This is long division: the high word divides directly and its remainder carries into the low
    // word bit by bit. r stays below 10, so shifting a bit into it never overflows.
    const std::uint64_t qh = hi / 10;
    std::uint64_t r = hi % 10;
    std::uint64_t ql = 0;
    for (int i = 63; i >= 0; --i) {
        r = (r << 1) | ((lo >> i) & 1);
        if (r >= 10) {
            r -= 10;
            ql |= std::uint64_t{1} << i;
        }
    }
    hi = qh;
    lo = ql;
    return static_cast<unsigned>(r);
}

} // namespace

bool toCivilTime(double days, CivilTime& out)
{
    // NaN, infinities and values outside the fixed bounds are rejected before any integer
    // conversion; the year check at the end still applies.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return false;
    // Access counts negative days backwards for the date but forwards for the
    // time: -1.25 is 29 December 1899, 06:00.
    double whole = std::trunc(days);
    double fraction = std::fabs(days - whole);
    auto seconds = static_cast<std::int64_t>(std::llround(fraction * 86400.0));
    // Rounding can reach a full day: 0.9999999 gives 86400 seconds and becomes 1899-12-31 00:00,
    // while for -0.9999999 the day moves back to -1 instead.
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += days < 0 ? -1 : 1;
    }
    const std::int64_t base = daysFromCivil(1899, 12, 30);
    civilFromDays(base + static_cast<std::int64_t>(whole), out.year, out.month, out.day);
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    return out.year >= 1 && out.year <= 9999;
}

std::string formatDateTime(double days)
{
    CivilTime t;
    // A date the civil form cannot show falls back to the plain number.
    if (!toCivilTime(days, t))
        return shortest(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::string formatCurrency(std::int64_t units)
{
    const bool negative = units < 0;
    // Negating in unsigned arithmetic keeps the most negative value from overflowing; -12345 units
    // prints as -1.2345.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return buf;
}

std::string formatDecimal(const Decimal& d)
{
    std::uint64_t hi = d.high, lo = d.low;
    std::string digits;
    // The do-while makes a zero magnitude still yield the digit 0.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + divideBy10(hi, lo)));
    } while (hi != 0 || lo != 0);
    if (d.scale > 0) {
        // Padding makes a digit precede the point: digits 5 with scale 3 become 0005, then 0.005.
        if (digits.size() <= d.scale)
            digits.insert(0, d.scale + 1 - digits.size(), '0');
        digits.insert(digits.size() - d.scale, 1, '.');
    }
    const bool zero = d.high == 0 && d.low == 0;
    // A negative zero prints without a sign.
    return (d.negative && !zero ? "-" : "") + digits;
}

std::string formatGuid(const Guid& g)
{
    const auto& b = g.bytes;
    char buf[40];
    // Bytes 3-0, 5-4 and 7-6 print reversed, and the remaining eight print as stored.
    std::snprintf(buf, sizeof buf, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                  b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return buf;
}

std::string formatHex(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        // The high nibble comes first, so 0x0A gives 0A.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::string toText(const Value& v)
{
    struct Visitor {
        std::string operator()(const Null&) const { return {}; }
        std::string operator()(bool b) const { return b ? "1" : "0"; }
        // std::to_string promotes the byte, so 65 prints as 65 rather than as a character.
        std::string operator()(std::uint8_t x) const { return std::to_string(x); }
        std::string operator()(std::int16_t x) const { return std::to_string(x); }
        std::string operator()(std::int32_t x) const { return std::to_string(x); }
        std::string operator()(std::int64_t x) const { return std::to_string(x); }
        std::string operator()(float x) const { return shortest(x); }
        std::string operator()(double x) const { return shortest(x); }
        std::string operator()(const Currency& c) const { return formatCurrency(c.units); }
        std::string operator()(const DateTime& d) const { return formatDateTime(d.days); }
        std::string operator()(const Guid& g) const { return formatGuid(g); }
        std::string operator()(const Decimal& d) const { return formatDecimal(d); }
        std::string operator()(const Bytes& b) const { return formatHex(b); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const ExtendedDateTime& d) const { return formatExtendedDateTime(d); }
    };
    return std::visit(Visitor{}, v);
}

} // namespace jet
