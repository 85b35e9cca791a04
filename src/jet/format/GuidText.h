#pragma once
// Replication IDs (GUIDs) as text, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// as the reader shows them, to the 16 bytes Access stores (the first three
// groups little-endian), and new random ones for autonumber columns.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace jet::writer {

// nullopt when the text is not a GUID (the braces may be left out).
std::optional<std::array<std::uint8_t, 16>> parseGuid(std::string_view text);
// A new random GUID (version 4), as stored.
std::array<std::uint8_t, 16> newGuid();

} // namespace jet::writer
