#include "jet/PageTransaction.h"

#include "jet/Journal.h"
#include "jet/WriteError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace jet::writer {

PageTransaction::PageTransaction(int fd, std::string databasePath, std::uint32_t pageSize)
    : fd_(fd), path_(std::move(databasePath)), pageSize_(pageSize)
{
    struct stat st {};
    if (fstat(fd_, &st) != 0)
        throw WriteError("cannot read the size of " + path_ + ": " + std::strerror(errno), ErrorKind::InputOutput);
    originalSize_ = std::uint64_t(st.st_size);
    originalPages_ = std::uint32_t(originalSize_ / pageSize_);
    pageCount_ = originalPages_;
}

PageTransaction::Page& PageTransaction::load(std::uint32_t number)
{
    auto it = pages_.find(number);
    if (it != pages_.end())
        return it->second;
    if (number >= pageCount_)
        throw WriteError(path_ + ": page " + std::to_string(number) + " lies beyond the end of the file", ErrorKind::Damaged);
    Page page;
    page.bytes.resize(pageSize_);
    std::size_t got = 0;
    while (got < pageSize_) {
        ssize_t r = pread(fd_, page.bytes.data() + got, pageSize_ - got, off_t(number) * pageSize_ + off_t(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            throw WriteError("cannot read page " + std::to_string(number) + " of " + path_);
        got += std::size_t(r);
    }
    return pages_.emplace(number, std::move(page)).first->second;
}

const std::uint8_t* PageTransaction::read(std::uint32_t number) { return load(number).bytes.data(); }

std::uint8_t* PageTransaction::modify(std::uint32_t number)
{
    Page& page = load(number);
    if (!page.dirty) {
        page.dirty = true;
        if (number < originalPages_)
            page.original = page.bytes;
    }
    return page.bytes.data();
}

std::uint32_t PageTransaction::append()
{
    if (pageCount_ >= 0x00FFFFFF)
        throw WriteError(path_ + ": the database has reached the largest size the format allows");
    std::uint32_t number = pageCount_++;
    Page page;
    page.bytes.assign(pageSize_, 0);
    page.dirty = true;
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
    std::vector<journal::SavedPage> saved;
    for (auto& [number, page] : pages_) {
        if (!page.dirty)
            continue;
        dirty.push_back(number);
        if (number < originalPages_)
            saved.push_back({number, page.original});
    }
    if (dirty.empty())
        return;
    std::sort(dirty.begin(), dirty.end());
    std::sort(saved.begin(), saved.end(), [](const auto& a, const auto& b) { return a.number < b.number; });

    journal::write(path_, pageSize_, originalSize_, saved);
    try {
        for (std::uint32_t number : dirty) {
            const std::uint8_t* p = pages_[number].bytes.data();
            std::size_t done = 0;
            while (done < pageSize_) {
                ssize_t w = pwrite(fd_, p + done, pageSize_ - done, off_t(number) * pageSize_ + off_t(done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    throw WriteError("cannot write " + path_ + ": " + std::strerror(errno), ErrorKind::InputOutput);
                done += std::size_t(w);
            }
        }
        if (fsync(fd_) != 0)
            throw WriteError("cannot flush " + path_ + ": " + std::strerror(errno), ErrorKind::InputOutput);
    } catch (...) {
        // Put the file back as it was; if even that fails the journal stays
        // and the next open rolls it back.
        try {
            journal::recover(path_, fd_);
        } catch (...) {
        }
        throw;
    }
    journal::remove(path_);
    for (auto& [number, page] : pages_) {
        page.dirty = false;
        page.original.clear();
    }
    originalSize_ = std::uint64_t(pageCount_) * pageSize_;
    originalPages_ = pageCount_;
}

} // namespace jet::writer
