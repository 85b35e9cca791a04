// The pager: page bounds, the cache, and reading again after forget().

#include <memory>
#include <vector>

#include "Check.h"
#include "jet/storage/Pager.h"

namespace {

std::unique_ptr<jet::MemorySource> source(std::size_t pages, std::size_t extra = 0)
{
    std::vector<std::uint8_t> bytes(pages * 16 + extra);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i / 16);
    return std::make_unique<jet::MemorySource>("mem.mdb", std::move(bytes));
}

TEST(pages_are_counted_whole_and_bounded)
{
    jet::Pager pager(source(5, 7)); // a partial page at the end does not count
    pager.setPageSize(16);
    CHECK_EQ(pager.pageCount(), 5u);
    CHECK_EQ((*pager.page(4))[0], 4);
    CHECK_JET_ERROR(pager.page(5), "mem.mdb: page 5 is out of range (the file has 5 pages)");
    CHECK_JET_ERROR(pager.page(0xFFFFFFFF), "out of range");

    jet::Pager unsized(source(5));
    CHECK_JET_ERROR(unsized.page(0), "out of range");
}

TEST(cache_keeps_pages_alive_and_reads_each_once)
{
    jet::Pager pager(source(8));
    pager.setPageSize(16);
    pager.setCacheCapacity(2);
    const jet::PageRef first = pager.page(0);
    for (std::uint32_t p = 1; p < 8; ++p)
        pager.page(p);
    CHECK_EQ((*first)[15], 0); // still valid after the cache let it go
    CHECK_EQ(pager.pagesRead(), 8u);
    pager.page(7); // still cached
    CHECK_EQ(pager.pagesRead(), 8u);
    pager.page(0); // evicted: read again
    CHECK_EQ(pager.pagesRead(), 9u);
}

TEST(forget_reads_the_source_again)
{
    auto src = source(3);
    jet::MemorySource* raw = src.get();
    jet::Pager pager(std::move(src));
    pager.setPageSize(16);
    CHECK_EQ((*pager.page(1))[0], 1);
    raw->bytes()[16] = 0xAB;
    CHECK_EQ((*pager.page(1))[0], 1); // the cached copy
    pager.forget(1);
    CHECK_EQ((*pager.page(1))[0], 0xAB);
    raw->bytes()[32] = 0xCD;
    pager.page(2);
    pager.forgetAll();
    CHECK_EQ((*pager.page(2))[0], 0xCD);
}

} // namespace

CHECK_MAIN()
