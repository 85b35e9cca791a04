/*
 * Provides two page sources. MemorySource serves reads from a byte vector it owns, and FileSource
 * reads from a file opened read-only. Both check every read against the known size before touching
 * the data. FileSource refreshes its size only in beginRead, which takes the shared lock through
 * lockAndRecover and compares the file's stamp with the last one to tell whether cached pages may
 * be stale. endRead drops the lock.
 */
#include "jet/storage/PageSource.h"

#include <cerrno>
#include <cstring>
#include <algorithm>

#include "jet/base/Error.h"
#include "jet/storage/LockAndRecover.h"
#include "jet/os/OsFile.h"

namespace jet {

MemorySource::MemorySource(std::string name, std::vector<std::uint8_t> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes))
{
}

void MemorySource::read(std::uint64_t offset, std::span<std::uint8_t> out)
{
    // The check is written as a subtraction so that offset plus size cannot overflow. For example,
    // offset 10 in 16 bytes allows at most 6.
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
        throw Error(name_, "read past the end of the data at offset " + std::to_string(offset));
    std::memcpy(out.data(), bytes_.data() + offset, out.size());
}

FileSource::FileSource(std::string path) : path_(std::move(path))
{
    int error = 0;
    file_ = os::File::open(path_, os::File::Mode::Read, error);
    if (!file_) {
        // EISDIR gets its own message; any other errno is reported through strerror.
        if (error == EISDIR)
            throw Error(path_, "is a folder, not a database file");
        throw Error(path_, std::string("cannot open the file: ") + std::strerror(error));
    }
    // A nonzero return is an errno value.
    if (int e = file_->size(size_))
        throw Error(path_, std::string("cannot read the file size: ") + std::strerror(e));
}

FileSource::~FileSource() = default;

void FileSource::read(std::uint64_t offset, std::span<std::uint8_t> out)
{
    if (offset > size_ || out.size() > size_ - offset)
        throw Error(path_, "read past the end of the file at offset " + std::to_string(offset));
    if (file_->read(offset, out) != 0)
        throw Error(path_, "cannot read " + std::to_string(out.size()) + " bytes at offset " +
                               std::to_string(offset));
}

void FileSource::read(std::uint64_t offset, std::span<const std::span<std::uint8_t>> parts)
{
    std::uint64_t total = 0;
    for (const auto& part : parts)
        total += part.size();
    // The lengths of all parts are summed and checked the same way as a single read, so one bad
    // part refuses the whole read.
    if (offset > size_ || total > size_ - offset)
        throw Error(path_, "read past the end of the file at offset " + std::to_string(offset));
    if (file_->read(offset, parts) != 0)
        throw Error(path_, "cannot read " + std::to_string(total) + " bytes at offset " + std::to_string(offset));
}

bool FileSource::beginRead()
{
    try {
        note_ = lockAndRecover(*file_, os::LockKind::Shared).note;
    } catch (const Error& e) {
        // Only errors meant for the user are rewrapped with the path; any other error passes
        // through unchanged.
        if (!e.isForUser())
            throw;
        throw Error(path_, e.what());
    }
    os::Stamp now;
    if (int e = file_->stamp(now)) {
        // The lock is already held at this point, so it is released here rather than leaving an
        // endRead owed for a beginRead that threw.
        file_->unlock();
        throw Error(path_, std::string("cannot read the file size: ") + std::strerror(e));
    }
    const std::int64_t seen[4] = {std::int64_t(now.identity.inode), std::int64_t(now.size), now.modifiedNs,
                                  now.changedNs};
    // A change is reported when the last look was untrusted or when any of inode, size,
    // modification time or change time differs. On the first call trusted_ is false, so it always
    // reports a change.
    const bool changed = !trusted_ || !std::equal(seen, seen + 4, lastSeen_);
    std::copy(seen, seen + 4, lastSeen_);
    constexpr std::int64_t kClockSlack = 2'000'000'000; // ns
    const std::int64_t limit = os::nowNs() - kClockSlack;
    // Example: a file modified one second ago fails the two-second slack, so the next beginRead
    // reports a change even if the stamp matches.
    trusted_ = now.modifiedNs < limit && now.changedNs < limit;
    size_ = now.size;
    return changed;
}

void FileSource::endRead() { file_->unlock(); }

} // namespace jet
