#pragma once
// The differences between the Jet 3 (Access 97) and Jet 4 (Access 2000-2003,
// and the Access 2007+ files built on it) page layouts, as data, so one reader
// serves both. Offsets are in bytes from the start of the page or block named.

#include <cstddef>
#include <cstdint>

namespace jet {

enum class Version {
    Jet3,  // Access 97
    Jet4,  // Access 2000, 2002, 2003
    Ace12, // Access 2007 (.accdb)
    Ace14, // Access 2010
    Ace15, // Access 2013
    Ace16, // Access 2016
    Ace17, // Access 2019 and later (Date/Time Extended columns)
};

const char* versionName(Version v);

struct Format {
    Version version;
    bool wide;                 // Jet 4 layout: UCS-2 texts, 2-byte row offsets
    std::uint32_t pageSize;

    // Page 0: the masked header area and its fields.
    std::size_t headerMaskLength; // bytes masked from offset 0x18
    std::size_t passwordLength;   // at 0x42
    std::size_t sortOrderOffset;
    std::size_t sortOrderSize;

    // Data pages.
    std::size_t dataRowCountOffset; // the row count; the row offsets follow it

    // Table definition block (offsets in the joined definition buffer).
    std::size_t tdefLengthOffset;
    std::size_t tdefRowCountOffset;
    std::size_t tdefAutoNumberOffset;
    std::size_t tdefTableTypeOffset;
    std::size_t tdefMaxColumnsOffset;
    std::size_t tdefVarColumnsOffset;
    std::size_t tdefColumnCountOffset;
    std::size_t tdefIndexCountOffset;     // logical indexes
    std::size_t tdefRealIndexCountOffset; // physical indexes
    std::size_t tdefUsageMapOffset;
    std::size_t tdefFreeMapOffset;
    std::size_t tdefBlockEnd; // the real index entries start here

    std::size_t realIndexEntrySize; // the per-index row counts after the block

    // One column entry.
    std::size_t columnEntrySize;
    std::size_t columnNumberOffset; // includes deleted columns; the null mask bit
    std::size_t columnVarIndexOffset;
    std::size_t columnRowNumberOffset;
    std::size_t columnPrecisionOffset; // precision, then scale, one byte each
    std::size_t columnSortOrderOffset; // texts: the collating order
    std::size_t columnCodePageOffset;  // Jet 3 texts: the code page; 0 when not kept
    std::size_t columnMiscFlagsOffset; // Jet 4: 0x01 marks compressed texts; 0 when not kept
    std::size_t columnFlagsOffset;
    std::size_t columnFixedOffsetOffset;
    std::size_t columnLengthOffset;

    std::size_t nameLengthSize; // 1 (8-bit names) or 2 (UCS-2 names, length in bytes)

    // One physical index definition.
    std::size_t realIndexDefSize;
    std::size_t realIndexDefLead; // unknown bytes before the column slots
    std::size_t realIndexFlagsSkip; // unknown bytes between the root page and the flags

    // One logical index definition.
    std::size_t logicalIndexDefSize;
    std::size_t logicalIndexDefLead;

    // Rows.
    std::size_t rowColumnCountSize; // 1 or 2
    std::size_t rowOffsetSize;      // 1 (with the jump table) or 2
};

const Format& jet3Format();
const Format& jet4Format(Version v = Version::Jet4);

} // namespace jet
