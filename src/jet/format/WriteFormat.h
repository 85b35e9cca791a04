#pragma once
// What the writer needs to know about a database's format: Jet 3 (Access 97)
// or Jet 4 (Access 2000-2003), the page size, and the code page of 8-bit texts.

#include "text/CodePage.h"
#include "jet/format/Format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jet::writer {

struct WriteFormat {
    bool jet4 = true;
    std::uint32_t pageSize = 4096;
    text::CodePage codePage = text::CodePage::Windows1252;

    // The reader's description of the same page layout.
    const Format& format() const { return jet4 ? jet4Format() : jet3Format(); }

    // Data pages: the row count and the first row offset.
    std::size_t rowCountAt() const { return format().dataRowCountOffset; }
    std::size_t rowTableAt() const { return format().dataRowCountOffset + 2; }
    // Usage map rows: bitmap bytes in an inline map.
    std::size_t usageMapRowSize() const { return jet4 ? 69 : 133; }
};

// Reads the format from the first page; throws WriteError for anything this
// engine does not write (Access 2007 and later, encrypted files).
WriteFormat readWriteFormat(const std::uint8_t* page0, std::size_t size);

// The header of the first page is scrambled with a fixed RC4 key; this
// applies (and, being symmetric, removes) that scrambling in place.
void scrambleHeader(std::uint8_t* data, std::size_t length);

} // namespace jet::writer
