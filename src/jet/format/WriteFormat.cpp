/*
 * Derives the writer's format from page 0 by running the reader's header parser over an in-memory
 * copy of that page. It then adds the code page that Jet 3 texts need. scrambleHeader applies the
 * RC4 header scrambling with a fixed key.
 */
#include "jet/format/WriteFormat.h"

#include "jet/format/Header.h"
#include "jet/base/LittleEndian.h"
#include "jet/storage/Pager.h"
#include "jet/base/Rc4.h"
#include "jet/base/Error.h"

#include <cstring>
#include <memory>
#include <string>

namespace jet::writer {

void scrambleHeader(std::uint8_t* data, std::size_t length)
{
    static const std::uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    rc4Apply(key, std::span<std::uint8_t>(data, length));
}

WriteFormat readWriteFormat(const std::uint8_t* page0, std::size_t size)
{
    // The reader's header check, so that a file the reader turns away (a
    // password, encryption, an unknown version) is never written either.
    Header h;
    try {
        Pager pager(std::make_unique<MemorySource>(std::string(), std::vector<std::uint8_t>(page0, page0 + size)));
        h = readHeader(pager);
    } catch (const Error& e) {
        // Reader errors are reworded for the user but keep their kind.
        throw Error::forUser("the database " + e.reason(), e.kind());
    }
    WriteFormat f;
    f.version = h.version;
    f.jet4 = h.version != Version::Jet3;
    f.pageSize = h.format->pageSize;
    // Only Jet 3 stores 8-bit texts, so Jet 4 keeps the default code page; a number the text
    // library does not map is refused as unsupported.
    if (!f.jet4) {
        auto page = text::codePageFromNumber(h.codePage);
        if (!page)
            throw Error::forUser("the database uses code page " + std::to_string(h.codePage) +
                                     ", which this engine does not write",
                                 ErrorKind::Unsupported);
        f.codePage = *page;
    }
    return f;
}

} // namespace jet::writer
