#pragma once
// CSV as RFC 4180 has it: fields joined by commas, a field quoted when it
// holds a comma, a quote or a line break, quotes inside doubled.

#include <ostream>

#include "CsvBytes.h"
#include <string>
#include <string_view>

namespace lexara_mdb {

// Appends one field to a line being built.
void appendCsvField(std::string& line, std::string_view field);

// Lines of CSV gathered in one buffer and handed to the stream in large
// writes: a field is appended to the current line, a line is ended, and the
// buffer goes out when it is full and when the writer is flushed or dropped.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    void field(std::string_view text);
    // A field that `write` appends to the string it is given (the buffer
    // itself, so the text is not copied on its way), quoted afterwards if
    // it needs it.
    template <typename Write>
    void fieldFrom(Write&& write)
    {
        const std::size_t start = startField();
        write(buffer_);
        if (!plainFrom(start))
            quoteFrom(start);
    }
    void endLine();
    void flush();

private:
    std::size_t startField()
    {
        if (lineStarted_)
            buffer_.push_back(',');
        lineStarted_ = true;
        return buffer_.size();
    }
    // Whether the field from `start` to the buffer's end needs no quotes. A
    // short field is looked at in one word, the buffer's last 8 bytes, whose
    // bytes before the field are masked off.
    bool plainFrom(std::size_t start) const
    {
        const std::size_t end = buffer_.size();
        const std::size_t n = end - start;
        if (n > 8 || end < 8)
            return plainFromLong(start);
        return n == 0 ||
               csvbytes::quotedBytes(csvbytes::load8(buffer_.data() + end - 8), csvbytes::kHighBits << (8 * (8 - n))) == 0;
    }
    bool plainFromLong(std::size_t start) const;
    // Quotes the field from `start` to the buffer's end.
    void quoteFrom(std::size_t start);

    std::ostream& out_;
    std::string buffer_;
    bool lineStarted_ = false;
};

} // namespace lexara_mdb
