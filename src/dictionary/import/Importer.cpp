#include "Importer.h"

#include "DictdReader.h"
#include "StardictReader.h"
#include "TsvReader.h"
#include "Utf8Text.h"

namespace lexara::import {
namespace {

bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<Format> guessFormat(const std::string& path) {
    const std::string lower = foldCase(path);
    for (auto s : {".index", ".dict", ".dict.dz"})
        if (endsWith(lower, s))
            return Format::Dictd;
    for (auto s : {".ifo", ".idx", ".idx.gz"})
        if (endsWith(lower, s))
            return Format::Stardict;
    for (auto s : {".tsv", ".txt", ".tab"})
        if (endsWith(lower, s))
            return Format::Tsv;
    return std::nullopt;
}

std::optional<Format> parseFormat(const std::string& name) {
    if (name == "dictd")
        return Format::Dictd;
    if (name == "stardict")
        return Format::Stardict;
    if (name == "tsv")
        return Format::Tsv;
    return std::nullopt;
}

const char* formatName(Format format) {
    switch (format) {
    case Format::Dictd: return "dictd";
    case Format::Stardict: return "stardict";
    case Format::Tsv: return "tsv";
    }
    return "?";
}

void RowFitter::operator()(Entry&& entry) {
    ++report_.entriesRead;
    if (!entry.skipReason.empty()) {
        report_.skipped.push_back({entry.where, shortenedForReport(entry.headword), entry.skipReason});
        return;
    }
    for (auto& row : entry.rows) {
        for (auto [text, column] : {std::pair{&row.universal, "Universal"}, std::pair{&row.czech, "Czech"},
                                    std::pair{&row.note, "Note"}}) {
            const std::size_t before = text::utf8::utf16Length(*text);
            if (cutAtWordBoundary(*text, kColumnWidth)) {
                ++report_.textsCut;
                report_.cut.push_back({entry.where, shortenedForReport(entry.headword),
                                       std::string(column) + " cut from " + std::to_string(before) + " to " +
                                           std::to_string(text::utf8::utf16Length(*text)) + " characters"});
            }
        }
        addRow(std::move(row));
    }
}

void RowFitter::addRow(Row&& row) {
    std::string key = row.universal;
    key += '\t';
    key += row.czech;
    auto& same = byPair_[key];
    for (std::size_t index : same) {
        Row& earlier = rows_[index];
        if (earlier.note == row.note || row.note.empty()) {
            ++report_.duplicatesLeftOut;
            return;
        }
        if (earlier.note.empty()) {
            earlier.note = std::move(row.note);
            ++report_.duplicatesLeftOut;
            return;
        }
    }
    same.push_back(rows_.size());
    rows_.push_back(std::move(row));
}

ImportReport RowFitter::finish() {
    for (const auto& row : rows_)
        sink_.add(row);
    report_.rowsWritten = rows_.size();
    rows_.clear();
    byPair_.clear();
    return report_;
}

ImportReport runImport(const std::string& path, Format format, RowSink& sink) {
    RowFitter fitter(sink);
    bool header = false;
    EntrySink entrySink = [&fitter](Entry&& e) { fitter(std::move(e)); };
    switch (format) {
    case Format::Dictd: {
        std::string index = path;
        for (auto s : {".dict.dz", ".dict"})
            if (endsWith(index, s)) {
                index = index.substr(0, index.size() - std::string_view(s).size()) + ".index";
                break;
            }
        readDictd(index, entrySink);
        break;
    }
    case Format::Stardict:
        readStardict(path, entrySink);
        break;
    case Format::Tsv:
        header = readTsv(path, entrySink);
        break;
    }
    ImportReport report = fitter.finish();
    report.headerTaken = header;
    return report;
}

}  // namespace lexara::import
