#pragma once
// The pages one write transaction reads and changes. Every page is read
// fresh from the file the first time the transaction asks for it (the caller
// holds the exclusive lock, so nothing it reads is stale), changes stay in
// memory, and commit() journals the originals, writes, flushes and removes
// the journal. A transaction dropped without commit() leaves the file as it was.

#include <cstdint>
#include <functional>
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
    // The page as it stands in this transaction, without the check below
    // (for the reader's code that does the checking).
    const std::uint8_t* peek(std::uint32_t number) { return load(number).bytes.data(); }
    // Called with a page's number the first time read() or modify() meets
    // it, before the caller sees its bytes; it throws to refuse the page.
    // Pages this transaction appends are not checked.
    void setPageCheck(std::function<void(std::uint32_t)> check) { check_ = std::move(check); }
    // A new zeroed page at the end of the file; returns its number.
    std::uint32_t append();

    bool changed() const;
    void commit();

private:
    struct Page {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> original; // kept once the page is modified
        bool dirty = false;
        bool checked = false;
    };
    Page& load(std::uint32_t number);
    Page& met(std::uint32_t number);

    os::File& file_;
    std::string path_;
    std::uint32_t pageSize_;
    std::uint64_t originalSize_ = 0;
    std::uint32_t originalPages_ = 0;
    std::uint32_t pageCount_ = 0;
    std::unordered_map<std::uint32_t, Page> pages_;
    std::function<void(std::uint32_t)> check_;
};

} // namespace jet::writer
