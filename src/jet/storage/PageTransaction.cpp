/*
 * Keeps a write transaction's pages in a map keyed by page number. Each page is loaded from the
 * file on first use, and every change stays in memory until commit. read and modify go through
 * met, which runs the page check once per page. modify copies the bytes of a page that existed
 * before the transaction the first time it dirties it, and append adds zeroed pages past the end.
 * commit journals the old and new bytes, writes and syncs the dirty pages, removes the journal,
 * then makes the committed state the new baseline.
 */
#include "jet/storage/PageTransaction.h"

#include "jet/storage/Journal.h"
#include "jet/os/OsFile.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace jet::writer {

PageTransaction::PageTransaction(os::File& file, std::uint32_t pageSize)
    : file_(file), path_(file.path()), pageSize_(pageSize)
{
    if (int e = file_.size(originalSize_))
        throw Error::forUser("cannot read the size of " + path_ + ": " + std::strerror(e), ErrorKind::InputOutput);
    // A trailing partial page is not counted. For example, 10000 bytes at 4096 per page gives 2
    // pages.
    originalPages_ = std::uint32_t(originalSize_ / pageSize_);
    pageCount_ = originalPages_;
}

PageTransaction::Page& PageTransaction::load(std::uint32_t number)
{
    auto it = pages_.find(number);
    if (it != pages_.end())
        return it->second;
    // Appended pages are already in the map, so only numbers never loaded reach this bound check.
    if (number >= pageCount_)
        throw Error::forUser(path_ + ": page " + std::to_string(number) + " lies beyond the end of the file", ErrorKind::Damaged);
    Page page;
    page.bytes.resize(pageSize_);
    if (file_.read(std::uint64_t(number) * pageSize_, page.bytes) != 0)
        throw Error::forUser("cannot read page " + std::to_string(number) + " of " + path_);
    return pages_.emplace(number, std::move(page)).first->second;
}

PageTransaction::Page& PageTransaction::met(std::uint32_t number)
{
    Page& page = load(number);
    // checked is set only after check_ returns. A refused page is therefore checked again next
    // time, and a page met while no check was set is still checked once a check is installed.
    if (!page.checked && check_) {
        check_(number);
        page.checked = true;
    }
    return page;
}

const std::uint8_t* PageTransaction::read(std::uint32_t number) { return met(number).bytes.data(); }

std::uint8_t* PageTransaction::modify(std::uint32_t number)
{
    Page& page = met(number);
    if (!page.dirty) {
        page.dirty = true;
        // Appended pages have no original; the journal gets an empty span for them.
        if (number < originalPages_)
            page.original = page.bytes;
    }
    return page.bytes.data();
}

std::uint32_t PageTransaction::append()
{
    if (pageCount_ >= 0x00FFFFFF)
        throw Error::forUser(path_ + ": the database has reached the largest size the format allows");
    std::uint32_t number = pageCount_++;
    Page page;
    page.bytes.assign(pageSize_, 0);
    page.dirty = true;
    page.checked = true;
    pages_.emplace(number, std::move(page));
    return number;
}

bool PageTransaction::changed() const
{
    return std::any_of(pages_.begin(), pages_.end(), [](const auto& p) { return p.second.dirty; });
}

void PageTransaction::commit()
{
    std::vector<std::uint32_t> dirty;
    for (auto& [number, page] : pages_)
        if (page.dirty)
            dirty.push_back(number);
    if (dirty.empty())
        return;
    // Map iteration has no order, so the numbers are sorted to journal and write the pages in
    // ascending order.
    std::sort(dirty.begin(), dirty.end());

    // The journal binds itself to this change: what each page held and will hold.
    std::vector<journal::PageChange> changes;
    changes.reserve(dirty.size());
    for (std::uint32_t number : dirty) {
        const Page& page = pages_[number];
        changes.push_back({number, number < originalPages_ ? std::span<const std::uint8_t>(page.original)
                                                           : std::span<const std::uint8_t>(),
                           page.bytes});
    }
    // The journal is written before any page of the file is touched. It gets both the size at the
    // start of the transaction and the new size.
    journal::write(file_, pageSize_, originalSize_, std::uint64_t(pageCount_) * pageSize_, changes);
    try {
        for (std::uint32_t number : dirty)
            if (int e = file_.write(std::uint64_t(number) * pageSize_, pages_[number].bytes))
                throw Error::forUser("cannot write " + path_ + ": " + std::strerror(e), ErrorKind::InputOutput);
        if (int e = file_.sync())
            throw Error::forUser("cannot flush " + path_ + ": " + std::strerror(e), ErrorKind::InputOutput);
    } catch (...) {
        // Put the file back as it was; if even that fails the journal stays
        // and the next reader or writer to take the lock rolls it back.
        try {
            // A recovery error is swallowed so that the write or flush error is the one that
            // reaches the caller.
            journal::recover(file_);
        } catch (...) {
        }
        throw;
    }
    try {
        journal::remove(file_);
    } catch (const Error& e) {
        // A journal still there is rolled back by the next lock: the change
        // is not made. Once it is gone the change stands, whatever failed after.
        if (os::exists(journal::pathFor(file_)))
            throw;
        throw Error::committedButUnflushed("the change to " + path_ + " is made, but " + e.what() +
                                           "; it may not survive a power cut");
    }
    // Cached bytes are kept, but dirty flags and originals are cleared and the sizes move on. The
    // next commit then journals against this committed state.
    for (auto& [number, page] : pages_) {
        page.dirty = false;
        page.original.clear();
    }
    originalSize_ = std::uint64_t(pageCount_) * pageSize_;
    originalPages_ = pageCount_;
}

} // namespace jet::writer
