/*
 * Reads and validates page 0 of a database file. readHeader first reads 0x100 bytes to check the
 * signature, the database name and the version byte. It then picks the Format from the version,
 * sets the pager's page size and reads the full page 0. toggleHeaderMask unmasks that copy before
 * the code page, sort order, encryption key and creation date are taken from it. passwordSet then
 * compares the password field with the mask it holds when no password is set.
 */
#include "jet/format/Header.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "jet/base/ByteSpan.h"
#include "jet/base/Error.h"
#include "jet/storage/Pager.h"
#include "jet/base/Rc4.h"

namespace jet {

namespace {

constexpr std::uint8_t kMagic[4] = {0x00, 0x01, 0x00, 0x00};
constexpr char kJetId[] = "Standard Jet DB";
constexpr char kAceId[] = "Standard ACE DB";

bool passwordSet(const Format& format, const std::vector<std::uint8_t>& page0, double created)
{
    std::array<std::uint8_t, 4> mask{};
    if (format.wide) {
        // Jet 4 masks the password once more with the whole days of the creation date.
        const double days = std::isfinite(created) ? std::trunc(created) : 0.0;
        // The range test keeps the cast defined, and out-of-range or non-finite dates give a zero
        // mask, as Jet 3 always has. Example: 36526.75 truncates to 36526, which is 0x8EAE, so the
        // mask is AE 8E 00 00.
        const auto whole = (days > -2147483648.0 && days < 2147483648.0) ? static_cast<std::int32_t>(days) : 0;
        const auto bits = static_cast<std::uint32_t>(whole);
        for (int i = 0; i < 4; ++i)
            mask[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    // An unset password is stored as the repeated mask itself, so any byte that differs after the
    // XOR means a password is set.
    for (std::size_t i = 0; i < format.passwordLength; ++i)
        if ((page0[kPasswordOffset + i] ^ mask[i % 4]) != 0)
            return true;
    return false;
}

} // namespace

void toggleHeaderMask(const Format& format, std::vector<std::uint8_t>& page0)
{
    const std::size_t end = std::min(page0.size(), kHeaderMaskStart + format.headerMaskLength);
    // A copy shorter than 0x18 bytes is left as it is, and one shorter than the whole area has
    // only its present bytes toggled.
    if (end <= kHeaderMaskStart)
        return;
    rc4Apply(kHeaderMaskKey, std::span<std::uint8_t>(page0.data() + kHeaderMaskStart, end - kHeaderMaskStart));
}

Header readHeader(Pager& pager)
{
    constexpr std::size_t kMinimum = 0x100;
    if (pager.fileSize() < kMinimum)
        pager.fail("is not an Access database: the file is too short (" + std::to_string(pager.fileSize()) +
                   " bytes)");
    // The page size is not known until the version byte is read, so a fixed 0x100 bytes are read
    // first.
    std::vector<std::uint8_t> head(kMinimum);
    pager.readRaw(0, head);

    if (!std::equal(std::begin(kMagic), std::end(kMagic), head.begin()))
        pager.fail("is not an Access database: the file does not start with the database signature");
    // sizeof counts the terminating zero, so all 16 bytes at offsets 4 to 19 must match.
    const bool jetId = std::memcmp(head.data() + 4, kJetId, sizeof kJetId) == 0;
    const bool aceId = std::memcmp(head.data() + 4, kAceId, sizeof kAceId) == 0;
    if (!jetId && !aceId)
        pager.fail("is not an Access database: the file has no Jet or ACE database name");

    Header h;
    // One byte: Access 2010 and later files set the byte after it too.
    const std::uint32_t versionByte = get8(head, 0x14);
    switch (versionByte) {
    case 0: h.version = Version::Jet3; break;
    case 1: h.version = Version::Jet4; break;
    case 2: h.version = Version::Ace12; break;
    case 3: h.version = Version::Ace14; break;
    case 4: h.version = Version::Ace15; break;
    case 5: h.version = Version::Ace16; break;
    case 6: h.version = Version::Ace17; break;
    default:
        pager.fail("has an unknown database version (" + std::to_string(versionByte) + ")");
    }
    // Relies on the enum order: Jet3 and Jet4 must carry the Jet name, and every ACE version the
    // ACE name.
    if ((h.version <= Version::Jet4) != jetId)
        pager.fail("has a database version that does not match its database name");

    h.format = h.version == Version::Jet3 ? &jet3Format() : &jet4Format(h.version);
    const Format& f = *h.format;
    if (pager.fileSize() < f.pageSize)
        pager.fail("is truncated: it is shorter than one page (" + std::to_string(pager.fileSize()) + " bytes)");
    pager.setPageSize(f.pageSize);

    h.page0.resize(f.pageSize);
    pager.readRaw(0, h.page0);
    toggleHeaderMask(f, h.page0);

    h.codePage = get16(h.page0, kCodePageOffset);
    h.encodingKey = get32(h.page0, kEncodingKeyOffset);
    // Jet 3 keeps a 2-byte sort order and Jet 4 a 4-byte one.
    h.sortOrder = f.sortOrderSize == 2 ? get16(h.page0, f.sortOrderOffset) : get32(h.page0, f.sortOrderOffset);
    if (f.wide)
        h.created = getDouble(h.page0, kCreatedOffset);

    // Both checks read the unmasked copy. The password test uses created, which stays 0 for Jet 3.
    if (h.encodingKey != 0)
        throw Error(pager.name(), "is encrypted; encrypted databases cannot be read", ErrorKind::Unsupported);
    if (passwordSet(f, h.page0, h.created))
        throw Error(pager.name(), "is protected by a database password; remove the password in Access to open it here",
                    ErrorKind::Refused);
    return h;
}

} // namespace jet
