// Random access to the data file of a dictd or StarDict dictionary: a plain
// .dict, a dictzip-compressed .dict.dz (read chunk by chunk through the
// random-access table in the gzip header), or a plain gzip file (inflated as
// a stream, keeping only the bytes from the last range asked for on: read it
// in ascending order of offsets, since a range before that starts the
// stream again). Memory stays bounded by the ranges asked for, whatever the
// data inflates to.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lexara::import {

// The longest text an index may give one entry: longer ones are left out
// (and noted), so that a crafted index cannot make one entry take all memory.
inline constexpr std::uint32_t kMaxEntryBytes = 1u << 20;

// Entries of an index, read from the data in ascending order of offsets.
struct DataRange {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};
// The order in which to read the ranges: by offset, so that a streamed file
// is read once from front to back and dictzip chunks are met in turn.
std::vector<std::size_t> readingOrder(const std::vector<DataRange>& ranges);

class DictData {
public:
    // Opens the file; throws ImportError when it is missing or its header is
    // damaged.
    explicit DictData(const std::string& path);
    ~DictData();
    DictData(const DictData&) = delete;
    DictData& operator=(const DictData&) = delete;

    // The bytes [offset, offset + length) of the uncompressed text. Throws
    // ImportError when the range lies outside the data or a chunk is damaged.
    std::string read(std::uint64_t offset, std::uint32_t length);

    bool isDictzip() const { return !chunkSizes_.empty(); }
    // Whether the file is read as a stream (a gzip file without the dictzip
    // table): ranges are then best asked for in readingOrder().
    bool streamed() const { return kind_ == Kind::Gzip; }

private:
    enum class Kind { Plain, Dictzip, Gzip };

    void openCompressed();
    const std::string& chunk(std::size_t index);
    std::string readStreamed(std::uint64_t offset, std::uint32_t length);

    std::string path_;
    std::ifstream file_;
    Kind kind_ = Kind::Plain;
    std::uint64_t size_ = 0;
    // dictzip
    std::uint32_t chunkLength_ = 0;
    std::vector<std::uint32_t> chunkSizes_;
    std::vector<std::uint64_t> chunkOffsets_;
    // Inflated chunks, kept because an index in alphabetical order visits
    // the data in no order at all; dropped together past kCacheLimit bytes.
    static constexpr std::size_t kCacheLimit = 64u << 20;
    std::vector<std::string> cache_;
    std::vector<bool> cached_;
    std::size_t cachedBytes_ = 0;
    // plain gzip: the stream and the bytes from windowStart_ on
    std::unique_ptr<class GzipStream> stream_;
    std::string window_;
    std::uint64_t windowStart_ = 0;
};

// The inflated text of a gzip file (all its members), read front to back
// in pieces.
class GzipStream {
public:
    // Throws ImportError when the file cannot be opened.
    explicit GzipStream(const std::string& path);
    ~GzipStream();
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    // Appends up to n more bytes to out and returns how many; fewer than n
    // only at the end of the text. Throws ImportError for damaged data.
    std::size_t read(std::string& out, std::size_t n);

private:
    bool refill();

    std::string path_;
    std::ifstream file_;
    void* zs_;  // z_stream
    std::vector<char> input_;
    std::uint64_t consumed_ = 0;   // compressed bytes handed to zlib
    bool ended_ = false;
};

}  // namespace lexara::import
