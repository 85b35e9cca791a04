#include "Csv.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace lexara_mdb {

namespace {

// The bytes that make a field need quotes.
constexpr std::array<bool, 256> kQuoted = [] {
    std::array<bool, 256> table{};
    table[static_cast<unsigned char>(',')] = true;
    table[static_cast<unsigned char>('"')] = true;
    table[static_cast<unsigned char>('\r')] = true;
    table[static_cast<unsigned char>('\n')] = true;
    return table;
}();

constexpr std::size_t kBufferSize = 64 * 1024;

// Where the first byte that needs quotes lies, or the field's size.
std::size_t firstQuoted(std::string_view field)
{
    std::size_t i = 0;
    while (i + 8 <= field.size() && csvbytes::quotedBytes(csvbytes::load8(field.data() + i)) == 0)
        i += 8;
    while (i < field.size() && !kQuoted[static_cast<unsigned char>(field[i])])
        ++i;
    return i;
}

} // namespace

// Writes the field at p quoted, its quotes doubled (at most 2 n + 2 bytes);
// gives the end.
char* putQuoted(char* p, std::string_view field)
{
    *p++ = '"';
    for (char c : field) {
        if (c == '"')
            *p++ = '"';
        *p++ = c;
    }
    *p++ = '"';
    return p;
}

CsvWriter::CsvWriter(std::ostream& out)
    : out_(out), data_(std::make_unique_for_overwrite<char[]>(kBufferSize + 4096)), capacity_(kBufferSize + 4096)
{
}

CsvWriter::~CsvWriter()
{
    flush();
}

void CsvWriter::makeRoom(std::size_t bytes)
{
    flush();
    if (capacity_ < bytes) {
        data_ = std::make_unique_for_overwrite<char[]>(bytes);
        capacity_ = bytes;
    }
}

void CsvWriter::field(std::string_view text)
{
    const std::size_t start = startField(text.size());
    std::memcpy(data_.get() + start, text.data(), text.size());
    size_ = start + text.size();
    if (!plainFrom(start))
        quoteFrom(start);
}

bool CsvWriter::plainFromLong(std::size_t start) const
{
    using namespace csvbytes;
    const char* data = data_.get();
    const std::size_t end = size_;
    std::size_t i = start;
    for (; i + 8 <= end; i += 8)
        if (quotedBytes(load8(data + i)) != 0)
            return false;
    const std::size_t rest = end - i;
    if (rest == 0)
        return true;
    if (end < 8) // too near the buffer's start to look back
        return firstQuoted(std::string_view(data + i, rest)) == rest;
    // The last 8 bytes of the buffer, of which the field's last `rest` are
    // the high ones; the bytes before them were looked at already or belong
    // to earlier fields.
    return quotedBytes(load8(data + end - 8), kHighBits << (8 * (8 - rest))) == 0;
}

void CsvWriter::quoteFrom(std::size_t start)
{
    // The field is taken out and written again quoted; making room for that
    // may hand what comes before it (its comma too) to the stream first.
    scratch_.assign(data_.get() + start, size_ - start);
    size_ = start;
    const std::size_t quoted = 2 * scratch_.size() + 2;
    if (capacity_ - size_ < quoted)
        makeRoom(quoted);
    size_ = static_cast<std::size_t>(putQuoted(data_.get() + size_, scratch_) - data_.get());
}

void CsvWriter::endLine()
{
    if (capacity_ == size_)
        makeRoom(1);
    data_[size_++] = '\n';
    lineStarted_ = false;
    if (size_ >= kBufferSize)
        flush();
}

void CsvWriter::flush()
{
    if (size_ > 0) {
        out_.write(data_.get(), static_cast<std::streamsize>(size_));
        size_ = 0;
    }
}

} // namespace lexara_mdb
