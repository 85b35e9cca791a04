#pragma once
// Reads CSV as RFC 4180 has it (commas, double quotes, quotes doubled inside,
// line breaks inside quotes, CRLF or LF). An unquoted empty field is told
// apart from a quoted empty one, so that the import can store null for it.

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace lexara_mdb {

struct CsvField {
    std::string text;
    bool quoted = false;
};
using CsvRecord = std::vector<CsvField>;

class CsvReader {
public:
    // name: how messages call the input (its file name).
    CsvReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}
    // The next record, or nothing at the end. Throws std::runtime_error on an
    // unclosed quote, naming the input and the line where the quote opened.
    std::optional<CsvRecord> next();
    // The line the last record began on (counting from 1).
    std::size_t line() const { return recordLine_; }

private:
    std::istream& in_;
    std::string name_;
    std::size_t recordLine_ = 0;
    std::size_t line_ = 0;
    bool first_ = true;
};

} // namespace lexara_mdb
