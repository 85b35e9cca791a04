#include "DictdReader.h"

#include "DictData.h"
#include "EntryMapper.h"
#include "Utf8Text.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace lexara::import {
namespace {

int digitValue(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isInformationEntry(std::string_view headword) {
    return headword.rfind("00database", 0) == 0 || headword.rfind("00-database", 0) == 0;
}

std::string stripSuffix(const std::string& path, std::string_view suffix) {
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path.substr(0, path.size() - suffix.size());
    return path;
}

}  // namespace

std::optional<std::uint64_t> decodeDictdNumber(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = digitValue(c);
        if (d < 0 || value > (std::numeric_limits<std::uint64_t>::max() >> 6))
            return std::nullopt;
        value = (value << 6) | static_cast<std::uint64_t>(d);
    }
    return value;
}

std::string dictdDataPathFor(const std::string& indexPath) {
    const std::string base = stripSuffix(indexPath, ".index");
    for (const char* suffix : {".dict.dz", ".dict"}) {
        if (std::filesystem::is_regular_file(base + suffix))
            return base + suffix;
    }
    return {};
}

void readDictd(const std::string& indexPath, const EntrySink& sink) {
    std::ifstream index(indexPath, std::ios::binary);
    if (!index)
        throw ImportError(indexPath, "", "cannot open the index");
    const std::string dataPath = dictdDataPathFor(indexPath);
    if (dataPath.empty())
        throw ImportError(indexPath, "", "no .dict.dz or .dict file beside the index");
    DictData data(dataPath);
    const std::string indexName = std::filesystem::path(indexPath).filename().string();

    // Fills in an entry from its text.
    auto resolve = [&](Entry& entry, const DataRange& range, std::size_t atLine) {
        std::string body;
        try {
            body = data.read(range.offset, range.length);
        } catch (const ImportError& e) {
            throw ImportError(indexPath, "line " + std::to_string(atLine), e.what());
        }
        if (!text::utf8::isValid(body)) {
            entry.skipReason = "the text at byte offset " + std::to_string(range.offset) + " of " +
                               std::filesystem::path(dataPath).filename().string() + " is not valid UTF-8";
            return;
        }
        entry = mapDictdEntry(entry.headword, body, entry.where);
    };
    // A file read at random goes entry by entry. A streamed one is read once
    // in the order of its data (the index is alphabetical, the data in no
    // order at all): the entries wait for it and then go to the sink in the
    // order of the index.
    const bool streamed = data.streamed();
    std::vector<Entry> entries;
    std::vector<DataRange> ranges;
    std::vector<std::size_t> slotOf;        // the entry each range fills
    std::vector<std::size_t> lineOf;
    std::string line;
    std::size_t lineNo = 0;
    while (std::getline(index, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string where = "line " + std::to_string(lineNo);
        std::vector<std::string_view> fields;
        std::string_view rest(line);
        for (auto tab = rest.find('\t'); tab != std::string_view::npos; tab = rest.find('\t')) {
            fields.push_back(rest.substr(0, tab));
            rest.remove_prefix(tab + 1);
        }
        fields.push_back(rest);
        if (fields.size() < 3)
            throw ImportError(indexPath, where, "expected headword, offset and length separated by tabs");
        const auto offset = decodeDictdNumber(fields[1]);
        const auto length = decodeDictdNumber(fields[2]);
        if (!offset || !length || *length > std::numeric_limits<std::uint32_t>::max())
            throw ImportError(indexPath, where, "invalid base64 offset or length");
        if (!text::utf8::isValid(fields[0]))
            throw ImportError(indexPath, where, "the headword is not valid UTF-8");
        Entry entry;
        entry.where = indexName + ":" + where;
        entry.headword = std::string(fields[0]);
        if (isInformationEntry(fields[0])) {
            entry.skipReason = "information about the dictionary, not an entry";
        } else if (*length > kMaxEntryBytes) {
            entry.skipReason = "the text is " + std::to_string(*length) + " bytes long, more than the " +
                               std::to_string(kMaxEntryBytes) + " an entry may have";
        } else if (!streamed) {
            resolve(entry, {*offset, static_cast<std::uint32_t>(*length)}, lineNo);
        } else {
            ranges.push_back({*offset, static_cast<std::uint32_t>(*length)});
            slotOf.push_back(entries.size());
            lineOf.push_back(lineNo);
        }
        if (streamed)
            entries.push_back(std::move(entry));
        else
            sink(std::move(entry));
    }

    for (std::size_t r : readingOrder(ranges))
        resolve(entries[slotOf[r]], ranges[r], lineOf[r]);
    for (Entry& entry : entries) {
        Entry done = std::move(entry);
        sink(std::move(done));
    }
}

}  // namespace lexara::import
