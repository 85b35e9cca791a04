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

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any of 8 bytes is the byte c (exact: the lowest zero byte of
// w ^ c is always seen, and borrows come only from zero bytes).
bool holds(std::uint64_t w, unsigned char c)
{
    const std::uint64_t x = w ^ (kOnes * c);
    return ((x - kOnes) & ~x & kHighBits) != 0;
}

// Whether any of 8 bytes is below c (c at most 0x80).
bool holdsBelow(std::uint64_t w, unsigned char c)
{
    return ((w - kOnes * c) & ~w & kHighBits) != 0;
}

// Whether none of 8 bytes needs quotes. All four such bytes lie below '-':
// a group without such a byte (most words) needs no closer look.
bool plain8(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (!holdsBelow(w, ',' + 1))
        return true;
    return !(holds(w, ',') || holds(w, '"') || holds(w, '\r') || holds(w, '\n'));
}

// Where the first byte that needs quotes lies, or the field's size.
std::size_t firstQuoted(std::string_view field)
{
    std::size_t i = 0;
    while (i + 8 <= field.size() && plain8(field.data() + i))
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

std::size_t CsvWriter::startField()
{
    if (lineStarted_)
        buffer_.push_back(',');
    lineStarted_ = true;
    return buffer_.size();
}

void CsvWriter::quoteFrom(std::size_t start)
{
    const std::string_view text(buffer_.data() + start, buffer_.size() - start);
    if (firstQuoted(text) == text.size())
        return;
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
