/*
 * Converts Decimal column values between text, the 17-byte stored cell and the 17-byte index key.
 * parseDecimal builds one 128-bit magnitude from the digits with the scale already applied.
 * decimalCell and decimalFromCell write and read that magnitude in the stored word order.
 * decimalKey lays the same magnitude out big-endian and inverts it so that keys compare bytewise
 * in index order. The sign is kept apart from the magnitude throughout, and a zero magnitude is
 * never marked negative when written.
 */
#include "jet/format/DecimalText.h"

namespace jet {
namespace {

using U128 = unsigned __int128;

U128 magnitudeOf(const Decimal& d) { return U128(d.high) << 64 | d.low; }

// Counts decimal digits, never fewer than one: 0 and 9 give 1, 1000 gives 4.
unsigned digitCount(U128 v)
{
    unsigned n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

} // namespace

std::optional<Decimal> parseDecimal(const std::string& text, unsigned precision, unsigned scale, std::string& why)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    std::string whole, fraction;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        whole.push_back(text[pos++]);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            fraction.push_back(text[pos++]);
    }
    // Rejects trailing characters and text with no digit at all, so "." and "-" fail while "5."
    // and ".5" pass.
    if (pos != text.size() || (whole.empty() && fraction.empty())) {
        why = "not a decimal number";
        return std::nullopt;
    }
    if (precision == 0 || precision > kDecimalMaxPrecision || scale > precision) {
        why = "of a Decimal column whose precision " + std::to_string(precision) + " and scale " +
              std::to_string(scale) + " this engine does not write";
        return std::nullopt;
    }
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? std::string() : whole.substr(first);
    const std::string tooLong = "more digits than the column holds (precision " + std::to_string(precision) +
                                ", scale " + std::to_string(scale) + ": at most " +
                                std::to_string(precision - scale) + " before the decimal point)";
    if (whole.size() > precision - scale) {
        why = tooLong;
        return std::nullopt;
    }
    // Digits beyond the scale round the last kept one, halves away from zero.
    bool roundUp = false;
    // Only the first dropped digit decides: at scale 2, "0.0049" keeps 0.00 while "0.005" becomes
    // 0.01.
    if (fraction.size() > scale) {
        roundUp = fraction[scale] >= '5';
        fraction.resize(scale);
    }
    fraction.append(scale - fraction.size(), '0');
    U128 magnitude = 0;
    for (char c : whole + fraction)
        magnitude = magnitude * 10 + unsigned(c - '0');
    if (roundUp)
        ++magnitude;
    // Rounding can add a digit. With precision 3 and scale 1, "99.96" gives 999 + 1 = 1000, which
    // has four digits, so it is refused with the same message.
    if (magnitude != 0 && digitCount(magnitude) > precision) {
        why = tooLong;
        return std::nullopt;
    }
    Decimal d;
    // A negative zero collapses, so "-0.00" yields a non-negative zero.
    d.negative = negative && magnitude != 0;
    d.high = std::uint64_t(magnitude >> 64);
    d.low = std::uint64_t(magnitude);
    d.precision = std::uint8_t(precision);
    d.scale = std::uint8_t(scale);
    return d;
}

std::array<std::uint8_t, 17> decimalCell(const Decimal& d)
{
    std::array<std::uint8_t, 17> out{};
    const U128 m = magnitudeOf(d);
    out[0] = d.negative && m != 0 ? 0x80 : 0x00;
    // Word 0 takes the top 32 bits of the magnitude, and each word is written low byte first, so a
    // magnitude of 1 sets only out[13].
    for (int word = 0; word < 4; ++word) {
        const auto w = std::uint32_t(m >> (32 * (3 - word)));
        for (int i = 0; i < 4; ++i)
            out[std::size_t(1 + 4 * word + i)] = std::uint8_t(w >> (8 * i));
    }
    return out;
}

Decimal decimalFromCell(const std::uint8_t* cell, std::uint8_t precision, std::uint8_t scale)
{
    U128 m = 0;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t w = 0;
        // Reads each word low byte first and shifts the words in most significant first, undoing
        // decimalCell; cell must point at 17 bytes.
        for (int i = 4; i-- > 0;)
            w = w << 8 | cell[1 + 4 * word + i];
        m = m << 32 | w;
    }
    Decimal d;
    d.negative = (cell[0] & 0x80) != 0;
    d.high = std::uint64_t(m >> 64);
    d.low = std::uint64_t(m);
    d.precision = precision;
    d.scale = scale;
    return d;
}

std::array<std::uint8_t, 17> decimalKey(const Decimal& d, bool ascending, DecimalOrder order)
{
    std::array<std::uint8_t, 17> out{};
    const U128 m = magnitudeOf(d);
    const bool negative = d.negative && m != 0;
    out[0] = order == DecimalOrder::Ace ? 0xFF : negative ? 0x80 : 0x00;
    for (int i = 0; i < 16; ++i)
        out[std::size_t(1 + i)] = std::uint8_t(m >> (8 * (15 - i)));
    // Take ascending Jet4 keys. 1 gives 00, fifteen 00 and 01, then its first byte becomes FF. -1
    // gives 80, fifteen 00 and 01, inverted to 7F, fourteen FF and FE, then its first byte becomes
    // 00. Every negative key therefore sorts before every non-negative one, and -2, ending FD,
    // sorts before -1.
    if (negative == ascending)
        for (auto& b : out)
            b = std::uint8_t(~b);
    if (order == DecimalOrder::Jet4)
        out[0] = negative ? 0x00 : 0xFF;
    return out;
}

} // namespace jet
