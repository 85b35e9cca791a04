/*
 * Turns a value given as text into the stored bytes of one column's cell. It dispatches on the
 * column's type to strict parsers that throw user errors naming the column. Numbers are written
 * little-endian at the width of their type, and dates as a day count in a double. Memo and OLE
 * data go to the long-value store, and the cell keeps what it returns. A null, and any Yes/No
 * value, use only the cell's present flag. Fixed-size columns are finally checked against their
 * declared length.
 */
#include "jet/write/CellEncoder.h"
#include "jet/format/DecimalText.h"
#include "jet/format/ExtendedDateTime.h"
#include "jet/format/GuidText.h"

#include "jet/base/LittleEndian.h"
#include "jet/format/TextEncoder.h"
#include "jet/base/Error.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace jet::writer {
namespace {

[[noreturn]] void bad(const Column& c, const std::string& text, const std::string& what)
{
    throw Error::forUser("\"" + text + "\" is not " + what + " (column " + c.name + ")");
}

// Accepts only a whole decimal string with nothing after it. strtoll sets ERANGE beyond long long,
// and lo and hi then bound the value to the column's type.
long long parseInteger(const Column& c, const std::string& text, long long lo, long long hi)
{
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi)
        bad(c, text, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// Same strictness for reals; isfinite also refuses the infinities and NaN that strtod can parse
// from text such as "inf" or "nan".
double parseReal(const Column& c, const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        bad(c, text, "a number");
    return v;
}

// Writes the n low bytes of v, least significant first: le(0x1234, 2) gives 34 12. A negative
// value cast to uint64 keeps its two's-complement low bytes, so -1 at 2 bytes is FF FF.
std::vector<std::uint8_t> le(std::uint64_t v, std::size_t n)
{
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::uint8_t(v >> (8 * i));
    return out;
}

// Days since 30 December 1899 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // Shifts the year to start in March, so a leap day falls last; era counts 400-year cycles of
    // 146097 days. Example: 2000-01-01 is 10957 days after 1970-01-01, giving 10957 + 25569 =
    // 36526.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468 + 25569; // 1970-01-01 is day 25569
}

double parseDate(const Column& c, const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int n = 0;
    // %n records how many characters the date part used, so the rest can be checked for a time.
    // %4d reads at most four digits of year.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) != 3)
        bad(c, text, "a date (YYYY-MM-DD or YYYY-MM-DD HH:MM:SS)");
    std::string rest = text.substr(std::size_t(n));
    if (!rest.empty()) {
        int m = 0;
        // The time must use up the whole rest, and the leading space in the format lets whitespace
        // come before it. Any character after the seconds leaves m short of rest's size.
        if (std::sscanf(rest.c_str(), " %2d:%2d:%2d%n", &h, &mi, &s, &m) != 3 || std::size_t(m) != rest.size())
            bad(c, text, "a date (YYYY-MM-DD or YYYY-MM-DD HH:MM:SS)");
    }
    // Each field is bounded from above, and the year from below at 100.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 100)
        bad(c, text, "a valid date");
    double days = double(daysFromCivil(y, unsigned(mo), unsigned(d)));
    // Example: 1899-12-29 12:00 gives days -1 and frac 0.5 and is stored as -1.5; 1899-12-31 12:00
    // gives 1.5.
    double frac = (h * 3600 + mi * 60 + s) / 86400.0;
    // Before 1899-12-30 the day counts down while the time still counts up.
    return days >= 0 ? days + frac : days - frac;
}

// The 17 bytes of a Decimal, at the precision and scale of its column.
std::vector<std::uint8_t> decimalBytes(const Column& c, const WriteFormat& f, const std::string& text)
{
    // Only the jet4 layout has a Decimal cell encoding here; other formats stop with a user error
    // before parsing.
    if (!f.jet4)
        throw Error::forUser("column " + c.name + " is a Decimal of a kind this engine does not write");
    std::string why;
    // parseDecimal fills why when the text does not fit the column's precision and scale, and why
    // is passed on in the message.
    const auto d = parseDecimal(text, c.precision, c.scale, why);
    if (!d)
        bad(c, text, "a Decimal this column can hold: " + why);
    const auto cell = decimalCell(*d);
    return std::vector<std::uint8_t>(cell.begin(), cell.end());
}

std::vector<std::uint8_t> doubleBytes(double v)
{
    // memcpy copies the IEEE bit pattern without an aliasing cast; le then writes it least
    // significant byte first.
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return le(bits, 8);
}

} // namespace

// Jet 4 text takes the column's compression flag. The older format encodes through the file's code
// page and is given the column name.
std::vector<std::uint8_t> encodeText(const Column& c, const WriteFormat& f, const std::string& text)
{
    if (f.jet4)
        return encodeJet4Text(text, c.isCompressedText());
    return encodeJet3Text(f.codePage, text, c.name);
}

Cell encodeCell(const TableDef& table, const Column& c, const WriteFormat& f,
                const std::optional<std::string>& text, LongValueStore& longValues)
{
    Cell cell;
    // A null: for Boolean, an absent flag means No, and every other type stores an empty, absent
    // cell. Both branches return the same default cell.
    if (!text) {
        if (c.type == ColumnType::Boolean)
            return cell; // No
        return cell;
    }
    const std::string& t = *text;
    cell.present = true;
    switch (c.type) {
    case ColumnType::Boolean: {
        // A Yes/No cell carries its value in present alone and returns with no bytes, before the
        // fixed-size check at the end.
        if (t == "1" || t == "-1" || t == "true" || t == "True" || t == "yes" || t == "Yes")
            cell.present = true;
        else if (t == "0" || t == "false" || t == "False" || t == "no" || t == "No")
            cell.present = false;
        else
            bad(c, t, "Yes or No (1 or 0)");
        return cell;
    }
    case ColumnType::Byte:
        cell.bytes = le(std::uint64_t(parseInteger(c, t, 0, 255)), 1);
        break;
    case ColumnType::Integer:
        cell.bytes = le(std::uint64_t(parseInteger(c, t, -32768, 32767)), 2);
        break;
    case ColumnType::Long:
        cell.bytes = le(std::uint64_t(parseInteger(c, t, -2147483648LL, 2147483647LL)), 4);
        break;
    case ColumnType::Currency: {
        double v = parseReal(c, t);
        // Currency is a 64-bit count of ten-thousandths: 12.3456 becomes 123456. The bound keeps v
        // * 10000 at about 9.2234E18, under the int64 limit.
        if (std::fabs(v) > 922337203685477.0)
            bad(c, t, "a currency amount");
        cell.bytes = le(std::uint64_t(std::llround(v * 10000.0)), 8);
        break;
    }
    case ColumnType::Single: {
        // A double beyond a float's range would become an infinity (and its
        // conversion is undefined): refused like any number out of range.
        const double d = parseReal(c, t);
        if (std::fabs(d) > double(std::numeric_limits<float>::max()))
            bad(c, t, "a number a Single column can hold (at most 3.4E+38 either side of 0)");
        float v = float(d);
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        cell.bytes = le(bits, 4);
        break;
    }
    case ColumnType::Double:
        cell.bytes = doubleBytes(parseReal(c, t));
        break;
    case ColumnType::DateTime:
        cell.bytes = doubleBytes(parseDate(c, t));
        break;
    case ColumnType::Text: {
        cell.bytes = encodeText(c, f, t);
        // Jet 4 counts UTF-16 code units against half the column's length: a column of length 100
        // holds 50, and a character outside the BMP counts as 2. The older format counts encoded
        // bytes.
        std::size_t chars = f.jet4 ? utf8ToUtf16(t).size() : cell.bytes.size();
        std::size_t limit = f.jet4 ? c.length / 2 : c.length;
        if (chars > limit)
            throw Error::forUser("the text for column " + c.name + " is " + std::to_string(chars) +
                                 " characters long; the column holds at most " + std::to_string(limit));
        break;
    }
    case ColumnType::Memo:
        // Memo and OLE cells hold whatever longValues.store returns for the data; no length limit
        // is applied here.
        cell.bytes = longValues.store(table, c, encodeText(c, f, t));
        break;
    case ColumnType::Ole: // the given bytes as they are
        cell.bytes = longValues.store(table, c, std::vector<std::uint8_t>(t.begin(), t.end()));
        break;
    case ColumnType::Binary:
        // Binary data is kept as the given bytes, at most c.length of them.
        if (t.size() > c.length)
            throw Error::forUser("the data for column " + c.name + " is " + std::to_string(t.size()) +
                                 " bytes long; the column holds at most " + std::to_string(c.length));
        cell.bytes.assign(t.begin(), t.end());
        break;
    case ColumnType::Guid: {
        const auto g = parseGuid(t);
        if (!g)
            bad(c, t, "a replication ID ({XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX})");
        cell.bytes.assign(g->begin(), g->end());
        break;
    }
    case ColumnType::Numeric:
        cell.bytes = decimalBytes(c, f, t);
        break;
    case ColumnType::BigInt:
        cell.bytes = le(std::uint64_t(parseInteger(c, t, INT64_MIN, INT64_MAX)), 8);
        break;
    case ColumnType::ExtendedDateTime: {
        const auto d = parseExtendedDateTime(t);
        if (!d)
            bad(c, t, "a date of the years 1-9999 (YYYY-MM-DD, YYYY-MM-DD HH:MM:SS or YYYY-MM-DD HH:MM:SS.fffffff)");
        const auto bytes = encodeExtendedDateTime(*d);
        cell.bytes.assign(bytes.begin(), bytes.end());
        break;
    }
    default:
        throw Error::forUser("column " + c.name + " has a type (" + std::to_string(int(c.type)) +
                             ") this engine does not write");
    }
    // Applied after every typed branch: a fixed column whose encoded bytes differ from its
    // declared length is refused.
    if (c.isFixed() && cell.bytes.size() != c.length)
        throw Error::forUser("column " + c.name + " has a size this engine does not write");
    return cell;
}

} // namespace jet::writer
