#pragma once
// Where the pages of a database come from: a file on disk (through the
// operating-system layer, OsFile.h, under the file's shared lock while a read
// lasts) or a buffer in memory. The pager is the only user.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace jet {

class PageSource {
public:
    virtual ~PageSource() = default;
    // The name used in error messages: the file path, or a label for a buffer.
    virtual const std::string& name() const = 0;
    virtual std::uint64_t size() const = 0;
    // Fills out from offset; throws jet::Error when the bytes are not there.
    virtual void read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    // Fills the parts, one after another, with the bytes from offset on.
    virtual void read(std::uint64_t offset, std::span<const std::span<std::uint8_t>> parts)
    {
        for (std::span<std::uint8_t> part : parts) {
            read(offset, part);
            offset += part.size();
        }
    }

    // Takes the shared lock for a read (after a change a writer that died left
    // has been rolled back) and says whether the content may have changed
    // since the last read; endRead() lets the lock go. A buffer has no lock.
    virtual bool beginRead() { return false; }
    virtual void endRead() {}
    // Why a journal beside the file was left alone, or "".
    virtual std::string journalNote() const { return {}; }
    // Whether reading several pages at once saves work (one system call for
    // a file) and reading a page early has no effect of its own.
    virtual bool readsAheadCheaply() const { return false; }
};

class MemorySource final : public PageSource {
public:
    MemorySource(std::string name, std::vector<std::uint8_t> bytes);
    const std::string& name() const override { return name_; }
    std::uint64_t size() const override { return bytes_.size(); }
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override;
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::string name_;
    std::vector<std::uint8_t> bytes_;
};

namespace os {
class File;
}

class FileSource final : public PageSource {
public:
    // Opens the file for reading; throws jet::Error naming the path when it cannot.
    explicit FileSource(std::string path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    const std::string& name() const override { return path_; }
    std::uint64_t size() const override { return size_; }
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override;
    void read(std::uint64_t offset, std::span<const std::span<std::uint8_t>> parts) override;
    bool beginRead() override;
    void endRead() override;
    std::string journalNote() const override { return note_; }
    bool readsAheadCheaply() const override { return true; }

private:
    std::string path_;
    std::unique_ptr<os::File> file_;
    std::uint64_t size_ = 0;
    std::string note_;
    // What the file looked like at the last read, and whether that look can
    // be trusted: a change within the clock's resolution of the last one may
    // leave the times as they were, so a file changed lately is read afresh.
    std::int64_t lastSeen_[4] = {};
    bool trusted_ = false;
};

} // namespace jet
