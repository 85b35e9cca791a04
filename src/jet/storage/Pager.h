#pragma once
// Reads whole pages of one database through its page source and keeps a small
// cache of them. Every other part of the engine reaches the file through here.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "jet/storage/PageSource.h"

namespace jet {

using PageData = std::vector<std::uint8_t>;
// A page stays valid for as long as its holder keeps the reference, even after
// the cache lets it go.
using PageRef = std::shared_ptr<const PageData>;

class Pager {
public:
    explicit Pager(std::unique_ptr<PageSource> source);

    const std::string& name() const { return source_->name(); }
    PageSource& source() { return *source_; }
    std::uint64_t fileSize() const { return source_->size(); }

    // Set once the header has told the page size; until then only readRaw works.
    void setPageSize(std::uint32_t size);
    std::uint32_t pageSize() const { return pageSize_; }
    std::uint32_t pageCount() const { return pageCount_; }

    // The page, from the cache or the source. Throws jet::Error for a page
    // number past the end of the file.
    PageRef page(std::uint32_t number);
    bool contains(std::uint32_t number) const { return number < pageCount_; }
    // Reads into the cache, ahead of their use, those of the pages that it
    // does not hold yet: each run of consecutive page numbers in one read
    // from the source (a table scan walks its pages so). Numbers past the
    // end are left for page() to refuse. Only for a source that says reading
    // ahead is cheap and has no effect of its own (a file); otherwise nothing.
    void prefetch(std::span<const std::uint32_t> numbers);

    // Bytes from anywhere in the file, bypassing the cache (for the header).
    void readRaw(std::uint64_t offset, std::span<std::uint8_t> out) { source_->read(offset, out); }

    // The cache: at most this many pages are kept (at least one).
    void setCacheCapacity(std::size_t pages);
    // Drops one page or all pages from the cache (after a write, say).
    void forget(std::uint32_t number);
    void forgetAll();

    // While a hold lives the file's shared lock is held (see PageSource),
    // so no writer changes it. The first hold after another process changed
    // the file drops every cached page and reads the length again.
    class ReadHold {
    public:
        explicit ReadHold(Pager& pager);
        ~ReadHold();
        ReadHold(ReadHold&& other) noexcept : pager_(other.pager_) { other.pager_ = nullptr; }
        ReadHold(const ReadHold&) = delete;
        ReadHold& operator=(const ReadHold&) = delete;
        ReadHold& operator=(ReadHold&&) = delete;

    private:
        Pager* pager_;
    };
    ReadHold holdForReading() { return ReadHold(*this); }
    // Grows each time a hold found the file changed.
    std::uint64_t generation() const { return generation_; }
    std::string journalNote() const { return source_->journalNote(); }

    // Throws jet::Error naming this file.
    [[noreturn]] void fail(const std::string& reason) const;

    std::uint64_t pagesRead() const { return pagesRead_; }

private:
    std::shared_ptr<PageData> spareBuffer();
    // Appends `count` buffers for new pages to out, making room in the cache for them.
    void spareBuffers(std::size_t count, std::vector<std::shared_ptr<PageData>>& out);
    void keep(std::uint32_t number, const std::shared_ptr<PageData>& data);

    std::unique_ptr<PageSource> source_;
    // Scratch for prefetch's read of several pages and for spareBuffer.
    std::vector<std::shared_ptr<PageData>> runPages_, runSpare_;
    std::vector<std::span<std::uint8_t>> runParts_;
    std::uint32_t pageSize_ = 0;
    std::uint32_t pageCount_ = 0;
    std::size_t capacity_ = 256;
    std::unordered_map<std::uint32_t, std::shared_ptr<PageData>> cache_;
    std::deque<std::uint32_t> order_; // oldest first
    std::uint64_t pagesRead_ = 0;
    int holds_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace jet
