// Builds small dictionaries in a scratch folder: dictd indexes, dictzip and
// gzip files written with zlib, StarDict .ifo/.idx/.dict sets, TSV lists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

// A fresh, empty folder under the system's temporary folder, removed when
// the object goes.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// A dictd base64 number.
std::string dictdNumber(std::uint64_t value);

// Writes name.index and name.dict (or name.dict.dz, dictzip with the given
// chunk length) from (headword, body) pairs; the index key is given as is.
void writeDictd(const std::string& base, const std::vector<std::pair<std::string, std::string>>& entries,
                bool dictzip, unsigned chunkLength = 64);

// Compresses text as dictzip with chunks of chunkLength bytes.
std::string dictzip(const std::string& text, unsigned chunkLength);
// Compresses text as a plain gzip file.
std::string gzip(const std::string& text);

// Writes a StarDict set: base.ifo, base.idx (or .idx.gz), base.dict (or
// .dict.dz). Each entry's data is given raw.
void writeStardict(const std::string& base, const std::vector<std::pair<std::string, std::string>>& entries,
                   const std::string& sameTypeSequence, bool gzipIndex, bool dictzipData);

// How far the process's peak resident memory rose above what it held when
// work() began, in KiB (the peak is reset first through /proc/self/clear_refs).
std::size_t peakGrowthKb(const std::function<void()>& work);

// A gzip file of `members` members, each of 1 MiB of 'a': about 1 KiB each
// on disk, as crafted input that inflates a thousandfold.
std::string gzipBomb(std::size_t members);

}  // namespace fixtures
