#include "StardictReader.h"

#include "DictData.h"
#include "EntryMapper.h"
#include "Markup.h"
#include "Utf8Text.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace lexara::import {
namespace {

std::string basePathOf(const std::string& path) {
    for (const char* suffix : {".ifo", ".idx.gz", ".idx", ".dict.dz", ".dict"}) {
        const std::string_view s(suffix);
        if (path.size() > s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0)
            return path.substr(0, path.size() - s.size());
    }
    return path;
}

std::string firstExisting(const std::string& base, std::initializer_list<const char*> suffixes) {
    for (const char* s : suffixes)
        if (std::filesystem::is_regular_file(base + s))
            return base + s;
    return {};
}

// A .ifo is a few lines; anything larger is not one.
constexpr std::size_t kMaxInfoBytes = 1u << 20;
// The StarDict format keeps a headword under 256 bytes; this allows far more.
constexpr std::size_t kMaxHeadwordBytes = 1u << 16;

std::string readInfoFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ImportError(path, "", "cannot open the file");
    // Read in pieces: a real one takes a few hundred bytes, not the limit.
    std::string text;
    char piece[4096];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxInfoBytes)
            throw ImportError(path, "", "is larger than " + std::to_string(kMaxInfoBytes) + " bytes: not a StarDict .ifo file");
    }
    return text;
}

// The bytes of a .idx or .idx.gz, front to back in pieces.
class IndexBytes {
public:
    IndexBytes(const std::string& path, bool packed) : file_(path, std::ios::binary) {
        if (packed)
            gzip_ = std::make_unique<GzipStream>(path);
        else if (!file_)
            throw ImportError(path, "", "cannot open the file");
    }
    // Makes at least need bytes available from at(); false at the end of the file.
    bool have(std::size_t need) {
        while (buffer_.size() - pos_ < need) {
            if (pos_ > (1u << 16)) {
                buffer_.erase(0, pos_);
                start_ += pos_;
                pos_ = 0;
            }
            if (!more())
                return false;
        }
        return true;
    }
    bool more() {
        constexpr std::size_t piece = 1 << 16;
        if (gzip_)
            return gzip_->read(buffer_, piece) > 0;
        const std::size_t at = buffer_.size();
        buffer_.resize(at + piece);
        file_.read(buffer_.data() + at, static_cast<std::streamsize>(piece));
        buffer_.resize(at + static_cast<std::size_t>(file_.gcount()));
        return buffer_.size() > at;
    }
    std::string_view at() const { return std::string_view(buffer_).substr(pos_); }
    std::uint64_t offset() const { return start_ + pos_; }
    void skip(std::size_t n) { pos_ += n; }

private:
    std::ifstream file_;
    std::unique_ptr<GzipStream> gzip_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::uint64_t start_ = 0;   // offset of buffer_[0] in the file
};

std::uint64_t readBigEndian(std::string_view bytes, std::size_t at, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned k = 0; k < width; ++k)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// Appends the text of one field of type `type` to out.
void addField(char type, std::string_view field, StardictText& out) {
    std::string text;
    switch (type) {
    case 'm': case 'l': case 'w':
        text = std::string(field);
        break;
    case 'g': case 'x': case 'k':
        text = markupToText(field, true);
        break;
    case 'h':
        text = markupToText(field, false);
        break;
    case 't':
        if (out.phonetic.empty())
            out.phonetic = collapseBlanks(decodeEntities(field));
        return;
    default:
        return;     // pictures, sounds, resource lists, Chinese phonetics
    }
    if (!out.text.empty())
        out.text += '\n';
    out.text += text;
}

}  // namespace

StardictInfo parseStardictInfo(std::string_view text, const std::string& path) {
    StardictInfo info;
    std::size_t lineNo = 0;
    bool haveCount = false;
    std::size_t start = 0;
    while (start < text.size()) {
        auto nl = text.find('\n', start);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view line = text.substr(start, nl - start);
        start = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNo == 1) {
            if (line != "StarDict's dict ifo file")
                throw ImportError(path, "line 1", "not a StarDict .ifo file");
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const auto key = trimmed(line.substr(0, eq));
        const auto value = trimmed(line.substr(eq + 1));
        const std::string where = "line " + std::to_string(lineNo);
        if (key == "wordcount" || key == "idxoffsetbits") {
            std::uint64_t n = 0;
            if (value.empty())
                throw ImportError(path, where, std::string(key) + " is not a number");
            for (char c : value) {
                if (!std::isdigit(static_cast<unsigned char>(c)) || n > 1'000'000'000'000ULL)
                    throw ImportError(path, where, std::string(key) + " is not a number");
                n = n * 10 + static_cast<std::uint64_t>(c - '0');
            }
            if (key == "wordcount") {
                info.wordCount = n;
                haveCount = true;
            } else if (n == 32 || n == 64) {
                info.offsetBits = static_cast<unsigned>(n);
            } else {
                throw ImportError(path, where, "idxoffsetbits must be 32 or 64");
            }
        } else if (key == "sametypesequence") {
            info.sameTypeSequence = std::string(value);
        } else if (key == "bookname") {
            info.bookName = std::string(value);
        }
    }
    if (lineNo == 0)
        throw ImportError(path, "line 1", "not a StarDict .ifo file");
    if (!haveCount)
        throw ImportError(path, "", "the .ifo gives no wordcount");
    return info;
}

StardictText decodeStardictData(std::string_view data, const std::string& sequence) {
    StardictText out;
    std::size_t pos = 0;
    auto takeField = [&](char type, bool last) -> std::string_view {
        if (last)
            return data.substr(std::min(pos, data.size()));
        if (std::islower(static_cast<unsigned char>(type))) {
            auto end = data.find('\0', pos);
            if (end == std::string_view::npos)
                end = data.size();
            auto field = data.substr(pos, end - pos);
            pos = end + 1;
            return field;
        }
        if (pos + 4 > data.size()) {
            pos = data.size();
            return {};
        }
        const auto size = static_cast<std::size_t>(readBigEndian(data, pos, 4));
        pos += 4;
        auto field = data.substr(pos, std::min(size, data.size() - pos));
        pos += size;
        return field;
    };
    if (!sequence.empty()) {
        for (std::size_t k = 0; k < sequence.size() && pos <= data.size(); ++k)
            addField(sequence[k], takeField(sequence[k], k + 1 == sequence.size()), out);
        return out;
    }
    while (pos < data.size()) {
        const char type = data[pos++];
        addField(type, takeField(type, false), out);
    }
    return out;
}

void readStardict(const std::string& anyPath, const EntrySink& sink) {
    const std::string base = basePathOf(anyPath);
    const std::string ifoPath = base + ".ifo";
    const StardictInfo info = parseStardictInfo(readInfoFile(ifoPath), ifoPath);
    const std::string idxPath = firstExisting(base, {".idx", ".idx.gz"});
    if (idxPath.empty())
        throw ImportError(ifoPath, "", "no .idx or .idx.gz beside the .ifo");
    const std::string dataPath = firstExisting(base, {".dict.dz", ".dict"});
    if (dataPath.empty())
        throw ImportError(ifoPath, "", "no .dict.dz or .dict beside the .ifo");
    const bool packed = idxPath.size() > 3 && idxPath.compare(idxPath.size() - 3, 3, ".gz") == 0;
    IndexBytes idx(idxPath, packed);
    DictData data(dataPath);
    const std::string idxName = std::filesystem::path(idxPath).filename().string();
    const unsigned offsetWidth = info.offsetBits / 8;

    auto resolve = [&](Entry& entry, const DataRange& range) {
        const std::string raw = data.read(range.offset, range.length);
        StardictText text = decodeStardictData(raw, info.sameTypeSequence);
        if (!text::utf8::isValid(text.text) || !text::utf8::isValid(text.phonetic)) {
            entry.skipReason = "the text is not valid UTF-8";
            return;
        }
        entry = mapStardictEntry(entry.headword, text.text, text.phonetic, entry.where);
    };
    // The index is read in pieces. A data file read at random goes entry by
    // entry; a streamed one is read once in the order of its data, and the
    // entries then go to the sink in the order of the index.
    const bool streamed = data.streamed();
    std::vector<Entry> entries;
    std::vector<DataRange> ranges;
    std::vector<std::size_t> slotOf;
    std::uint64_t count = 0;
    while (idx.have(1)) {
        const std::uint64_t recordStart = idx.offset();
        const std::string where = "byte offset " + std::to_string(recordStart);
        std::size_t nul = idx.at().find('\0');
        while (nul == std::string_view::npos && idx.at().size() <= kMaxHeadwordBytes && idx.have(idx.at().size() + 1))
            nul = idx.at().find('\0');
        if (nul == std::string_view::npos && idx.at().size() > kMaxHeadwordBytes)
            throw ImportError(idxPath, where, "the headword is longer than " + std::to_string(kMaxHeadwordBytes) + " bytes");
        if (nul == std::string_view::npos || !idx.have(nul + 1 + offsetWidth + 4))
            throw ImportError(idxPath, where, "the index record is cut short");
        const std::string_view record = idx.at();
        const std::string_view word = record.substr(0, nul);
        if (!text::utf8::isValid(word))
            throw ImportError(idxPath, where, "the headword is not valid UTF-8");
        const std::uint64_t offset = readBigEndian(record, nul + 1, offsetWidth);
        const auto size = static_cast<std::uint32_t>(readBigEndian(record, nul + 1 + offsetWidth, 4));
        if (++count > info.wordCount)
            throw ImportError(idxPath, where, "holds more entries than the " + std::to_string(info.wordCount) +
                                                  " the .ifo promises");
        Entry entry;
        entry.where = idxName + ":" + where;
        entry.headword = std::string(word);
        if (size > kMaxEntryBytes) {
            entry.skipReason = "the text is " + std::to_string(size) + " bytes long, more than the " +
                               std::to_string(kMaxEntryBytes) + " an entry may have";
        } else if (!streamed) {
            resolve(entry, {offset, size});
        } else {
            ranges.push_back({offset, size});
            slotOf.push_back(entries.size());
        }
        idx.skip(nul + 1 + offsetWidth + 4);
        if (streamed)
            entries.push_back(std::move(entry));
        else
            sink(std::move(entry));
    }
    if (count != info.wordCount)
        throw ImportError(idxPath, "", "holds " + std::to_string(count) + " entries, but the .ifo promises " +
                                           std::to_string(info.wordCount));

    for (std::size_t r : readingOrder(ranges))
        resolve(entries[slotOf[r]], ranges[r]);
    for (Entry& entry : entries) {
        Entry done = std::move(entry);
        sink(std::move(done));
    }
}

}  // namespace lexara::import
