#include "jet/WriteFormat.h"

#include "jet/LittleEndian.h"
#include "jet/Rc4.h"
#include "jet/WriteError.h"

#include <cstring>
#include <string>

namespace jet::writer {

void scrambleHeader(std::uint8_t* data, std::size_t length)
{
    static const std::uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    rc4Apply(key, std::span<std::uint8_t>(data, length));
}

WriteFormat readWriteFormat(const std::uint8_t* page0, std::size_t size)
{
    if (size >= 0x100 && page0[0] == 0 && std::memcmp(page0 + 4, "Standard ACE DB", 15) == 0)
        throw WriteError("Access 2007 and later files (.accdb) are read-only here: this engine writes only "
                         "Access 97 and Access 2000-2003 files");
    if (size < 0x100 || page0[0] != 0 || std::memcmp(page0 + 4, "Standard Jet DB", 15) != 0)
        throw WriteError("not an Access database (Jet 3 or Jet 4)");
    WriteFormat f;
    std::uint8_t version = page0[0x14];
    if (version > 1)
        throw WriteError("this Access database format (version " + std::to_string(version) +
                         ") is newer than Access 2000-2003 and is not written by this engine");
    f.jet4 = version == 1;
    f.pageSize = f.jet4 ? 4096 : 2048;
    std::uint8_t header[128];
    const std::size_t n = f.jet4 ? 128 : 126;
    std::memcpy(header, page0 + 0x18, n);
    scrambleHeader(header, n);
    // Both formats keep the code page at 0x3C and the page encryption key at 0x3E.
    std::uint16_t cp = bytes::get16(header + (0x3C - 0x18));
    std::uint32_t dbKey = bytes::get32(header + (0x3E - 0x18));
    if (dbKey != 0)
        throw WriteError("the database is encrypted; this engine does not write encrypted files");
    if (!f.jet4) {
        auto page = codePageFromNumber(cp);
        if (!page)
            throw WriteError("the database uses code page " + std::to_string(cp) + ", which this engine does not write");
        f.codePage = *page;
    }
    return f;
}

} // namespace jet::writer
