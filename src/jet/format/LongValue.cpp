/*
 * Reads memo and OLE values from the reference a row holds for them. parseLongValueRef splits the
 * reference's first word into two flag bits and a length, and takes the row pointer that follows.
 * readLongValue uses the flags to copy the inline bytes, one long-value row, or a linked chain of
 * rows into the caller's vector. longValueRow turns a 4-byte row pointer into that row's bytes,
 * checking that the page is a data page and the slot is live. It keeps the page alive through a
 * PageRef the caller holds.
 */
#include "jet/format/LongValue.h"

#include <string>
#include <unordered_set>

#include "jet/format/DataPage.h"
#include "jet/storage/Pager.h"
#include "jet/format/RowId.h"

namespace jet {

namespace {

// Each chain row starts with the 4-byte pointer to the next row, and its data follows.
constexpr std::size_t kChainLinkSize = 4;

// The bytes of one long-value row. Keeps the page alive through `holder`.
ByteSpan longValueRow(Pager& pager, const Format& format, std::uint32_t pointer, PageRef& holder)
{
    const RowId id = rowIdFromPointer(pointer);
    holder = pager.page(id.page);
    // Byte 0 of a page holds its page type.
    if ((*holder)[0] != kPageData)
        throw Error("a memo or OLE value points to page " + std::to_string(id.page) + ", which is no data page");
    const RowSlot slot = pageRowSlot(format, *holder, id.row);
    if (slot.deleted)
        throw Error("a memo or OLE value points to a deleted row (page " + std::to_string(id.page) + " row " +
                    std::to_string(id.row) + ")");
    // The span points into *holder, so it is valid only until the caller drops or reassigns
    // holder.
    return slotBytes(*holder, slot);
}

} // namespace

LongValueRef parseLongValueRef(ByteSpan field)
{
    if (field.size() < kLongValueHeaderSize)
        throw Error("a memo or OLE field of " + std::to_string(field.size()) + " bytes is shorter than its header");
    const std::uint32_t word = get32(field, 0);
    LongValueRef ref;
    // The top two bits are flags, so the word 0x40000010 gives length 16 and SinglePage.
    ref.length = word & kLongValueLengthMask;
    ref.pointer = get32(field, 4);
    // Inline is tested first, so a word with both flags set counts as inline.
    if (word & kLongValueInline)
        ref.kind = LongValueKind::Inline;
    else if (word & kLongValueSinglePage)
        ref.kind = LongValueKind::SinglePage;
    else
        ref.kind = LongValueKind::Chain;
    return ref;
}

void readLongValue(Pager& pager, const Format& format, ByteSpan field, std::vector<std::uint8_t>& out)
{
    const LongValueRef ref = parseLongValueRef(field);
    out.clear();
    if (ref.kind == LongValueKind::Inline) {
        const ByteSpan data = field.subspan(kLongValueHeaderSize);
        if (ref.length > data.size())
            throw Error("an inline memo or OLE value claims " + std::to_string(ref.length) + " bytes but its row holds " +
                        std::to_string(data.size()));
        out.assign(data.begin(), data.begin() + ref.length);
        return;
    }

    // A value can never be longer than the file that holds it.
    if (ref.length > pager.fileSize())
        throw Error("a memo or OLE value claims " + std::to_string(ref.length) + " bytes, more than the whole file");

    PageRef holder;
    if (ref.kind == LongValueKind::SinglePage) {
        const ByteSpan row = longValueRow(pager, format, ref.pointer, holder);
        if (ref.length > row.size())
            throw Error("a memo or OLE value claims " + std::to_string(ref.length) + " bytes but its row holds " +
                        std::to_string(row.size()));
        out.assign(row.begin(), row.begin() + ref.length);
        return;
    }

    out.reserve(ref.length);
    std::unordered_set<std::uint32_t> seen;
    std::uint32_t pointer = ref.pointer;
    // Every visited pointer goes into seen, so a repeated pointer ends the loop with an error. A
    // zero pointer before the stated length is reached means the chain was cut short.
    while (out.size() < ref.length) {
        if (pointer == 0)
            throw Error("a memo or OLE value ends after " + std::to_string(out.size()) + " of its " +
                        std::to_string(ref.length) + " bytes");
        if (!seen.insert(pointer).second)
            throw Error("the pages of a memo or OLE value form a loop");
        // Reassigning holder drops the previous page, which is fine because its bytes were already
        // copied into out.
        const ByteSpan row = longValueRow(pager, format, pointer, holder);
        if (row.size() < kChainLinkSize)
            throw Error("a row of a memo or OLE value is too short for its link");
        pointer = get32(row, 0);
        const ByteSpan data = row.subspan(kChainLinkSize);
        // The last row may carry more than is still owed. With a length of 5000, 4000 bytes read
        // and 4060 data bytes in the row, only 1000 are taken.
        const std::size_t take = std::min<std::size_t>(data.size(), ref.length - out.size());
        out.insert(out.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(take));
    }
}

} // namespace jet
