#pragma once
// Usage maps: bitmaps of the pages that belong to a table (or have free room).
// An inline map is a row holding a start page and a bitmap; a reference map is
// a row of pointers to whole bitmap pages.

#include <cstdint>
#include <functional>
#include <vector>

#include "jet/base/ByteSpan.h"
#include "jet/format/Format.h"
#include "jet/format/RowId.h"

namespace jet {

class Pager;

inline constexpr std::uint8_t kMapInline = 0x00;
inline constexpr std::uint8_t kMapReference = 0x01;
inline constexpr std::size_t kMapPageBitmapOffset = 4; // in a usage bitmap page

// The pages the map at `where` marks, in ascending order. Throws jet::Error for
// a map that cannot be read or marks a page past the end of the file.
std::vector<std::uint32_t> readUsageMap(Pager& pager, const Format& format, RowId where);

// The pages a usage map's row marks, in ascending order. `bitmapPage` gives
// the bytes of one of a reference map's bitmap pages. Throws jet::Error for a
// row that is no usage map or marks a page at or past pageLimit.
std::vector<std::uint32_t> usageMapPages(const Format& format, ByteSpan map,
                                         const std::function<ByteSpan(std::uint32_t)>& bitmapPage,
                                         std::uint64_t pageLimit);

} // namespace jet
