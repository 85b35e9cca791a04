/*
 * Recognises the one calculated-column expression written here, a bracketed reference to another
 * stored column, and builds the stored cell of a calculated column from a source value.
 * copiedColumn finds the index of the source column. calculatedCell wraps a source cell in a
 * 16-byte lead of zeros, a 4-byte length and a 3-byte zero trail.
 */
#include "jet/write/CalculatedColumn.h"

#include "jet/base/LittleEndian.h"
#include "text/Names.h"

#include <string_view>

namespace jet::writer {
namespace {

constexpr std::size_t kLead = 16;  // zero bytes before the length
constexpr std::size_t kTrail = 3;  // zero bytes after the result

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Only these types can be copied; any other type falls to default and makes copiedColumn give
// nothing.
bool storedInTheRow(ColumnType t)
{
    switch (t) {
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::Currency:
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime:
    case ColumnType::Text:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<std::size_t> copiedColumn(const TableDef& t, const Column& c)
{
    const std::string_view e = trimmed(c.expression);
    // At least three characters, so the brackets enclose a name of one character or more; "[]" is
    // refused.
    if (e.size() < 3 || e.front() != '[' || e.back() != ']')
        return std::nullopt;
    const std::string_view name = e.substr(1, e.size() - 2);
    if (name.find_first_of("[]") != std::string_view::npos)
        return std::nullopt;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const Column& source = t.columns[i];
        // The first column that is not calculated and has a matching name decides. A type mismatch
        // or an unlisted type gives nothing rather than searching on.
        if (&source != &c && !source.isCalculated() && text::sameName(source.name, name))
            return source.type == c.type && storedInTheRow(c.type) ? std::optional(i) : std::nullopt;
    }
    return std::nullopt;
}

Cell calculatedCell(const Cell& source)
{
    Cell out;
    out.present = true;
    // A null source gives 16 + 4 + 0 + 3 = 23 zero bytes. A 4-byte Long gives 27 bytes, with its
    // length at offsets 16 to 19 and its value at 20 to 23.
    const std::size_t length = source.present ? source.bytes.size() : 0;
    out.bytes.assign(kLead + 4 + length + kTrail, 0);
    bytes::put32(out.bytes.data() + kLead, std::uint32_t(length));
    if (length)
        std::copy(source.bytes.begin(), source.bytes.end(), out.bytes.begin() + kLead + 4);
    return out;
}

} // namespace jet::writer
