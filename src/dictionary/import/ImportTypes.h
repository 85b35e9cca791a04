// The data that flows through an import: rows for the word table, the
// entries that the readers find, and the report the user gets at the end.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexara::import {

// One row of the word table Slovicka, texts in UTF-8.
struct Row {
    std::string universal;
    std::string czech;
    std::string note;

    bool operator==(const Row&) const = default;
};

// One entry of a source dictionary, already mapped to rows. An entry that
// gives no usable row carries the reason in skipReason instead.
struct Entry {
    std::string where;      // "file:line 12" or "file: byte offset 3456"
    std::string headword;
    std::vector<Row> rows;
    std::string skipReason;
};

using EntrySink = std::function<void(Entry&&)>;

// A note for the report: an entry that was skipped, or a text that was cut.
struct Notice {
    std::string where;
    std::string headword;
    std::string reason;
};

struct ImportReport {
    std::size_t entriesRead = 0;
    std::size_t rowsWritten = 0;
    std::size_t textsCut = 0;
    std::size_t duplicatesLeftOut = 0;
    // Rows left out because the dictionary already held the same foreign
    // word, Czech and note.
    std::size_t alreadyPresent = 0;
    // The first line named the columns and was taken as a header, not an entry.
    bool headerTaken = false;
    // The database file was made by this import (new, or made anew).
    bool created = false;
    std::vector<Notice> skipped;
    std::vector<Notice> cut;
};

// A malformed or unreadable input. The message names the file and the line
// or byte offset where the fault was found.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const std::string& message) : std::runtime_error(message) {}
    ImportError(const std::string& file, const std::string& location, const std::string& message)
        : std::runtime_error(file + (location.empty() ? "" : ": " + location) + ": " + message) {}
    // Whether the failure came after rows were committed to the database
    // (a check that failed afterwards); the file is then changed.
    bool committed = false;
};

}  // namespace lexara::import
