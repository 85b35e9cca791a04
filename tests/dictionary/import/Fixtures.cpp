/*
 * Writes the test inputs: scratch folders, raw files, dictd numbers and index/data pairs, StarDict
 * sets, and gzip and dictzip streams built with zlib. writeDictd and writeStardict lay entries end
 * to end in one data string, recording each entry's offset and length in the index as they go,
 * then write it plain or compressed. peakGrowthKb reads the process's memory figures from Linux's
 * /proc.
 */
#include "Fixtures.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fixtures {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name) {
    std::random_device rd;
    // A random number in the name keeps runs of the same test apart; anything left under that name
    // is removed first.
    path_ = fs::temp_directory_path() / ("lexara-import-test-" + name + "-" + std::to_string(rd()));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, which throws here.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Base 64, most significant digit first; the do/while makes 0 come out as "A". For 64: 64 % 64 = 0
// gives "A", then 1 puts "B" in front, "BA".
std::string dictdNumber(std::uint64_t value) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 64]);
        value /= 64;
    } while (value != 0);
    return out;
}

namespace {

// Little-endian 16 bits, the order of gzip header fields; higher bits are dropped.
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Big-endian 32 bits, for StarDict .idx offsets and sizes.
void put32be(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>((v >> shift) & 0xFF);
}

// Little-endian 32 bits, for the gzip trailer.
void put32le(std::string& s, std::uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8)
        s += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

std::string dictzip(const std::string& text, unsigned chunkLength) {
    // Each chunk is deflated on its own and ended with a full flush, so that
    // it can be inflated without the ones before it.
    z_stream zs{};
    // Negative window bits give raw deflate with no zlib header, since the gzip header is written
    // by hand below.
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::string> chunks;
    // The chunks.empty() test makes empty text give one empty, finished chunk, and len clamps the
    // tail: 4000 bytes at 1000 give four chunks, and the one at pos 3000 reaches 4000 and ends the
    // stream.
    for (std::size_t pos = 0; pos < text.size() || chunks.empty(); pos += chunkLength) {
        const std::size_t len = std::min<std::size_t>(chunkLength, text.size() - std::min(pos, text.size()));
        const bool last = pos + len >= text.size();
        // Room for this chunk's worst case plus slack for the flush markers, since one deflate
        // call must take it all.
        std::string out(deflateBound(&zs, len) + 64, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + pos));
        zs.avail_in = static_cast<uInt>(len);
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, last ? Z_FINISH : Z_FULL_FLUSH);
        out.resize(out.size() - zs.avail_out);
        chunks.push_back(out);
        if (last)
            break;
    }
    deflateEnd(&zs);

    std::string extra = "RA";
    // Version, chunk length and count take two bytes each, then two per chunk; all are stored in
    // 16 bits, so the chunk length, the count and each compressed size must stay under 65536.
    put16(extra, static_cast<unsigned>(6 + 2 * chunks.size()));
    put16(extra, 1);
    put16(extra, chunkLength);
    put16(extra, static_cast<unsigned>(chunks.size()));
    for (const auto& c : chunks)
        put16(extra, static_cast<unsigned>(c.size()));

    std::string file;
    file += "\x1f\x8b\x08\x04";                 // magic, deflate, FEXTRA
    file += std::string("\0\0\0\0", 4);         // mtime
    file += "\x02\x03";                         // best compression, Unix
    put16(file, static_cast<unsigned>(extra.size()));
    file += extra;
    for (const auto& c : chunks)
        file += c;
    // CRC-32 and length of the whole uncompressed text, as for one gzip member.
    put32le(file, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()))));
    put32le(file, static_cast<std::uint32_t>(text.size()));
    return file;
}

std::string gzip(const std::string& text) {
    z_stream zs{};
    // 15 + 16 makes zlib write the gzip header and trailer itself.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, text.size()) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(out.size() - zs.avail_out);
    deflateEnd(&zs);
    return out;
}

void writeDictd(const std::string& base, const std::vector<std::pair<std::string, std::string>>& entries,
                bool dictzipData, unsigned chunkLength) {
    std::string data;
    std::string index;
    for (const auto& [key, body] : entries) {
        // The offset is data.size() before the body is added, so a repeated key gets its own
        // range.
        index += key + "\t" + dictdNumber(data.size()) + "\t" + dictdNumber(body.size()) + "\n";
        data += body;
    }
    writeFile(base + ".index", index);
    if (dictzipData)
        writeFile(base + ".dict.dz", dictzip(data, chunkLength));
    else
        writeFile(base + ".dict", data);
}

void writeStardict(const std::string& base, const std::vector<std::pair<std::string, std::string>>& entries,
                   const std::string& sameTypeSequence, bool gzipIndex, bool dictzipData) {
    std::string data;
    std::string idx;
    for (const auto& [word, raw] : entries) {
        idx += word;
        idx += '\0';
        // Each record: the word, a NUL, then the big-endian offset and size.
        put32be(idx, static_cast<std::uint32_t>(data.size()));
        put32be(idx, static_cast<std::uint32_t>(raw.size()));
        data += raw;
    }
    // idxfilesize is the uncompressed index size even when .idx.gz is written.
    std::string ifo = "StarDict's dict ifo file\nversion=2.4.2\nbookname=Test\nwordcount=" +
                      std::to_string(entries.size()) + "\nidxfilesize=" + std::to_string(idx.size()) + "\n";
    if (!sameTypeSequence.empty())
        ifo += "sametypesequence=" + sameTypeSequence + "\n";
    writeFile(base + ".ifo", ifo);
    if (gzipIndex)
        writeFile(base + ".idx.gz", gzip(idx));
    else
        writeFile(base + ".idx", idx);
    if (dictzipData)
        writeFile(base + ".dict.dz", dictzip(data, 32));
    else
        writeFile(base + ".dict", data);
}

namespace {

// Finds the "Field:" line; stoull skips the spaces and stops at " kB". Throws when the field is
// absent.
std::size_t statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(field.size() + 1)));
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

}  // namespace

std::size_t peakGrowthKb(const std::function<void()>& work) {
    {
        // Writing 5 resets VmHWM to the current resident size; the inner scope closes the stream
        // so the write lands before VmRSS is read.
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    const std::size_t before = statusKb("VmRSS");
    work();
    const std::size_t peak = statusKb("VmHWM");
    // 0 when the peak never rose above the starting figure.
    return peak > before ? peak - before : 0;
}

std::string gzipBomb(std::size_t members) {
    // One member compressed once and repeated; concatenated members inflate to `members` MiB, so
    // 300 gives 300 MiB.
    const std::string member = gzip(std::string(1u << 20, 'a'));
    std::string out;
    out.reserve(member.size() * members);
    for (std::size_t i = 0; i < members; ++i)
        out += member;
    return out;
}

}  // namespace fixtures
