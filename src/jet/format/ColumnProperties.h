#pragma once
// The properties Access keeps of a table and its columns: the LvProp field
// of the table's row in MSysObjects. It starts with "MR2\0" (Access 2000
// and later) or "KKD\0" (Access 97), then holds chunks, each its length (4
// bytes, counting its 6-byte head) and kind (2 bytes): kind 0x80 lists the
// property names (each a 2-byte length and UCS-2 text); the other chunks
// hold the properties of one object, named first, then one entry a
// property: its length (2), a DDL flag, its data type, the index of its
// name (2), the data's length (2) and the data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jet/base/ByteSpan.h"

namespace jet {

// The data of the property `property` of the object `object` (a column's
// name; compared without ASCII case), or nothing when the blob has none.
// Throws jet::Error for a blob that does not hold together.
std::optional<std::vector<std::uint8_t>> findProperty(ByteSpan blob, std::string_view object,
                                                       std::string_view property);

} // namespace jet
