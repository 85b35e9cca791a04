/*
 * Two lookups over the column types, each a switch: the name Access shows for a type and the bytes
 * a fixed column of that type takes in a row.
 */
#include "jet/format/ColumnType.h"

namespace jet {

const char* columnTypeName(ColumnType t)
{
    switch (t) {
    case ColumnType::Boolean: return "Yes/No";
    case ColumnType::Byte: return "Byte";
    case ColumnType::Integer: return "Integer";
    case ColumnType::Long: return "Long Integer";
    case ColumnType::Currency: return "Currency";
    case ColumnType::Single: return "Single";
    case ColumnType::Double: return "Double";
    case ColumnType::DateTime: return "Date/Time";
    case ColumnType::Binary: return "Binary";
    case ColumnType::Text: return "Text";
    case ColumnType::Ole: return "OLE Object";
    case ColumnType::Memo: return "Memo";
    case ColumnType::Guid: return "Replication ID";
    case ColumnType::Numeric: return "Decimal";
    case ColumnType::Complex: return "Complex";
    case ColumnType::BigInt: return "Large Number";
    case ColumnType::ExtendedDateTime: return "Date/Time Extended";
    }
    // A byte that names no enumerator falls out of the switch and gives "Unknown".
    return "Unknown";
}

unsigned fixedSizeOf(ColumnType t)
{
    switch (t) {
    case ColumnType::Byte: return 1;
    case ColumnType::Integer: return 2;
    case ColumnType::Long: return 4;
    case ColumnType::Currency: return 8;
    case ColumnType::Single: return 4;
    case ColumnType::Double: return 8;
    case ColumnType::DateTime: return 8;
    case ColumnType::Guid: return 16;
    case ColumnType::Numeric: return 17;
    case ColumnType::Complex: return 4;
    case ColumnType::BigInt: return 8;
    case ColumnType::ExtendedDateTime: return 42;
    // Yes/No, Binary, Text, Memo, OLE and unknown types give 0; a caller takes 0 to mean the
    // column has no fixed slot.
    default: return 0;
    }
}

} // namespace jet
