#pragma once
// The pages one write transaction reads and changes. Every page is read
// fresh from the file the first time the transaction asks for it (the caller
// holds the exclusive lock, so nothing it reads is stale), changes stay in
// memory, and commit() journals the originals, writes, flushes and removes
// the journal. A transaction dropped without commit() leaves the file as it was.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace jet::os {
class File;
}

namespace jet::writer {

class PageTransaction {
public:
    PageTransaction(os::File& file, std::uint32_t pageSize);

    std::uint32_t pageSize() const { return pageSize_; }
    std::uint32_t pageCount() const { return pageCount_; }

    const std::uint8_t* read(std::uint32_t number);
    std::uint8_t* modify(std::uint32_t number);
    // A new zeroed page at the end of the file; returns its number.
    std::uint32_t append();

    bool changed() const;
    void commit();

private:
    struct Page {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> original; // kept once the page is modified
        bool dirty = false;
    };
    Page& load(std::uint32_t number);

    os::File& file_;
    std::string path_;
    std::uint32_t pageSize_;
    std::uint64_t originalSize_ = 0;
    std::uint32_t originalPages_ = 0;
    std::uint32_t pageCount_ = 0;
    std::unordered_map<std::uint32_t, Page> pages_;
};

} // namespace jet::writer
