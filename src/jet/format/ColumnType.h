#pragma once
// The column types of an Access table, with the number each has in the file.

#include <cstdint>

namespace jet {

enum class ColumnType : std::uint8_t {
    Boolean = 0x01,  // Yes/No, kept in the null mask
    Byte = 0x02,
    Integer = 0x03,  // 16 bits
    Long = 0x04,     // 32 bits
    Currency = 0x05, // 64-bit count of ten-thousandths
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,   // up to 255 bytes
    Text = 0x0A,     // up to 255 characters
    Ole = 0x0B,      // long binary
    Memo = 0x0C,     // long text
    Guid = 0x0F,     // Replication ID
    Numeric = 0x10,  // Decimal: sign byte and a 128-bit magnitude
    Complex = 0x12,  // Access 2007+: the key of an attachment or multi-value list
    BigInt = 0x13,   // Access 2016+: 64 bits
    ExtendedDateTime = 0x14, // Access 2019: "Date/Time Extended", 42 bytes of ASCII digits
};

const char* columnTypeName(ColumnType t);

// The bytes a fixed column of this type takes in a row; 0 for the types kept
// elsewhere (Boolean) or of variable length.
unsigned fixedSizeOf(ColumnType t);

// Memo and OLE: a 12-byte reference in the row, the data inline or on other pages.
inline bool isLongValue(ColumnType t) { return t == ColumnType::Memo || t == ColumnType::Ole; }
inline bool isTextual(ColumnType t) { return t == ColumnType::Text || t == ColumnType::Memo; }

} // namespace jet
