#pragma once
// One field's value as the engine hands it out. Texts are UTF-8.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace jet {

struct Null {
    bool operator==(const Null&) const = default;
};

// Currency: a count of ten-thousandths.
struct Currency {
    std::int64_t units = 0;
    bool operator==(const Currency&) const = default;
};

// Date/Time: days since 30 December 1899, the fraction being the time of day.
struct DateTime {
    double days = 0;
    bool operator==(const DateTime&) const = default;
};

// Date/Time Extended: 100-nanosecond ticks since 1 January of the year 1, 00:00.
struct ExtendedDateTime {
    std::int64_t ticks = 0;
    bool operator==(const ExtendedDateTime&) const = default;
};

// Replication ID: the 16 bytes as stored (the first three groups little-endian).
struct Guid {
    std::array<std::uint8_t, 16> bytes{};
    bool operator==(const Guid&) const = default;
};

// Decimal/Numeric: a 96-bit magnitude (the top 32 bits of the stored 128 are
// kept too) scaled by 10^-scale.
struct Decimal {
    bool negative = false;
    std::uint64_t high = 0; // the upper 64 bits of the 128-bit magnitude
    std::uint64_t low = 0;
    std::uint8_t precision = 18;
    std::uint8_t scale = 0;
    bool operator==(const Decimal&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

using Value = std::variant<Null, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float, double,
                           Currency, DateTime, Guid, Decimal, Bytes, std::string, ExtendedDateTime>;

inline bool isNull(const Value& v) { return std::holds_alternative<Null>(v); }

// Plain text forms, as the command-line tool prints them:
// dates "YYYY-MM-DD HH:MM:SS" (the time rounded to the second), extended
// dates "YYYY-MM-DD HH:MM:SS.fffffff" (to the 100 ns they hold), currency with
// four decimals, floats in the shortest form that reads back the same, GUIDs
// in braces, bytes as upper-case hex, booleans as 1 and 0, null as empty.
std::string toText(const Value& v);
std::string formatDateTime(double days);
std::string formatCurrency(std::int64_t units);
std::string formatDecimal(const Decimal& d);
std::string formatGuid(const Guid& g);
std::string formatHex(const Bytes& b);

// Splits days since 30 December 1899 into a civil date and time of day
// (rounded to the second). Gives false for a value outside years 1-9999.
struct CivilTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
bool toCivilTime(double days, CivilTime& out);

} // namespace jet
