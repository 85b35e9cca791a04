#include "CsvReader.h"

#include <stdexcept>

namespace lexara_mdb {

std::optional<CsvRecord> CsvReader::next()
{
    if (first_) {
        first_ = false;
        if (in_.peek() == 0xEF) { // a UTF-8 byte order mark
            char bom[3];
            in_.read(bom, 3);
        }
    }
    int c = in_.get();
    if (c == EOF)
        return std::nullopt;
    ++line_;
    recordLine_ = line_;
    CsvRecord record(1);
    bool inQuotes = false;
    std::size_t quoteLine = 0;
    for (;; c = in_.get()) {
        if (c == EOF) {
            if (inQuotes)
                throw std::runtime_error(name_ + " line " + std::to_string(quoteLine) +
                                         ": the quoted field that opens here is never closed");
            return record;
        }
        if (inQuotes) {
            if (c == '"') {
                if (in_.peek() == '"')
                    record.back().text += char(in_.get());
                else
                    inQuotes = false;
            } else {
                if (c == '\n')
                    ++line_;
                record.back().text += char(c);
            }
            continue;
        }
        if (c == '"' && record.back().text.empty() && !record.back().quoted) {
            inQuotes = true;
            quoteLine = line_;
            record.back().quoted = true;
        } else if (c == ',') {
            record.emplace_back();
        } else if (c == '\r' && in_.peek() == '\n') {
            in_.get();
            return record;
        } else if (c == '\n') {
            return record;
        } else {
            record.back().text += char(c);
        }
    }
}

} // namespace lexara_mdb
