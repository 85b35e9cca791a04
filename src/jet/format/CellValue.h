#pragma once
// A cell's bytes to its value, for every type whose bytes lie in the row
// itself (all but memo and OLE, whose bytes live on long-value pages). The
// row reader, the index keeper and the relationship check all read cells so.

#include "jet/base/ByteSpan.h"
#include "jet/format/Format.h"
#include "jet/format/TableDef.h"
#include "jet/format/Value.h"
#include "text/CodePage.h"

namespace jet {

// A text cell: UTF-16 (compressed or not) in Jet 4 and later, the code page
// in Jet 3. Reuses the string already in `out`.
void decodeTextCell(const Format& format, text::CodePage codePage, ByteSpan bytes, Value& out);

// The value of a present cell of column `c` stored in the row. Throws
// jet::Error when the bytes are too few for the type. Memo and OLE columns
// are not decoded here; their bytes are given as Bytes.
void decodeInlineCell(const Format& format, text::CodePage codePage, const Column& c, ByteSpan bytes, Value& out);

// The storage the value already holds, of type T (emplaced when it holds another).
template <typename T>
T& holdAs(Value& v)
{
    if (!std::holds_alternative<T>(v))
        v.emplace<T>();
    return std::get<T>(v);
}

} // namespace jet
