#pragma once
// The engine's only contact with the operating system for database and
// journal files: open, read, write, flush, resize, identity and the lock
// that orders readers and writers. This is the Linux (POSIX) version; another
// system gets its own OsFile.cpp behind the same declarations.
//
// Calls report failure by returning the system's error number (0 on
// success), so that each caller words the message its own way.
//
// The lock is an open-file-description lock (F_OFD_SETLKW) on one byte far
// beyond the data: it belongs to the open file, not to the process, so two
// handles in one process exclude each other too, and closing another
// descriptor of the same file never drops it. Writers hold it exclusively for
// one transaction; readers hold it shared while they read.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace jet::os {

enum class LockKind { Shared, Exclusive };

// The error File::open gives in Mode::ReadRegular when something other than
// a regular file is at the name.
constexpr int kNotARegularFile = -2;

// What identifies one file on one device, whatever its name.
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Identity&) const = default;
};

// What changes whenever a file's content changes (length, times, the file itself).
struct Stamp {
    Identity identity;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const Stamp&) const = default;
};

class File {
public:
    enum class Mode {
        Read,           // an existing file, read only
        ReadWrite,      // an existing file
        CreateTruncate, // made or emptied, read and write
        CreateNew,      // made; fails with EEXIST when the name is taken by
                        // anything (a symbolic link is never followed)
        ReadRegular,    // an existing regular file, read only: a symbolic
                        // link, a named pipe, a device or a folder at the
                        // name is never followed or waited on, but refused
                        // with kNotARegularFile
    };
    // Returns null and sets error (the system's error number, or
    // kNotARegularFile) when the system refuses.
    static std::unique_ptr<File> open(const std::string& path, Mode mode, int& error);
    ~File(); // closing drops the lock
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const std::string& path() const { return path_; }
    // The name of the file itself: path with a symbolic link at its name
    // followed (resolveLink). Its journal lives beside this name, so that
    // every name that reaches the file finds the same journal.
    const std::string& resolvedPath() const { return resolved_; }
    bool writable() const { return writable_; }

    // Reads exactly out.size() bytes; EIO-like failure (-1 stands for "past the end").
    int read(std::uint64_t offset, std::span<std::uint8_t> out);
    // The same for bytes that follow each other in the file but go to
    // several buffers, in one system call where it can.
    int read(std::uint64_t offset, std::span<const std::span<std::uint8_t>> parts);
    int write(std::uint64_t offset, std::span<const std::uint8_t> data);
    int resize(std::uint64_t size);
    int sync();
    int size(std::uint64_t& out) const;
    int stamp(Stamp& out) const;
    // How many names (hard links) the file has.
    int links(std::uint64_t& out) const;

    // wait=false returns EAGAIN at once when another holder is in the way.
    int lock(LockKind kind, bool wait = true);
    int unlock();

private:
    File(std::string path, int fd, bool writable);
    std::string path_;
    std::string resolved_;
    int fd_;
    bool writable_;
};

// Releases the lock held on a file when it goes out of scope.
class Unlocker {
public:
    explicit Unlocker(File& file) : file_(&file) {}
    ~Unlocker()
    {
        if (file_)
            file_->unlock();
    }
    Unlocker(const Unlocker&) = delete;
    Unlocker& operator=(const Unlocker&) = delete;

private:
    File* file_;
};

bool exists(const std::string& path);
// path itself when its last name is not a symbolic link; otherwise the full
// path of the file the link (or chain of links) leads to. A link that leads
// nowhere is given back as it is.
std::string resolveLink(const std::string& path);
// Removes a file; 0 also when there was none.
int remove(const std::string& path);
// What is at path when it is not a regular file ("a symbolic link to X", "a
// named pipe (FIFO)", "a folder", ...), judged without following a link;
// empty for a regular file or nothing.
std::string whatIsAt(const std::string& path);
// Moves whatever is at path (never followed) to the first free name of
// path + suffix, path + suffix + "-2", "-3"...; sets movedTo. Never replaces
// anything. Returns 0 or the system's error number.
int moveAside(const std::string& path, const std::string& suffix, std::string& movedTo);
// Flushes the folder that holds path, so that a made, renamed or removed name
// is on disk. File systems that cannot flush a folder count as success.
int syncFolderOf(const std::string& path);
// Whether the folder that holds path can take new files (a journal).
bool folderWritable(const std::string& path);
// The wall clock in nanoseconds, on the same scale as Stamp's times.
std::int64_t nowNs();

} // namespace jet::os
