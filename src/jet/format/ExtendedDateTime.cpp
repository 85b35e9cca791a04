/*
 * Converts Date/Time Extended values, counted in 100-nanosecond ticks since 0001-01-01 00:00, to
 * and from the 42-byte stored digits and to and from display text. Parsing checks the text's
 * shape, reads its fields and turns the date into a day count with daysFromCivil. Turning that
 * count back with civilFromDays and comparing rejects days a month lacks. Decoding and encoding
 * split the ticks into whole days, seconds of the day and leftover ticks, each as fixed-width
 * zero-padded digits.
 */
#include "jet/format/ExtendedDateTime.h"

#include <cstdio>

namespace jet {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * kSecondsPerDay;
constexpr std::int64_t kLastDay = 3'652'058; // 31 December 9999

// The number written by `count` ASCII digits at `at`, or -1 for any non-digit.
std::int64_t digits(ByteSpan b, std::size_t at, std::size_t count)
{
    std::int64_t n = 0;
    // Reads b[at] through b[at + count - 1] with no bounds check, so callers must pass a range
    // inside the span.
    for (std::size_t i = at; i < at + count; ++i) {
        if (b[i] < '0' || b[i] > '9')
            return -1;
        n = n * 10 + (b[i] - '0');
    }
    return n;
}

void putDigits(std::uint8_t* out, std::int64_t n, std::size_t count)
{
    // Fills the digits from the right and drops any above count: n = 42 with count 4 writes
    // "0042".
    for (std::size_t i = count; i-- > 0; n /= 10)
        out[i] = std::uint8_t('0' + n % 10);
}

// Civil date of a count of days since 0001-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    // Shift to the era count of 0000-03-01 so that leap days fall last.
    const std::int64_t z = days + 306;
    // era counts 400-year cycles of 146,097 days. doe is the day within the cycle, yoe the year
    // within it, doy the day counted from 1 March, and mp the month counted from March (0) to
    // February (11).
    const std::int64_t era = z / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the year after the March that starts their count. Example:
    // days 0 gives z 306, yoe 0, doy 306 and mp 10, so day 1, month 1, year 1.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Days since 0001-01-01 of a civil date (proleptic Gregorian), the inverse of civilFromDays.
std::int64_t daysFromCivil(int year, int month, int day)
{
    // Counts January and February in the year before, matching civilFromDays. 0001-01-01 gives y
    // 0, mp 10 and doy 306, and returns 0.
    const std::int64_t y = year - (month <= 2);
    const std::int64_t era = y / 400; // years 1-9999 only: never negative
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(month > 2 ? month - 3 : month + 9);
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;
}

} // namespace

std::optional<ExtendedDateTime> parseExtendedDateTime(const std::string& text)
{
    // The shape first: 'd' a digit, anything else itself.
    static const std::string date = "dddd-dd-dd", time = " dd:dd:dd";
    auto shaped = [&](const std::string& shape, std::size_t at) {
        if (text.size() < at + shape.size())
            return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const char ch = text[at + i];
            if (shape[i] == 'd' ? (ch < '0' || ch > '9') : ch != shape[i])
                return false;
        }
        return true;
    };
    auto number = [&](std::size_t at, std::size_t count) {
        return static_cast<int>(digits(ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()) + at, count), 0, count));
    };
    // A text longer than the date must go on with the time; anything after the time is left to the
    // fraction check below.
    if (!shaped(date, 0) || (text.size() > date.size() && !shaped(time, date.size())))
        return std::nullopt;
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (text.size() > date.size()) {
        hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
        std::size_t at = date.size() + time.size();
        if (at < text.size()) {
            // Counts the digits after the dot at position 19. ".5" gives count 1 and fraction 5,
            // which the loop below scales to 5,000,000 ticks, half a second.
            const std::size_t count = text.size() - at - 1;
            if (text[at] != '.' || count == 0 || count > 7)
                return std::nullopt;
            for (++at; at < text.size(); ++at) {
                if (text[at] < '0' || text[at] > '9')
                    return std::nullopt;
                fraction = fraction * 10 + (text[at] - '0');
            }
            for (std::size_t i = count; i < 7; ++i)
                fraction *= 10;
        }
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const std::int64_t days = daysFromCivil(year, month, day);
    int y = 0, m = 0, d = 0;
    civilFromDays(days, y, m, d);
    // daysFromCivil does not check the day against the month. 2023-02-30 lands on the day
    // civilFromDays reads as 2023-03-02, and the mismatch refuses it.
    if (y != year || m != month || d != day) // 30 February and the like
        return std::nullopt;
    const std::int64_t seconds = hour * 3600 + minute * 60 + second;
    return ExtendedDateTime{days * kTicksPerDay + seconds * kTicksPerSecond + fraction};
}

std::optional<ExtendedDateTime> decodeExtendedDateTime(ByteSpan b)
{
    if (b.size() != kExtendedDateTimeSize || b[19] != ':' || b[39] != ':' || b[40] != '7' || b[41] != 0)
        return std::nullopt;
    const std::int64_t days = digits(b, 0, 19);
    const std::int64_t seconds = digits(b, 20, 12);
    const std::int64_t ticks = digits(b, 32, 7);
    // Refuses days past 9999-12-31 and seconds of a full day or more; the seven-digit width
    // already keeps the ticks below 10,000,000.
    if (days < 0 || days > kLastDay || seconds < 0 || seconds >= kSecondsPerDay || ticks < 0)
        return std::nullopt;
    return ExtendedDateTime{days * kTicksPerDay + seconds * kTicksPerSecond + ticks};
}

std::array<std::uint8_t, kExtendedDateTimeSize> encodeExtendedDateTime(const ExtendedDateTime& value)
{
    std::array<std::uint8_t, kExtendedDateTimeSize> out{};
    // Example: 864,005,000,000 ticks is day 1 with 5,000,000 ticks left. It is written as eighteen
    // zeros and 1, then twelve zeros, then 5000000.
    const std::int64_t days = value.ticks / kTicksPerDay;
    const std::int64_t inDay = value.ticks % kTicksPerDay;
    putDigits(out.data(), days, 19);
    out[19] = ':';
    putDigits(out.data() + 20, inDay / kTicksPerSecond, 12);
    putDigits(out.data() + 32, inDay % kTicksPerSecond, 7);
    out[39] = ':';
    out[40] = '7';
    out[41] = 0;
    return out;
}

std::string formatExtendedDateTime(const ExtendedDateTime& value)
{
    int year = 0, month = 0, day = 0;
    // The same 864,005,000,000 ticks format as 0001-01-02 00:00:00.5000000.
    civilFromDays(value.ticks / kTicksPerDay, year, month, day);
    const std::int64_t inDay = value.ticks % kTicksPerDay;
    const std::int64_t seconds = inDay / kTicksPerSecond;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02lld:%02lld:%02lld.%07lld", year, month, day,
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(inDay % kTicksPerSecond));
    return buf;
}

} // namespace jet
