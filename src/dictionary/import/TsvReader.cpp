#include "TsvReader.h"

#include "Markup.h"
#include "Utf8Text.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace lexara::import {
namespace {

enum Column { kUniversal, kCzech, kNote, kNoColumn };

Column columnNamed(std::string_view field) {
    const std::string name = foldCase(trimmed(field));
    if (name == "universal")
        return kUniversal;
    if (name == "czech")
        return kCzech;
    if (name == "note")
        return kNote;
    return kNoColumn;
}

const char* columnName(Column c) {
    return c == kUniversal ? "Universal" : c == kCzech ? "Czech" : "Note";
}

// The order of the columns the header names, or nothing when the line is
// an entry (one of its fields is not a column name).
std::optional<std::vector<Column>> headerColumns(const std::vector<std::string_view>& fields, const std::string& name,
                                                 const std::string& where) {
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    std::vector<Column> order;
    for (auto f : fields) {
        const Column c = columnNamed(f);
        if (c == kNoColumn)
            return std::nullopt;
        order.push_back(c);
    }
    bool seen[3] = {false, false, false};
    for (Column c : order) {
        if (seen[c])
            throw ImportError(name, where, std::string("the header names the column ") + columnName(c) + " twice");
        seen[c] = true;
    }
    for (Column c : {kUniversal, kCzech})
        if (!seen[c])
            throw ImportError(name, where, std::string("the header has no column ") + columnName(c));
    return order;
}

}  // namespace

bool readTsv(std::istream& in, const std::string& name, const EntrySink& sink) {
    std::vector<Column> order = {kUniversal, kCzech, kNote};
    bool firstLine = true;
    bool header = false;
    std::string line;
    std::size_t lineNo = 0;
    const std::string shortName = std::filesystem::path(name).filename().string();
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);   // a byte order mark some editors write
        const std::string where = "line " + std::to_string(lineNo);
        if (trimmed(line).empty() || line.front() == '#')
            continue;
        if (!text::utf8::isValid(line))
            throw ImportError(name, where, "the text is not valid UTF-8");
        std::vector<std::string_view> fields;
        std::string_view rest(line);
        for (auto tab = rest.find('\t'); tab != std::string_view::npos; tab = rest.find('\t')) {
            fields.push_back(rest.substr(0, tab));
            rest.remove_prefix(tab + 1);
        }
        fields.push_back(rest);
        if (firstLine) {
            firstLine = false;
            if (auto named = headerColumns(fields, name, where)) {
                order = *named;
                header = true;
                continue;
            }
        }
        if (fields.size() < 2 || fields.size() > 3)
            throw ImportError(name, where, "expected 2 or 3 tab-separated fields (foreign word, Czech, note), found " +
                                               std::to_string(fields.size()));
        if (fields.size() > order.size())
            throw ImportError(name, where, "has " + std::to_string(fields.size()) + " tab-separated fields, the header names " +
                                               std::to_string(order.size()) + " columns");
        Entry entry;
        entry.where = shortName + ":" + where;
        Row row;
        for (std::size_t k = 0; k < fields.size() && k < order.size(); ++k) {
            std::string text = collapseBlanks(decodeEntities(fields[k]));
            (order[k] == kUniversal ? row.universal : order[k] == kCzech ? row.czech : row.note) = std::move(text);
        }
        entry.headword = row.universal;
        if (row.universal.empty())
            entry.skipReason = "no foreign word";
        else if (row.czech.empty())
            entry.skipReason = "no Czech text";
        else
            entry.rows.push_back(std::move(row));
        sink(std::move(entry));
    }
    if (in.bad())
        throw ImportError(name, "line " + std::to_string(lineNo + 1), "read error");
    return header;
}

bool readTsv(const std::string& path, const EntrySink& sink) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ImportError(path, "", "cannot open the file");
    return readTsv(in, path, sink);
}

}  // namespace lexara::import
