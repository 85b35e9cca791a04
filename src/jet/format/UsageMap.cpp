/*
 * Turns a usage-map row into the ascending list of page numbers it marks. readUsageMap finds and
 * checks the row on its data page, then hands it to usageMapPages with a callback that fetches
 * bitmap pages through the pager. usageMapPages reads the kind byte and feeds either the inline
 * bitmap or each referenced bitmap page to collectBits. collectBits emits the set bits in order
 * and rejects any page at or past the limit.
 */
#include "jet/format/UsageMap.h"

#include <algorithm>
#include <string>

#include "jet/base/ByteSpan.h"
#include "jet/format/DataPage.h"
#include "jet/storage/Pager.h"

namespace jet {

namespace {

void collectBits(ByteSpan bitmap, std::uint64_t firstPage, std::uint64_t limit, std::vector<std::uint32_t>& out)
{
    for (std::size_t byte = 0; byte < bitmap.size(); ++byte) {
        if (bitmap[byte] == 0)
            continue;
        for (int bit = 0; bit < 8; ++bit) {
            if (!(bitmap[byte] & (1u << bit)))
                continue;
            // Bit b of byte k stands for firstPage + 8k + b, so with start 100, bit 3 of byte 2 is
            // page 119.
            const std::uint64_t page = firstPage + byte * 8 + static_cast<unsigned>(bit);
            if (page >= limit)
                throw Error("a usage map marks page " + std::to_string(page) + ", past the end of the file (" +
                            std::to_string(limit) + " pages)");
            out.push_back(static_cast<std::uint32_t>(page));
        }
    }
}

} // namespace

std::vector<std::uint32_t> usageMapPages(const Format& format, ByteSpan map,
                                         const std::function<ByteSpan(std::uint32_t)>& bitmapPage,
                                         std::uint64_t pageLimit)
{
    if (map.empty())
        throw Error("a usage map is empty");
    std::vector<std::uint32_t> pages;
    switch (map[0]) {
    case kMapInline: {
        const std::uint32_t start = get32(map, 1);
        // Bytes 1-4 hold the first page and the bitmap starts at byte 5; the min clamps the offset
        // for a row shorter than that.
        collectBits(map.subspan(std::min<std::size_t>(5, map.size())), start, pageLimit, pages);
        break;
    }
    case kMapReference: {
        // Each bitmap page covers a fixed run of pages: with 4096-byte pages that is (4096-4)*8 =
        // 32736, so entry 1 covers pages 32736 to 65471.
        const std::size_t bitsPerPage = (static_cast<std::size_t>(format.pageSize) - kMapPageBitmapOffset) * 8;
        for (std::size_t i = 0; 1 + 4 * i + 4 <= map.size(); ++i) {
            const std::uint32_t mapPage = get32(map, 1 + 4 * i);
            // A zero pointer is treated as marking no page in that entry's run.
            if (mapPage == 0)
                continue;
            const ByteSpan bits = bitmapPage(mapPage);
            if (bits.empty() || bits[0] != kPageUsageMap)
                throw Error("page " + std::to_string(mapPage) + " should be a usage bitmap but is of kind " +
                            std::to_string(bits.empty() ? 0 : bits[0]));
            collectBits(bits.subspan(std::min(kMapPageBitmapOffset, bits.size())), i * bitsPerPage, pageLimit,
                        pages);
        }
        break;
    }
    default:
        throw Error("unknown usage map kind " + std::to_string(map[0]));
    }
    return pages;
}

std::vector<std::uint32_t> readUsageMap(Pager& pager, const Format& format, RowId where)
{
    PageRef page = pager.page(where.page);
    if ((*page)[0] != kPageData)
        throw Error("the usage map on page " + std::to_string(where.page) + " is not on a data page");
    const RowSlot slot = pageRowSlot(format, *page, where.row);
    if (slot.deleted || slot.size() == 0)
        throw Error("the usage map on page " + std::to_string(where.page) + " row " + std::to_string(where.row) +
                    " is missing");
    const ByteSpan map = slotBytes(*page, slot);
    if (map[0] != kMapInline && map[0] != kMapReference)
        throw Error("unknown usage map kind " + std::to_string(map[0]) + " on page " + std::to_string(where.page));

    // It is declared outside the lambda so the span the lambda returns stays valid while
    // collectBits reads it. The next call replaces the reference only after that read is done.
    PageRef bits; // keeps the bitmap page being read alive
    return usageMapPages(
        format, map,
        [&](std::uint32_t number) {
            bits = pager.page(number);
            return ByteSpan(*bits);
        },
        pager.pageCount());
}

} // namespace jet
