#pragma once
// Decimal values: parsed from text at a column's precision and scale, and
// stored as Access stores them. A stored Decimal is 17 bytes: a sign byte
// (0x80 negative, 0x00 otherwise), then the 128-bit magnitude as four
// little-endian 32-bit words, the most significant word first. The value is
// the magnitude times 10^-scale, the scale being the column's.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "jet/format/Value.h"

namespace jet {

constexpr unsigned kDecimalMaxPrecision = 28;

// The value of text ("-123.45", "+7", ".5") at this precision and scale.
// More decimal places than the scale are rounded, halves away from zero.
// nullopt with why set when the text is no plain decimal number or needs
// more digits than the precision allows (before or after rounding).
std::optional<Decimal> parseDecimal(const std::string& text, unsigned precision, unsigned scale, std::string& why);

std::array<std::uint8_t, 17> decimalCell(const Decimal& d);
Decimal decimalFromCell(const std::uint8_t* cell, std::uint8_t precision, std::uint8_t scale);

// The 17 bytes of a Decimal in an index key (after its flag byte): the sign
// byte and the magnitude big-endian; when the value is negative in an
// ascending column, or not negative in a descending one, every byte
// inverted. Zero is not negative. Access 2000-2003 (DecimalOrder::Jet4)
// invert first and then set the first byte to 0x00 for a negative value and
// 0xFF otherwise, so negative values come first in a descending index too, as
// in files of these versions of Access. Access 2007 and later
// (DecimalOrder::Ace) set the first byte to 0xFF before inverting, which
// orders a descending index truly.
enum class DecimalOrder { Jet4, Ace };
std::array<std::uint8_t, 17> decimalKey(const Decimal& d, bool ascending, DecimalOrder order = DecimalOrder::Jet4);

} // namespace jet
