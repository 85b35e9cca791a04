/*
 * Reads byte ranges of a dictionary data file that may be plain, gzip or dictzip, which is gzip
 * with an "RA" chunk table in its extra field. The constructor sniffs the first two bytes, and
 * openCompressed parses the gzip header to decide between a plain gzip stream and independently
 * inflatable chunks. read dispatches on the kind. A plain file is read by seeking. A gzip file is
 * read through a GzipStream that only moves forward and is restarted from the start when an
 * earlier offset is asked for. Dictzip chunks are inflated on demand and cached up to kCacheLimit.
 * readingOrder lets callers visit ranges in ascending offset order, the cheap order for the
 * streamed path.
 */
#include "DictData.h"

#include "ImportTypes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace lexara::import {
namespace {

// Bits of the gzip header's flag byte. The text flag only hints at the content and changes no
// layout, so it is never tested.
constexpr unsigned char kFlagText = 0x01;
constexpr unsigned char kFlagHeaderCrc = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;

// Used as the position part of every ImportError in this file, so a message can point at the
// offending byte.
std::string offsetText(std::uint64_t offset) {
    return "byte offset " + std::to_string(offset);
}

}  // namespace

// Returns indices of ranges sorted by offset, with ties kept in input order; offsets {50, 10, 50}
// give {1, 0, 2}.
std::vector<std::size_t> readingOrder(const std::vector<DataRange>& ranges) {
    std::vector<std::size_t> order(ranges.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return ranges[a].offset < ranges[b].offset; });
    return order;
}

DictData::DictData(const std::string& path) : path_(path), file_(path, std::ios::binary) {
    if (!file_)
        throw ImportError(path, "", "cannot open the file");
    unsigned char magic[2] = {0, 0};
    file_.read(reinterpret_cast<char*>(magic), 2);
    // Only the gzip magic bytes 0x1F 0x8B select the compressed path; a file shorter than two
    // bytes or with other bytes is read as plain.
    if (file_.gcount() == 2 && magic[0] == 0x1F && magic[1] == 0x8B) {
        openCompressed();
    } else {
        // A read of an empty or one-byte file sets eof and fail, and seekg would do nothing
        // without this clear.
        file_.clear();
        file_.seekg(0, std::ios::end);
        size_ = static_cast<std::uint64_t>(file_.tellg());
    }
}

DictData::~DictData() = default;

void DictData::openCompressed() {
    // The header is parsed from the first 64 KiB only, so any header field reaching beyond that
    // counts as cut short.
    const std::string head = [&] {
        file_.clear();
        file_.seekg(0);
        std::string h(1 << 16, '\0');
        file_.read(h.data(), static_cast<std::streamsize>(h.size()));
        h.resize(static_cast<std::size_t>(file_.gcount()));
        return h;
    }();
    auto byte = [&](std::size_t i) -> unsigned char {
        if (i >= head.size())
            throw ImportError(path_, offsetText(i), "the gzip header is cut short");
        return static_cast<unsigned char>(head[i]);
    };
    if (byte(2) != 8)
        throw ImportError(path_, offsetText(2), "unknown compression method");
    const unsigned char flags = byte(3);
    // The fixed gzip header is 10 bytes long: two magic bytes, method, flags, four time bytes,
    // extra flags and OS.
    std::size_t pos = 10;
    if (flags & kFlagExtra) {
        // All two-byte header values are little-endian.
        const std::size_t xlen = byte(pos) | (byte(pos + 1) << 8);
        pos += 2;
        const std::size_t extraEnd = pos + xlen;
        // Touching the last byte of the extra field makes a field that runs past the read data
        // throw before its subfields are walked.
        byte(extraEnd - 1);
        std::size_t sub = pos;
        // Each subfield is two id bytes, a two-byte length and that many data bytes; a trailing
        // remainder shorter than 4 bytes is ignored.
        while (sub + 4 <= extraEnd) {
            const char id1 = static_cast<char>(byte(sub));
            const char id2 = static_cast<char>(byte(sub + 1));
            const std::size_t len = byte(sub + 2) | (byte(sub + 3) << 8);
            if (sub + 4 + len > extraEnd)
                throw ImportError(path_, offsetText(sub), "damaged gzip extra field");
            // The data of an "RA" subfield holds a version, the uncompressed chunk length, the
            // chunk count and then one two-byte compressed size per chunk. For example, a count of
            // 2 needs len of at least 6 + 4 = 10.
            if (id1 == 'R' && id2 == 'A') {
                const std::size_t d = sub + 4;
                if (len < 6)
                    throw ImportError(path_, offsetText(sub), "damaged dictzip chunk table");
                const unsigned version = byte(d) | (byte(d + 1) << 8);
                if (version != 1)
                    throw ImportError(path_, offsetText(d), "unknown dictzip version " + std::to_string(version));
                chunkLength_ = byte(d + 2) | (byte(d + 3) << 8);
                const std::size_t count = byte(d + 4) | (byte(d + 5) << 8);
                // A zero chunk length is rejected because read divides by it.
                if (len < 6 + 2 * count || chunkLength_ == 0)
                    throw ImportError(path_, offsetText(sub), "damaged dictzip chunk table");
                chunkSizes_.reserve(count);
                for (std::size_t k = 0; k < count; ++k)
                    chunkSizes_.push_back(byte(d + 6 + 2 * k) | (byte(d + 7 + 2 * k) << 8));
            }
            sub += 4 + len;
        }
        pos = extraEnd;
    }
    // The name and the comment are zero-terminated strings and are skipped byte by byte.
    if (flags & kFlagName) {
        while (byte(pos) != 0)
            ++pos;
        ++pos;
    }
    if (flags & kFlagComment) {
        while (byte(pos) != 0)
            ++pos;
        ++pos;
    }
    // The header CRC is skipped, not checked.
    if (flags & kFlagHeaderCrc)
        pos += 2;
    (void)kFlagText;

    // Without a chunk table, random access is impossible, so the file is read as one gzip stream.
    if (chunkSizes_.empty()) {
        kind_ = Kind::Gzip;
        return;
    }
    kind_ = Kind::Dictzip;
    cache_.resize(chunkSizes_.size());
    cached_.assign(chunkSizes_.size(), false);
    chunkOffsets_.reserve(chunkSizes_.size());
    // Compressed chunks follow the header back to back: with pos 30 and sizes 100 and 80, the
    // offsets are 30 and 130.
    std::uint64_t offset = pos;
    for (auto s : chunkSizes_) {
        chunkOffsets_.push_back(offset);
        offset += s;
    }
    // This is an upper bound, because the last chunk may inflate to fewer bytes; read catches that
    // through the chunk's real size.
    size_ = static_cast<std::uint64_t>(chunkLength_) * chunkSizes_.size();
}

const std::string& DictData::chunk(std::size_t index) {
    if (cached_[index])
        return cache_[index];
    std::string packed(chunkSizes_[index], '\0');
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(chunkOffsets_[index]));
    file_.read(packed.data(), static_cast<std::streamsize>(packed.size()));
    if (static_cast<std::size_t>(file_.gcount()) != packed.size())
        throw ImportError(path_, offsetText(chunkOffsets_[index]), "dictzip chunk " + std::to_string(index) + " is cut short");
    z_stream zs{};
    // Window bits of -15 select raw deflate, since a chunk has no gzip header of its own.
    if (inflateInit2(&zs, -15) != Z_OK)
        throw ImportError(path_, "", "cannot start zlib");
    std::string plain(chunkLength_, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = reinterpret_cast<Bytef*>(plain.data());
    zs.avail_out = chunkLength_;
    const int rc = inflate(&zs, Z_SYNC_FLUSH);
    const auto produced = zs.total_out;
    inflateEnd(&zs);
    // A chunk need not end the deflate stream, so Z_OK, and a Z_BUF_ERROR after some output, count
    // as success.
    if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && produced > 0))
        throw ImportError(path_, offsetText(chunkOffsets_[index]), "damaged dictzip chunk " + std::to_string(index));
    plain.resize(produced);
    // When a new chunk would push the cache past kCacheLimit, the whole cache is dropped at once.
    // The returned reference therefore stays valid only until the next call to chunk.
    if (cachedBytes_ + plain.size() > kCacheLimit) {
        for (std::size_t k = 0; k < cache_.size(); ++k) {
            std::string().swap(cache_[k]);
            cached_[k] = false;
        }
        cachedBytes_ = 0;
    }
    cachedBytes_ += plain.size();
    cache_[index] = std::move(plain);
    cached_[index] = true;
    return cache_[index];
}

std::string DictData::read(std::uint64_t offset, std::uint32_t length) {
    std::string out;
    // A zero length returns empty without checking the offset.
    if (length == 0)
        return out;
    switch (kind_) {
    case Kind::Plain:
        // Written as length > size_ - offset so that offset + length cannot overflow.
        if (offset > size_ || length > size_ - offset)
            throw ImportError(path_, offsetText(offset), "entry of " + std::to_string(length) + " bytes runs past the end of the data (" + std::to_string(size_) + " bytes)");
        out.resize(length);
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(out.data(), length);
        return out;
    case Kind::Gzip:
        return readStreamed(offset, length);
    case Kind::Dictzip:
        break;
    }
    if (offset / chunkLength_ >= chunkSizes_.size())
        throw ImportError(path_, offsetText(offset), "entry of " + std::to_string(length) + " bytes runs past the end of the data");
    std::uint64_t pos = offset;
    const std::uint64_t end = offset + length;
    while (pos < end) {
        // With chunkLength_ 1000, offset 2950 and length 100, the first pass takes 50 bytes from
        // chunk 2 at 950, and the second takes 50 from chunk 3 at 0.
        const std::size_t index = static_cast<std::size_t>(pos / chunkLength_);
        if (index >= chunkSizes_.size())
            throw ImportError(path_, offsetText(offset), "entry of " + std::to_string(length) + " bytes runs past the end of the data");
        const std::string& c = chunk(index);
        const std::size_t within = static_cast<std::size_t>(pos % chunkLength_);
        // This happens when the range reaches into the unused tail of a short last chunk.
        if (within >= c.size())
            throw ImportError(path_, offsetText(offset), "entry of " + std::to_string(length) + " bytes runs past the end of the data");
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(end - pos, c.size() - within));
        out.append(c, within, take);
        pos += take;
    }
    return out;
}

std::string DictData::readStreamed(std::uint64_t offset, std::uint32_t length) {
    auto pastTheEnd = [&] {
        return ImportError(path_, offsetText(offset),
                           "entry of " + std::to_string(length) + " bytes runs past the end of the data");
    };
    // This rejects a range whose end would overflow 64 bits.
    if (offset > ~std::uint64_t(0) - length)
        throw pastTheEnd();
    // The stream only moves forward, so an offset before the kept window means starting over from
    // the beginning of the file.
    if (!stream_ || offset < windowStart_) {
        stream_ = std::make_unique<GzipStream>(path_);
        window_.clear();
        windowStart_ = 0;
    }
    // Bytes before the range are not asked for again: dropped, or inflated
    // and thrown away.
    const auto drop = static_cast<std::size_t>(std::min<std::uint64_t>(offset - windowStart_, window_.size()));
    // With windowStart_ 100 and a 50-byte window, offset 120 drops 20 bytes. Offset 300 drops all
    // 50, and then 150 bytes are inflated and skipped.
    window_.erase(0, drop);
    windowStart_ += drop;
    std::string skipped;
    // Skipping is done in pieces of at most 64 KiB, so the buffer stays small.
    while (windowStart_ < offset) {
        skipped.clear();
        const std::size_t got =
            stream_->read(skipped, static_cast<std::size_t>(std::min<std::uint64_t>(offset - windowStart_, 1 << 16)));
        if (got == 0)
            throw pastTheEnd();
        windowStart_ += got;
    }
    while (window_.size() < length)
        if (stream_->read(window_, length - window_.size()) == 0)
            throw pastTheEnd();
    // The window is kept whole, so reading the same or an overlapping range again needs no new
    // inflation.
    return window_.substr(0, length);
}

GzipStream::GzipStream(const std::string& path) : path_(path), file_(path, std::ios::binary), zs_(new z_stream{}) {
    if (!file_)
        throw ImportError(path, "", "cannot open the file");
    // Window bits of 15 + 16 make zlib decode the gzip header and trailer itself.
    if (inflateInit2(static_cast<z_stream*>(zs_), 15 + 16) != Z_OK)
        throw ImportError(path, "", "cannot start zlib");
    input_.resize(1 << 16);
}

GzipStream::~GzipStream() {
    inflateEnd(static_cast<z_stream*>(zs_));
    delete static_cast<z_stream*>(zs_);
}

// Returns false only when the file has no more bytes; the new input replaces whatever was left in
// the buffer.
bool GzipStream::refill() {
    auto* zs = static_cast<z_stream*>(zs_);
    file_.read(input_.data(), static_cast<std::streamsize>(input_.size()));
    const auto got = static_cast<std::size_t>(file_.gcount());
    zs->next_in = reinterpret_cast<Bytef*>(input_.data());
    zs->avail_in = static_cast<uInt>(got);
    return got > 0;
}

// Appends up to n bytes to out and returns how many. It returns fewer only when the last gzip
// member has ended.
std::size_t GzipStream::read(std::string& out, std::size_t n) {
    auto* zs = static_cast<z_stream*>(zs_);
    const std::size_t start = out.size();
    while (out.size() - start < n && !ended_) {
        // Always inside a member here: the end of a member is handled below.
        if (zs->avail_in == 0 && !refill())
            throw ImportError(path_, offsetText(consumed_), "gzip data ends early");
        // Output is produced in steps of at most 64 KiB, which keeps each step within uInt.
        const std::size_t room = std::min<std::size_t>(n - (out.size() - start), 1 << 16);
        const std::size_t at = out.size();
        out.resize(at + room);
        zs->next_out = reinterpret_cast<Bytef*>(out.data() + at);
        zs->avail_out = static_cast<uInt>(room);
        const uInt before = zs->avail_in;
        const int rc = inflate(zs, Z_NO_FLUSH);
        // consumed_ counts the compressed bytes taken so far, for the offsets in error messages.
        consumed_ += before - zs->avail_in;
        out.resize(at + room - zs->avail_out);
        // Concatenated gzip members form one stream. inflateReset starts the next member, and only
        // running out of file after a member's end finishes the data.
        if (rc == Z_STREAM_END) {
            // Another member may follow.
            if (zs->avail_in == 0 && !refill()) {
                ended_ = true;
                break;
            }
            inflateReset(zs);
            continue;
        }
        // Z_BUF_ERROR with no input left only means more input is needed, and the next pass
        // refills it.
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && zs->avail_in == 0))
            throw ImportError(path_, offsetText(consumed_), "damaged gzip data");
    }
    return out.size() - start;
}

}  // namespace lexara::import
