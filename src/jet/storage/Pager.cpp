/*
 * Caches whole pages in a map from page number to a shared buffer, with a deque recording the
 * order pages entered, so eviction removes the oldest first. page and prefetch both get buffers
 * through spareBuffers, which evicts until the new pages fit and reuses evicted buffers that no
 * one else holds. ReadHold counts nested holds so that only the outermost one begins and ends a
 * read on the source. When the source reports a change, the page count is recomputed, the cache is
 * dropped and generation grows.
 */
#include "jet/storage/Pager.h"

#include <algorithm>

#include "jet/base/Error.h"

namespace jet {

Pager::Pager(std::unique_ptr<PageSource> source) : source_(std::move(source)) {}

void Pager::setPageSize(std::uint32_t size)
{
    pageSize_ = size;
    // A size of zero gives a count of zero, so every page() call fails until a real size is set.
    // The count is clamped to the 32-bit maximum.
    const std::uint64_t count = size ? source_->size() / size : 0;
    pageCount_ = count > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(count);
    forgetAll();
}

PageRef Pager::page(std::uint32_t number)
{
    if (number >= pageCount_)
        fail("page " + std::to_string(number) + " is out of range (the file has " + std::to_string(pageCount_) +
             " pages)");
    // A cache hit does not move the page in order_, so eviction follows when a page was read, not
    // when it was last used.
    if (auto it = cache_.find(number); it != cache_.end())
        return it->second;

    std::shared_ptr<PageData> data = spareBuffer();
    source_->read(static_cast<std::uint64_t>(number) * pageSize_, *data);
    keep(number, data);
    return data;
}

void Pager::prefetch(std::span<const std::uint32_t> numbers)
{
    if (!source_->readsAheadCheaply())
        return;
    // At most this many pages in one read, and never more than half the cache.
    constexpr std::size_t kMostAtOnce = 32;
    // For example, capacity 10 gives at most 5 pages per read. Capacity 1 gives 0, so no run forms
    // and nothing is prefetched.
    const std::size_t most = std::min(kMostAtOnce, capacity_ / 2);
    std::size_t i = 0;
    while (i < numbers.size()) {
        const std::uint32_t first = numbers[i];
        std::size_t run = 0;
        // A run stops at a gap in the numbers, a page already cached, a number past the end, or
        // the limit. For example, {4,5,6,9} reads 4 to 6 at once and skips 9.
        while (i + run < numbers.size() && run < most && numbers[i + run] == first + run &&
               numbers[i + run] < pageCount_ && !cache_.count(numbers[i + run]))
            ++run;
        if (run < 2) { // nothing to gain: page() reads it when asked
            // The index advances by at least one, so a number that forms no run (run 0) cannot
            // stall the loop.
            i += run ? run : 1;
            continue;
        }
        // One read straight into the run's page buffers.
        runPages_.clear();
        runParts_.clear();
        spareBuffers(run, runPages_);
        for (const auto& data : runPages_)
            runParts_.emplace_back(data->data(), data->size());
        source_->read(static_cast<std::uint64_t>(first) * pageSize_, runParts_);
        for (std::size_t k = 0; k < run; ++k)
            keep(first + std::uint32_t(k), runPages_[k]);
        // Dropping the scratch references leaves the cache as the only holder, so spareBuffers can
        // reuse these buffers later (use_count 1).
        runPages_.clear();
        i += run;
    }
}

std::shared_ptr<PageData> Pager::spareBuffer()
{
    spareBuffers(1, runSpare_);
    std::shared_ptr<PageData> data = std::move(runSpare_.back());
    runSpare_.clear();
    return data;
}

void Pager::spareBuffers(std::size_t count, std::vector<std::shared_ptr<PageData>>& out)
{
    // The oldest pages leave the cache first, until `count` new ones fit;
    // the buffers of those that nobody holds any more take the new pages.
    const std::size_t wanted = out.size() + count;
    while (cache_.size() + count > capacity_ && !order_.empty()) {
        if (auto oldest = cache_.find(order_.front()); oldest != cache_.end()) {
            // A buffer is reused only when the cache alone holds it and it has the current page
            // size. A page still held through a PageRef lives on with its holder.
            if (out.size() < wanted && oldest->second.use_count() == 1 && oldest->second->size() == pageSize_)
                out.push_back(std::move(oldest->second));
            cache_.erase(oldest);
        }
        // A number whose page is no longer cached is simply popped.
        order_.pop_front();
    }
    while (out.size() < wanted)
        out.push_back(std::make_shared<PageData>(pageSize_));
}

void Pager::keep(std::uint32_t number, const std::shared_ptr<PageData>& data)
{
    ++pagesRead_;
    cache_.emplace(number, data);
    order_.push_back(number);
}

void Pager::setCacheCapacity(std::size_t pages)
{
    // The capacity is at least one page. Shrinking it evicts the oldest pages at once.
    capacity_ = std::max<std::size_t>(1, pages);
    while (cache_.size() > capacity_ && !order_.empty()) {
        cache_.erase(order_.front());
        order_.pop_front();
    }
}

void Pager::forget(std::uint32_t number)
{
    // order_ is scanned linearly only when the page was actually cached.
    if (cache_.erase(number))
        order_.erase(std::remove(order_.begin(), order_.end(), number), order_.end());
}

void Pager::forgetAll()
{
    cache_.clear();
    order_.clear();
}

Pager::ReadHold::ReadHold(Pager& pager) : pager_(&pager)
{
    // Only the first of nested holds calls beginRead; the others just count.
    if (pager.holds_++ > 0)
        return;
    try {
        if (pager.source_->beginRead()) {
            // Setting the same size again rereads the file length into pageCount_ and forgets
            // every cached page.
            pager.setPageSize(pager.pageSize_);
            ++pager.generation_;
        }
    } catch (...) {
        // The count is undone so that a failed hold leaves no hold counted and no endRead owed.
        --pager.holds_;
        throw;
    }
}

Pager::ReadHold::~ReadHold()
{
    // A moved-from hold has a null pager_ and does nothing. The last hold to end releases the
    // source's lock.
    if (pager_ && --pager_->holds_ == 0)
        pager_->source_->endRead();
}

void Pager::fail(const std::string& reason) const
{
    throw Error(source_->name(), reason);
}

} // namespace jet
