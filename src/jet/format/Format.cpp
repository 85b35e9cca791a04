/*
 * Holds the two page layouts as Format tables, filled once each and handed out by reference.
 * makeJet3 and makeJet4 set the offsets and sizes for their layout. jet3Format and jet4Format keep
 * the results in function-local statics, so each table is built on first use and stays valid for
 * the program's life. Every ACE version shares the Jet 4 layout and differs only in its version
 * field.
 */
#include "jet/format/Format.h"

namespace jet {

const char* versionName(Version v)
{
    switch (v) {
    case Version::Jet3: return "Jet 3 (Access 97)";
    case Version::Jet4: return "Jet 4 (Access 2000-2003)";
    case Version::Ace12: return "ACE 12 (Access 2007)";
    case Version::Ace14: return "ACE 14 (Access 2010)";
    case Version::Ace15: return "ACE 15 (Access 2013)";
    case Version::Ace16: return "ACE 16 (Access 2016)";
    case Version::Ace17: return "ACE 17 (Access 2019+)";
    }
    // Reached only for a value outside the listed enumerators, since each listed one returns
    // above.
    return "unknown";
}

namespace {

Format makeJet3()
{
    Format f{};
    f.version = Version::Jet3;
    f.wide = false;
    f.pageSize = 2048;
    f.headerMaskLength = 126;
    f.passwordLength = 20;
    f.sortOrderOffset = 0x3A;
    f.sortOrderSize = 2;
    f.dataRowCountOffset = 8;
    f.tdefLengthOffset = 8;
    f.tdefRowCountOffset = 12;
    f.tdefAutoNumberOffset = 16;
    f.tdefTableTypeOffset = 20;
    f.tdefMaxColumnsOffset = 21;
    f.tdefVarColumnsOffset = 23;
    f.tdefColumnCountOffset = 25;
    f.tdefIndexCountOffset = 27;
    f.tdefRealIndexCountOffset = 31;
    f.tdefUsageMapOffset = 35;
    f.tdefFreeMapOffset = 39;
    f.tdefBlockEnd = 43;
    f.realIndexEntrySize = 8;
    f.columnEntrySize = 18;
    f.columnNumberOffset = 1;
    f.columnVarIndexOffset = 3;
    f.columnRowNumberOffset = 5;
    f.columnPrecisionOffset = 9;
    // Precision and sort order share these bytes, and the column's type decides which one is read.
    f.columnSortOrderOffset = 9;
    f.columnCodePageOffset = 11;
    // Jet 3 keeps no misc flags byte here and Jet 4 no code page byte, each recorded as offset 0.
    f.columnMiscFlagsOffset = 0;
    f.columnFlagsOffset = 13;
    f.columnFixedOffsetOffset = 14;
    f.columnLengthOffset = 16;
    f.nameLengthSize = 1;
    f.realIndexDefSize = 39;
    f.realIndexDefLead = 0;
    f.realIndexFlagsSkip = 0;
    f.logicalIndexDefSize = 20;
    f.logicalIndexDefLead = 0;
    f.rowColumnCountSize = 1;
    f.rowOffsetSize = 1;
    return f;
}

Format makeJet4(Version v)
{
    Format f{};
    f.version = v;
    f.wide = true;
    f.pageSize = 4096;
    f.headerMaskLength = 128;
    f.passwordLength = 40;
    f.sortOrderOffset = 0x6E;
    f.sortOrderSize = 4;
    f.dataRowCountOffset = 12;
    f.tdefLengthOffset = 8;
    f.tdefRowCountOffset = 16;
    f.tdefAutoNumberOffset = 20;
    // From the table type on, each definition field sits 20 bytes later than in Jet 3, with the
    // same spacing between fields.
    f.tdefTableTypeOffset = 40;
    f.tdefMaxColumnsOffset = 41;
    f.tdefVarColumnsOffset = 43;
    f.tdefColumnCountOffset = 45;
    f.tdefIndexCountOffset = 47;
    f.tdefRealIndexCountOffset = 51;
    f.tdefUsageMapOffset = 55;
    f.tdefFreeMapOffset = 59;
    f.tdefBlockEnd = 63;
    f.realIndexEntrySize = 12;
    f.columnEntrySize = 25;
    f.columnNumberOffset = 5;
    f.columnVarIndexOffset = 7;
    f.columnRowNumberOffset = 9;
    f.columnPrecisionOffset = 11;
    f.columnSortOrderOffset = 11;
    f.columnCodePageOffset = 0;
    f.columnMiscFlagsOffset = 16;
    f.columnFlagsOffset = 15;
    f.columnFixedOffsetOffset = 21;
    f.columnLengthOffset = 23;
    f.nameLengthSize = 2;
    f.realIndexDefSize = 52;
    f.realIndexDefLead = 4;
    f.realIndexFlagsSkip = 4;
    f.logicalIndexDefSize = 28;
    f.logicalIndexDefLead = 4;
    f.rowColumnCountSize = 2;
    f.rowOffsetSize = 2;
    return f;
}

} // namespace

const Format& jet3Format()
{
    static const Format f = makeJet3();
    return f;
}

const Format& jet4Format(Version v)
{
    // All six tables are built together on the first call, since control passes every declaration
    // before reaching the switch.
    static const Format jet4 = makeJet4(Version::Jet4);
    static const Format ace12 = makeJet4(Version::Ace12);
    static const Format ace14 = makeJet4(Version::Ace14);
    static const Format ace15 = makeJet4(Version::Ace15);
    static const Format ace16 = makeJet4(Version::Ace16);
    static const Format ace17 = makeJet4(Version::Ace17);
    switch (v) {
    case Version::Ace12: return ace12;
    case Version::Ace14: return ace14;
    case Version::Ace15: return ace15;
    case Version::Ace16: return ace16;
    case Version::Ace17: return ace17;
    // Both Jet4 and Jet3 land here, so this function never returns the Jet 3 layout; only
    // jet3Format does.
    default: return jet4;
    }
}

} // namespace jet
