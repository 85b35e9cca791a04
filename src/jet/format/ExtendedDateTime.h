#pragma once
// Date/Time Extended (Access 2019 and later): a fixed 42-byte column that
// holds its value as ASCII digits, "DDDDDDDDDDDDDDDDDDD:SSSSSSSSSSSSFFFFFFF:7"
// and a zero byte: 19 digits of days since 1 January of the year 1, the
// seconds of that day in 12 digits, then 7 digits of 100-nanosecond ticks.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "jet/base/ByteSpan.h"
#include "jet/format/Value.h"

namespace jet {

inline constexpr std::size_t kExtendedDateTimeSize = 42;

// The value of a stored field; nothing when the bytes do not have the
// layout above or name a time outside years 1-9999.
std::optional<ExtendedDateTime> decodeExtendedDateTime(ByteSpan field);

// The 42 bytes Access stores for a value (index keys are made from them).
std::array<std::uint8_t, kExtendedDateTimeSize> encodeExtendedDateTime(const ExtendedDateTime& value);

// A value written "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or with a fraction of
// a second of one to seven digits ("YYYY-MM-DD HH:MM:SS.fffffff"), years
// 1-9999; nothing for any other text or a day the calendar does not have.
std::optional<ExtendedDateTime> parseExtendedDateTime(const std::string& text);

// "YYYY-MM-DD HH:MM:SS.fffffff", all seven digits of the fraction shown.
std::string formatExtendedDateTime(const ExtendedDateTime& value);

} // namespace jet
