#pragma once
// The RC4 stream cipher, used only to unmask the fixed area of page 0.

#include <cstdint>
#include <span>

namespace jet {

void rc4Apply(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

} // namespace jet
