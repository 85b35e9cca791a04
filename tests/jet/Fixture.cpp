/*
 * Finds the shared test databases under the folder fixed at build time, reads a file whole into
 * bytes, and maps rows and fields of an opened database back to byte offsets in that file so tests
 * can patch an in-memory copy. locateField and rowIdAt both walk a table in scan order through
 * scanTo. An offset is the page number times the page size plus the position inside that page.
 * put16, put32 and patchHeader write into such a copy, and readEverything decodes every row of
 * every table and counts them.
 */
#include "Fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "jet/format/Header.h"

namespace fixture {

std::string testDataDir()
{
    // LEXARA_TESTDATA_DIR must be a string literal, since it is joined to "/mdb" at compile time.
    return LEXARA_TESTDATA_DIR "/mdb";
}

std::string mdbPath(const std::string& file)
{
    return testDataDir() + "/" + file;
}

std::vector<std::string> allMdbFiles()
{
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(testDataDir()))
        if (e.path().extension() == ".mdb")
            files.push_back(e.path().string());
    // Directory order is unspecified, so sorting keeps the file order the same from run to run; an
    // empty folder throws rather than letting a test loop over nothing.
    std::sort(files.begin(), files.end());
    if (files.empty())
        throw std::runtime_error("no test databases in " + testDataDir());
    return files;
}

std::string accdbPath(const std::string& file)
{
    return LEXARA_TESTDATA_DIR "/accdb/" + file;
}

std::vector<std::string> allAccdbFiles()
{
    const std::string dir = LEXARA_TESTDATA_DIR "/accdb";
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".accdb")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    if (files.empty())
        throw std::runtime_error("no test databases in " + dir);
    return files;
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // The stream is opened in binary mode, so the vector holds the file's exact bytes.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

namespace {

jet::RowScanner scanTo(jet::Database& db, const jet::TableDef& def, std::size_t n)
{
    jet::RowScanner s = db.scan(def);
    // The loop calls next() n+1 times: n = 0 stops on the first row. It throws if the table has
    // fewer rows.
    for (std::size_t i = 0; i <= n; ++i)
        if (!s.next())
            throw std::runtime_error("table " + def.name + " has fewer rows than asked for");
    return s;
}

} // namespace

FieldLocation locateField(jet::Database& db, const std::string& table, std::size_t n, const std::string& column)
{
    const jet::TableDef def = db.tableDef(table);
    jet::RowScanner s = scanTo(db, def, n);
    const int c = def.columnIndex(column);
    if (c < 0)
        throw std::runtime_error("no column " + column);
    // A moved row's bytes lie on another page than its slot's page, so an offset computed from
    // rowId().page would point at the wrong bytes.
    if (s.moved())
        throw std::runtime_error("row " + std::to_string(n) + " of " + table + " was moved; pick another");
    const jet::PageRef page = db.pager().page(s.rowId().page);
    // The row's offset inside its page is found by subtracting the page buffer's start from the
    // row's first byte.
    const std::size_t rowStart = static_cast<std::size_t>(s.rowBytes().data() - page->data());
    const auto& f = s.fields()[static_cast<std::size_t>(c)];
    // For example, page 3 with 4096-byte pages, the row at 4000 and the field at 10 inside it give
    // 3*4096+4000+10 = 16298.
    return {static_cast<std::size_t>(s.rowId().page) * db.pager().pageSize() + rowStart + f.offset, f.length};
}

jet::RowId rowIdAt(jet::Database& db, const std::string& table, std::size_t n)
{
    const jet::TableDef def = db.tableDef(table);
    return scanTo(db, def, n).rowId();
}

std::size_t tableDefOffset(jet::Database& db, const std::string& table)
{
    const auto entry = db.findTable(table);
    if (!entry)
        throw std::runtime_error("no table " + table);
    // This is the start of the definition's page, not of a field within it.
    return static_cast<std::size_t>(entry->tableDefPage()) * db.pager().pageSize();
}

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    // The value is stored little-endian, low byte first, so 0x0405 becomes 05 04.
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    // The low 16 bits are written first, which keeps the whole 32-bit value little-endian.
    put16(b, at, static_cast<std::uint16_t>(v));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

void patchHeader(std::vector<std::uint8_t>& file, std::size_t offset, const std::vector<std::uint8_t>& bytes)
{
    // A zero byte at 0x14 picks the Jet 3 layout; any other value picks Jet 4. The choice also
    // sets how much of page 0 is copied.
    const jet::Format& f = file.at(0x14) == 0 ? jet::jet3Format() : jet::jet4Format();
    std::vector<std::uint8_t> page0(file.begin(), file.begin() + f.pageSize);
    // toggleHeaderMask runs on both sides of the write, so the patch lands in unmasked bytes and
    // page 0 is stored masked again.
    jet::toggleHeaderMask(f, page0);
    std::copy(bytes.begin(), bytes.end(), page0.begin() + static_cast<std::ptrdiff_t>(offset));
    jet::toggleHeaderMask(f, page0);
    std::copy(page0.begin(), page0.end(), file.begin());
}

std::size_t readEverything(jet::Database& db)
{
    std::size_t rows = 0;
    for (const auto& entry : db.catalog()) {
        // Only table entries have rows to walk; system tables pass this test too.
        if (!entry.isTable())
            continue;
        const jet::TableDef def = db.tableDefAt(entry.tableDefPage(), entry.name);
        // Each row is fully decoded even though its values are thrown away, so a damaged row
        // anywhere surfaces here.
        db.forEachRow(def, [&](jet::RowId, const std::vector<jet::Value>&) { ++rows; });
    }
    return rows;
}

} // namespace fixture
