#pragma once
// What the writer needs to know about a database's format: the version, its
// page layout (Jet 3 for Access 97; Jet 4 for Access 2000-2003 and the
// Access 2007-2019 files built on it), the page size, and the code page of
// 8-bit texts.

#include "text/CodePage.h"
#include "jet/format/Format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jet::writer {

struct WriteFormat {
    Version version = Version::Jet4;
    bool jet4 = true; // the Jet 4 page layout: every version from Access 2000 on
    std::uint32_t pageSize = 4096;
    text::CodePage codePage = text::CodePage::Windows1252;

    // The reader's description of the same format.
    const Format& format() const { return jet4 ? jet4Format(version) : jet3Format(); }

    // Data pages: the row count and the first row offset.
    std::size_t rowCountAt() const { return format().dataRowCountOffset; }
    std::size_t rowTableAt() const { return format().dataRowCountOffset + 2; }
    // Usage map rows: bitmap bytes in an inline map.
    std::size_t usageMapRowSize() const { return jet4 ? 69 : 133; }
};

// Reads the format from the first page; throws an Error for the user for
// anything this engine does not write (an unknown version, a password,
// encrypted files).
WriteFormat readWriteFormat(const std::uint8_t* page0, std::size_t size);

// The header of the first page is scrambled with a fixed RC4 key; this
// applies (and, being symmetric, removes) that scrambling in place.
void scrambleHeader(std::uint8_t* data, std::size_t length);

} // namespace jet::writer
