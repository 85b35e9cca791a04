#pragma once
// Page 0 of a database: the version, the page layout that follows from it,
// the code page and sort order of the texts, and the checks that turn away
// encrypted and password-protected files.

#include <array>
#include <cstdint>
#include <vector>

#include "jet/format/Format.h"

namespace jet {

class Pager;

struct Header {
    Version version = Version::Jet4;
    const Format* format = nullptr;
    std::uint16_t codePage = 0;   // Windows code page number of 8-bit texts (0 when unset)
    std::uint32_t sortOrder = 0;  // the collating order; 0x409 is "General"
    std::uint32_t encodingKey = 0;
    double created = 0;           // Jet 4: the creation date that masks the password
    // Page 0 with its masked area unmasked, kept so a writer can change a
    // field and mask it again.
    std::vector<std::uint8_t> page0;
};

// Where the masked area starts and the key that masks it.
inline constexpr std::size_t kHeaderMaskStart = 0x18;
inline constexpr std::array<std::uint8_t, 4> kHeaderMaskKey{0xC7, 0xDA, 0x39, 0x6B};
inline constexpr std::size_t kCodePageOffset = 0x3C;
inline constexpr std::size_t kEncodingKeyOffset = 0x3E;
inline constexpr std::size_t kPasswordOffset = 0x42;
inline constexpr std::size_t kCreatedOffset = 0x72;

// Reads and checks page 0, then sets the pager's page size. Throws jet::Error
// naming the file for anything that is not a readable, unencrypted database.
Header readHeader(Pager& pager);

// Masks or unmasks (the same operation) the fixed area of a copy of page 0.
void toggleHeaderMask(const Format& format, std::vector<std::uint8_t>& page0);

} // namespace jet
