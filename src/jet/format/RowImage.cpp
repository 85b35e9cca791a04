/*
 * Converts between a row's bytes and one Cell per column for the writer. splitRow uses
 * RowCodec::split to find each field, copies its bytes, and turns any reader Error into a Damaged
 * user error. joinRow lays out the column count, the fixed area, the variable data, the offset
 * table with its Jet 3 jump bytes, the variable count and the null mask. It then splits its own
 * output and refuses any row that does not read back as the cells it was given.
 */
#include "jet/format/RowImage.h"

#include "jet/base/LittleEndian.h"
#include "jet/format/RowCodec.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <cstring>

namespace jet::writer {
namespace {

// Declared noreturn so that the catch block in splitRow needs no return after calling it.
[[noreturn]] void damaged() { throw Error::forUser("a row of the table is damaged", ErrorKind::Damaged); }

} // namespace

std::vector<Cell> splitRow(const TableDef& t, const WriteFormat& f, const std::vector<std::uint8_t>& r)
{
    // The reader's row splitting; its reason for a row it refuses is not
    // repeated here, as the reader's check of the page names it first.
    std::vector<FieldRef> fields;
    try {
        RowCodec(f.format(), t, f.codePage).split(ByteSpan(r), fields);
    } catch (const Error&) {
        damaged();
    }
    std::vector<Cell> cells(t.columns.size());
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        cells[i].present = fields[i].present;
        // A present field of length zero leaves the cell's bytes empty.
        if (fields[i].present && fields[i].length > 0)
            cells[i].bytes.assign(r.begin() + long(fields[i].offset),
                                  r.begin() + long(fields[i].offset + fields[i].length));
    }
    return cells;
}

std::vector<std::uint8_t> joinRow(const TableDef& t, const WriteFormat& f, const std::vector<Cell>& cells)
{
    const std::size_t ncols = t.rowColumnCount();
    const std::size_t nvar = t.rowVarCount();
    const std::size_t fixedSize = t.fixedAreaSize();
    // head is the size of the column count: 2 bytes in Jet 4, 1 in Jet 3.
    const std::size_t head = f.jet4 ? 2 : 1;
    std::vector<std::uint8_t> out(head + fixedSize, 0);
    if (f.jet4)
        bytes::put16(out.data(), std::uint32_t(ncols));
    else
        out[0] = std::uint8_t(ncols);
    std::vector<std::uint8_t> mask((ncols + 7) / 8, 0);

    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const Column& c = t.columns[i];
        if (cells[i].present)
            mask[c.number / 8] |= std::uint8_t(1 << (c.number % 8));
        // Boolean cells set only their mask bit. Any other fixed cell must be exactly c.length
        // bytes.
        if (c.type != ColumnType::Boolean && c.isFixed() && cells[i].present) {
            if (cells[i].bytes.size() != c.length)
                throw Error::forUser("a value for column " + c.name + " has the wrong size");
            std::memcpy(&out[head + c.fixedOffset], cells[i].bytes.data(), c.length);
        }
    }
    std::vector<std::size_t> offsets;
    // Every variable index gets an offset, so a null cell leaves a zero-length entry.
    for (std::size_t v = 0; v < nvar; ++v) {
        offsets.push_back(out.size());
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            const Column& c = t.columns[i];
            if (!c.isFixed() && c.varIndex == v && cells[i].present) {
                out.insert(out.end(), cells[i].bytes.begin(), cells[i].bytes.end());
                break;
            }
        }
    }
    offsets.push_back(out.size()); // end of data

    if (f.jet4) {
        // Entries are pushed from the last to the first, which leaves entry 0 next to the variable
        // count, where varOffsets reads it first.
        for (std::size_t i = nvar + 1; i-- > 0;) {
            out.push_back(0);
            out.push_back(0);
            bytes::put16(&out[out.size() - 2], std::uint32_t(offsets[i]));
        }
        out.push_back(0);
        out.push_back(0);
        bytes::put16(&out[out.size() - 2], std::uint32_t(nvar));
    } else {
        // The jump count comes from where the data ends, so data ending at 600 gives 2.
        const std::size_t jumps = offsets.back() / 256;
        for (std::size_t i = nvar + 1; i-- > 0;)
            out.push_back(std::uint8_t(offsets[i] & 0xFF));
        for (std::size_t j = jumps; j-- > 0;) {
            std::size_t first = 0;
            // Offsets 10, 200, 300 and 400 give one jump, holding 2, the first entry at or past
            // 256. Pushing j downward leaves jump 0 nearest the count byte.
            while (offsets[first] < (j + 1) * 256)
                ++first;
            out.push_back(std::uint8_t(first));
        }
        out.push_back(std::uint8_t(nvar));
    }
    out.insert(out.end(), mask.begin(), mask.end());

    // This is the largest row an empty page takes, after its 2-byte slot entry.
    if (out.size() > f.pageSize - f.rowTableAt() - 2)
        throw Error::forUser("the row is too large for a page of the database");
    // The row must read back exactly as it was meant.
    std::vector<Cell> back = splitRow(t, f, out);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (back[i].present != cells[i].present || (cells[i].present && back[i].bytes != cells[i].bytes &&
                                                     t.columns[i].type != ColumnType::Boolean))
            throw Error::forUser("the row cannot be laid out in this format");
    return out;
}

} // namespace jet::writer
