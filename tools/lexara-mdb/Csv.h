#pragma once
// CSV as RFC 4180 has it: fields joined by commas, a field quoted when it
// holds a comma, a quote or a line break, quotes inside doubled.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "CsvBytes.h"

namespace lexara_mdb {

// Lines of CSV gathered in one buffer and handed to the stream in large
// writes: a field is added to the current line, a line is ended, and the
// buffer goes out when it is full and when the writer is flushed or dropped.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    void field(std::string_view text);
    // A field that `write` appends to the string it is given.
    template <typename Write>
    void fieldFrom(Write&& write)
    {
        scratch_.clear();
        write(scratch_);
        field(scratch_);
    }
    // A field that `write` puts straight into the buffer: it is given a
    // pointer with `room` bytes behind it and gives back the end of what it
    // wrote. The field is quoted afterwards if it needs it.
    template <typename Write>
    void fieldAt(std::size_t room, Write&& write)
    {
        const std::size_t start = startField(room);
        char* end = write(data_.get() + start);
        size_ = static_cast<std::size_t>(end - data_.get());
        if (!plainFrom(start))
            quoteFrom(start);
    }
    void endLine();
    void flush();

private:
    // The comma before a field that is not the line's first, with room for
    // `room` more bytes after it; gives where the field starts.
    std::size_t startField(std::size_t room)
    {
        if (capacity_ - size_ < room + 1)
            makeRoom(room + 1);
        if (lineStarted_)
            data_[size_++] = ',';
        lineStarted_ = true;
        return size_;
    }
    void makeRoom(std::size_t bytes);
    // Whether the field from `start` to the buffer's end needs no quotes. A
    // short field is looked at in one word, the buffer's last 8 bytes, whose
    // bytes before the field are masked off.
    bool plainFrom(std::size_t start) const
    {
        const std::size_t n = size_ - start;
        if (n > 8 || size_ < 8)
            return plainFromLong(start);
        return n == 0 ||
               csvbytes::quotedBytes(csvbytes::load8(data_.get() + size_ - 8), csvbytes::kHighBits << (8 * (8 - n))) == 0;
    }
    bool plainFromLong(std::size_t start) const;
    // Quotes the field from `start` to the buffer's end.
    void quoteFrom(std::size_t start);

    std::ostream& out_;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool lineStarted_ = false;
    std::string scratch_; // fieldFrom's text, and a field being quoted
};

} // namespace lexara_mdb
