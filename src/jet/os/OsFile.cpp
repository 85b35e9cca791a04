/*
 * Wraps POSIX descriptors for the engine: opening in several modes, vectored reads, complete
 * writes, resizes, fsyncs, one-byte open-file-description locks, and helpers for names. Each
 * write, resize, sync, remove and folder sync first asks injectedError whether the fault plan
 * fails it, then calls counted afterwards, which may end the process. Before a change not yet on
 * disk, beforeChange snapshots the whole file once per path; a file or folder sync forgets
 * snapshots, and a stop with dropUnflushed writes them back (or unlinks files that did not exist)
 * before _exit. All fault state is one function-local static shared by every call.
 */
#include "jet/os/OsFile.h"

#include "jet/os/FaultInjection.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace jet::os {
namespace {

// ---- The fault seam ---------------------------------------------------------

struct FaultState {
    bool armed = false;
    fault::Plan plan;
    std::uint64_t count = 0;
    // Per path, the content it had before its first write not yet flushed
    // (nullopt: the file did not exist).
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> unflushed;
};

FaultState& faults()
{
    static FaultState state;
    return state;
}

std::optional<std::vector<std::uint8_t>> wholeFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // A read error ends the loop just as end of file does, leaving the bytes read so far.
    std::uint8_t buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    ::close(fd);
    return bytes;
}

// Called before a change to path that is not yet on disk.
void beforeChange(const std::string& path)
{
    FaultState& f = faults();
    // Only the first change since the last flush is recorded, so the snapshot holds the content as
    // last flushed, not as changed by earlier unflushed writes.
    if (f.armed && f.plan.dropUnflushed && !f.unflushed.count(path))
        f.unflushed.emplace(path, wholeFile(path));
}

void flushed(const std::string& path)
{
    faults().unflushed.erase(path);
}

void flushedFolderOf(const std::string& path)
{
    // A removed name is gone for good once its folder is flushed.
    const auto slash = path.find_last_of('/');
    // For "db/a.mdb" the folder is "db/" with its slash, so only names directly in that folder
    // match; a bare name gives "", which matches only names with no slash.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    auto& pending = faults().unflushed;
    for (auto it = pending.begin(); it != pending.end();) {
        const bool here = it->first.compare(0, folder.size(), folder) == 0 &&
                          it->first.find('/', folder.size()) == std::string::npos;
        // Only names that no longer exist are dropped, since a flushed folder makes their removal
        // lasting; a file still present may still need its unflushed writes undone.
        it = here && !exists(it->first) ? pending.erase(it) : std::next(it);
    }
}

// Counts one write or flush; stops the process when the plan says so.
void counted()
{
    FaultState& f = faults();
    if (!f.armed)
        return;
    ++f.count;
    // With stopAfter 7, the first six operations return and the seventh stops the process after
    // that operation has been made.
    if (f.plan.stopAfter == 0 || f.count < f.plan.stopAfter)
        return;
    if (f.plan.dropUnflushed) {
        for (const auto& [path, before] : f.unflushed) {
            // The file did not exist before its first unflushed change, so a power cut loses it
            // entirely.
            if (!before) {
                ::unlink(path.c_str());
                continue;
            }
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                if (!before->empty() && ::write(fd, before->data(), before->size()) < 0) {
                }
                ::close(fd);
            }
        }
    }
    ::_exit(f.plan.exitCode);
}

// The error the plan gives the operation about to be made, or 0 to make it.
int injectedError()
{
    FaultState& f = faults();
    // The failed operation counts too: after three counted operations with failAt 4, count becomes
    // 4 and the caller returns failError without acting, so later operations count on from 5.
    if (!f.armed || f.plan.failAt == 0 || f.count + 1 != f.plan.failAt)
        return 0;
    ++f.count;
    return f.plan.failError;
}

// ---- Helpers ----------------------------------------------------------------

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // "/x" gives "/", "a/b" gives "a", and "x" gives ".".
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

int setLock(int fd, short type, bool wait)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x7FFFFFF0; // beyond any page an Access file can have (2 GB)
    fl.l_len = 1;
    fl.l_pid = 0; // required by open-file-description locks
    for (;;) {
        // Open-file-description locks conflict even between two descriptors in the same process,
        // unlike classic process-owned fcntl locks.
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
            return 0;
        if (errno != EINTR)
            return errno == EACCES ? EAGAIN : errno;
    }
}

std::int64_t ns(const struct timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

} // namespace

namespace fault {

void arm(const Plan& plan)
{
    FaultState& f = faults();
    f.armed = true;
    f.plan = plan;
    f.count = 0;
    f.unflushed.clear();
}

void disarm()
{
    faults().armed = false;
    faults().unflushed.clear();
}

std::uint64_t operations() { return faults().count; }

} // namespace fault

// ---- File -------------------------------------------------------------------

std::unique_ptr<File> File::open(const std::string& path, Mode mode, int& error)
{
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    // O_EXCL fails with EEXIST when anything is at the name, a symbolic link included.
    case Mode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    // O_NONBLOCK keeps opening a FIFO from blocking until a writer appears; the fstat below then
    // refuses it.
    case Mode::ReadRegular: flags |= O_RDONLY | O_NOFOLLOW | O_NONBLOCK; break;
    }
    // Only the modes that can create or truncate snapshot the file, and they must do so before the
    // open changes it.
    if (mode == Mode::CreateTruncate || mode == Mode::CreateNew)
        beforeChange(path);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        error = errno;
        // A symbolic link (O_NOFOLLOW) or a socket at the name.
        if (mode == Mode::ReadRegular && (error == ELOOP || error == ENXIO))
            error = kNotARegularFile;
        return nullptr;
    }
    struct stat st {};
    if (mode == Mode::ReadRegular && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        error = kNotARegularFile;
        return nullptr;
    }
    // A read-only open of a folder succeeds, so a folder is refused here whatever the mode.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return nullptr;
    }
    error = 0;
    return std::unique_ptr<File>(new File(path, fd, mode != Mode::Read));
}

// The resolved path is taken once, when the file is opened.
File::File(std::string path, int fd, bool writable)
    : path_(std::move(path)), resolved_(resolveLink(path_)), fd_(fd), writable_(writable)
{
}

File::~File() { ::close(fd_); }

int File::read(std::uint64_t offset, std::span<std::uint8_t> out)
{
    return read(offset, std::span<const std::span<std::uint8_t>>(&out, 1));
}

int File::read(std::uint64_t offset, std::span<const std::span<std::uint8_t>> parts)
{
    // Parts past the 64th are read in later rounds of the loop.
    constexpr std::size_t kMostParts = 64; // well below any system's IOV_MAX
    iovec vec[kMostParts];
    std::size_t first = 0; // the first part not yet filled
    std::size_t done = 0;  // of which this many bytes are
    for (;;) {
        // Parts already full, empty parts included, are skipped, so each round starts at the first
        // part that still has room.
        while (first < parts.size() && done == parts[first].size()) {
            ++first;
            done = 0;
        }
        if (first == parts.size())
            return 0;
        std::size_t count = 0;
        for (std::size_t k = first; k < parts.size() && count < kMostParts; ++k, ++count) {
            const std::size_t skip = k == first ? done : 0;
            vec[count].iov_base = parts[k].data() + skip;
            vec[count].iov_len = parts[k].size() - skip;
        }
        const ssize_t r = ::preadv(fd_, vec, int(count), off_t(offset));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return errno;
        // -1 marks end of file before every part is full, which no errno value can be.
        if (r == 0)
            return -1;
        offset += std::uint64_t(r);
        // Spreads the bytes read over the parts: 10 bytes into parts of 4 and 8 fill the first and
        // leave done at 6 in the second, where the next round resumes.
        for (std::size_t got = std::size_t(r); got > 0;) {
            const std::size_t step = std::min(got, parts[first].size() - done);
            got -= step;
            done += step;
            if (done == parts[first].size()) {
                ++first;
                done = 0;
            }
        }
    }
}

int File::write(std::uint64_t offset, std::span<const std::uint8_t> data)
{
    if (int e = injectedError())
        return e;
    // The snapshot comes after the injected-failure check and before any byte is written, so a
    // write that is made to fail leaves no snapshot.
    beforeChange(path_);
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::pwrite(fd_, data.data() + done, data.size() - done, off_t(offset + done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return errno;
        // A write of zero bytes would loop forever, so it is reported as a full disk.
        if (w == 0)
            return ENOSPC;
        done += std::size_t(w);
    }
    // Counted only after every byte is written, so a stop here comes after the data reached the
    // file.
    counted();
    return 0;
}

int File::resize(std::uint64_t size)
{
    if (int e = injectedError())
        return e;
    beforeChange(path_);
    if (::ftruncate(fd_, off_t(size)) != 0)
        return errno;
    counted();
    return 0;
}

int File::sync()
{
    if (int e = injectedError())
        return e;
    if (::fsync(fd_) != 0)
        return errno;
    // Once fsync succeeds the snapshot is dropped, because the content now survives a simulated
    // power cut.
    flushed(path_);
    counted();
    return 0;
}

int File::size(std::uint64_t& out) const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return errno;
    out = std::uint64_t(st.st_size);
    return 0;
}

int File::stamp(Stamp& out) const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return errno;
    // Device and inode identify the file itself, whichever name leads to it; both times are in
    // nanoseconds.
    out.identity = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    out.size = std::uint64_t(st.st_size);
    out.modifiedNs = ns(st.st_mtim);
    out.changedNs = ns(st.st_ctim);
    return 0;
}

int File::links(std::uint64_t& out) const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return errno;
    out = std::uint64_t(st.st_nlink);
    return 0;
}

int File::lock(LockKind kind, bool wait) { return setLock(fd_, kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK, wait); }

int File::unlock() { return setLock(fd_, F_UNLCK, false); }

// ---- Names ------------------------------------------------------------------

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string resolveLink(const std::string& path)
{
    struct stat st {};
    // Only a name that is itself a symbolic link is resolved; links in the folders above, and a
    // link realpath cannot follow, leave the path as given.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* full = ::realpath(path.c_str(), nullptr);
    if (!full)
        return path;
    std::string out(full);
    std::free(full);
    return out;
}

int remove(const std::string& path)
{
    if (int e = injectedError())
        return e;
    beforeChange(path);
    if (::unlink(path.c_str()) != 0)
        return errno == ENOENT ? 0 : errno;
    counted();
    return 0;
}

std::string whatIsAt(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISLNK(st.st_mode)) {
        // A link's st_size is the length of its target, and 255 is used when the system reports 0;
        // readlink writes no terminating null, so exactly n bytes are taken.
        std::vector<char> target(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
        return n < 0 ? "a symbolic link" : "a symbolic link to " + std::string(target.data(), std::size_t(n));
    }
    if (S_ISFIFO(st.st_mode))
        return "a named pipe (FIFO)";
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "a device";
    return "not a regular file";
}

int moveAside(const std::string& path, const std::string& suffix, std::string& movedTo)
{
    // Tries PATH plus suffix, then adds "-2" up to "-999": with ".bak", a.mdb goes to a.mdb.bak,
    // or to a.mdb.bak-2 when that name exists.
    for (int n = 1; n < 1000; ++n) {
        const std::string to = path + suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            movedTo = to;
            return 0;
        }
        int e = errno;
        if (e == EINVAL || e == ENOSYS) {
            // A file system without the no-replace rename: a second name, then the first removed.
            if (::link(path.c_str(), to.c_str()) == 0) {
                if (::unlink(path.c_str()) != 0) {
                    e = errno;
                    ::unlink(to.c_str());
                    return e;
                }
                movedTo = to;
                return 0;
            }
            e = errno;
        }
        if (e != EEXIST)
            return e;
    }
    return EEXIST;
}

int syncFolderOf(const std::string& path)
{
    if (int e = injectedError())
        return e;
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int rc = ::fsync(fd);
    int saved = errno;
    ::close(fd);
    // EINVAL and EROFS mean the folder cannot be fsynced, as on some file systems or a read-only
    // mount, so they count as flushed.
    if (rc != 0 && saved != EINVAL && saved != EROFS)
        return saved;
    flushedFolderOf(path);
    counted();
    return 0;
}

// access checks with the real user and group IDs, not the effective ones.
bool folderWritable(const std::string& path) { return ::access(folderOf(path).c_str(), W_OK) == 0; }

std::int64_t nowNs()
{
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    // Wall-clock time, which can jump when the system clock is set.
    return ns(t);
}

} // namespace jet::os
