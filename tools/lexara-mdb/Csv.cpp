#include "Csv.h"

#include <array>
#include <cstdint>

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

void appendCsvField(std::string& line, std::string_view field)
{
    const std::size_t i = firstQuoted(field);
    if (i == field.size()) {
        line.append(field);
        return;
    }
    line.push_back('"');
    std::size_t from = 0;
    for (std::size_t q = field.find('"', i); q != std::string_view::npos; q = field.find('"', q + 1)) {
        line.append(field.substr(from, q + 1 - from)); // the quote, then its double below
        from = q;
    }
    line.append(field.substr(from));
    line.push_back('"');
}

CsvWriter::CsvWriter(std::ostream& out) : out_(out)
{
    buffer_.reserve(kBufferSize + 4096);
}

CsvWriter::~CsvWriter()
{
    flush();
}

void CsvWriter::field(std::string_view text)
{
    startField();
    appendCsvField(buffer_, text);
}

bool CsvWriter::plainFromLong(std::size_t start) const
{
    using namespace csvbytes;
    const char* data = buffer_.data();
    const std::size_t end = buffer_.size();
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
    const std::string_view text(buffer_.data() + start, buffer_.size() - start);
    const std::string copy(text);
    buffer_.resize(start);
    appendCsvField(buffer_, copy);
}

void CsvWriter::endLine()
{
    buffer_.push_back('\n');
    lineStarted_ = false;
    if (buffer_.size() >= kBufferSize)
        flush();
}

void CsvWriter::flush()
{
    if (!buffer_.empty()) {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }
}

} // namespace lexara_mdb
