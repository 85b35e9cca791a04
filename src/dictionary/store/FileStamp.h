#pragma once
// What tells, without reading a file, whether it has changed since it was
// read: its identity, size and change times. A file changed twice within
// the time stamp's resolution can keep its stamp, so a stamp taken shortly
// after the file's last change is "racy": then only a comparison of the
// contents can tell (the same rule git uses for its index).

#include <cstdint>
#include <optional>
#include <string>

namespace dictionary {

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool racy = false; // taken less than kRacyWindowNs after the last change

    bool sameFile(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs &&
               changedNs == o.changedNs;
    }

    // Two seconds: the coarsest time stamps in use (FAT) and far beyond the
    // few milliseconds of local Linux file systems.
    static constexpr std::int64_t kRacyWindowNs = 2'000'000'000;

    // The stamp of an ordinary file as it is now; nullopt when it is not there.
    static std::optional<FileStamp> of(const std::string& path);
};

// A 64-bit hash of the whole file's contents; nullopt when it cannot be read.
std::optional<std::uint64_t> contentHash(const std::string& path);

} // namespace dictionary
