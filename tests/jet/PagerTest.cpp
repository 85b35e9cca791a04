// The pager: page bounds, the cache, reading again after forget(), and
// reading runs of pages ahead (a file filling several page buffers at once).

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>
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

// A buffer that, like a file, reads ahead cheaply, and counts its reads.
class CountingSource final : public jet::PageSource {
public:
    explicit CountingSource(std::unique_ptr<jet::MemorySource> inner) : inner_(std::move(inner)) {}
    const std::string& name() const override { return inner_->name(); }
    std::uint64_t size() const override { return inner_->size(); }
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        ++reads;
        inner_->read(offset, out);
    }
    // Several buffers filled in one read, as a file does.
    void read(std::uint64_t offset, std::span<const std::span<std::uint8_t>> parts) override
    {
        ++reads;
        for (std::span<std::uint8_t> part : parts) {
            inner_->read(offset, part);
            offset += part.size();
        }
    }
    bool readsAheadCheaply() const override { return true; }
    int reads = 0;

private:
    std::unique_ptr<jet::MemorySource> inner_;
};

TEST(prefetch_reads_each_run_of_pages_at_once)
{
    auto src = std::make_unique<CountingSource>(source(11));
    CountingSource* counting = src.get();
    jet::Pager pager(std::move(src));
    pager.setPageSize(16);
    pager.setCacheCapacity(64);
    pager.page(3);
    const std::vector<std::uint32_t> wanted{2, 3, 4, 5, 7, 9, 10, 11, 12};
    counting->reads = 0;
    pager.prefetch(wanted);
    // 2 alone (3 is cached), 4-5 in one read, 7 alone, 9-10 in one read,
    // 11 and 12 past the end: only the two runs are read ahead.
    CHECK_EQ(counting->reads, 2);
    CHECK_EQ(pager.pagesRead(), 5u);
    for (std::uint32_t p : {4u, 5u, 9u, 10u}) {
        const jet::PageRef page = pager.page(p);
        CHECK_EQ((*page)[0], p);
        CHECK_EQ((*page)[15], p);
    }
    CHECK_EQ(counting->reads, 2);
    CHECK_EQ((*pager.page(7))[0], 7);
    CHECK_EQ(counting->reads, 3);
    CHECK_JET_ERROR(pager.page(11), "out of range");

    // A source that does not read ahead cheaply is left alone.
    jet::Pager plain(source(11));
    plain.setPageSize(16);
    plain.prefetch(wanted);
    CHECK_EQ(plain.pagesRead(), 0u);
}

TEST(a_file_fills_several_buffers_in_one_read)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("lexara-pager-" + std::to_string(::getpid()) + ".bin")).string();
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 100; ++i)
            out.put(static_cast<char>(i));
    }
    jet::FileSource file(path);
    struct Case {
        std::uint64_t offset;
        std::vector<std::size_t> sizes;
    };
    // Empty parts anywhere, one part, parts up to the file's last byte.
    const std::vector<Case> cases{{7, {10, 0, 25, 5}}, {0, {0}}, {0, {100}}, {99, {0, 1}}, {40, {20, 20, 20}}};
    for (const Case& c : cases) {
        std::vector<std::vector<std::uint8_t>> buffers;
        for (std::size_t n : c.sizes)
            buffers.emplace_back(n, 0xEE);
        std::vector<std::span<std::uint8_t>> parts(buffers.begin(), buffers.end());
        file.read(c.offset, parts);
        std::uint64_t at = c.offset;
        for (const auto& b : buffers)
            for (std::uint8_t byte : b)
                CHECK_EQ(byte, at++);
    }
    std::vector<std::uint8_t> a(60), b(41);
    std::vector<std::span<std::uint8_t>> tooMuch{a, b};
    CHECK_JET_ERROR(file.read(0, tooMuch), "read past the end of the file");
    std::filesystem::remove(path);
}

} // namespace

CHECK_MAIN()
