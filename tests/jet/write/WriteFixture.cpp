/*
 * Builds the scratch copies and byte images the writing tests work on, and runs mdbtools commands
 * to read files back. Each copyOf call makes a writable copy in a fresh folder from scratchDir,
 * whose path goes into a file-scope Cleanup that removes the folders when the program ends. The
 * relationship helpers open the file raw through RawFile, read MSysRelationships inside one
 * PageTransaction and write through RowWriter, finishing it before the transaction commits.
 * mdbExport, mdbExportWarnings and mdbTables run commands through runLines, which cuts output into
 * records; splitLine, joinLine and quoted work on those records.
 */
#include "WriteFixture.h"

#include "jet/format/CellValue.h"

#include "jet/storage/Journal.h"
#include "jet/os/OsFile.h"

#include <stdexcept>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>

#include "Fixture.h"
#include "jet/read/Database.h"
#include "jet/storage/PageTransaction.h"
#include "jet/format/RowImage.h"
#include "jet/write/RowWriter.h"
#include "jet/format/TableDefWriter.h"
#include "jet/write/LiveRows.h"
#include "jet/format/TextEncoder.h"

namespace fs = std::filesystem;

namespace wfix {

jet::writer::NewTable wordsTable()
{
    using jet::writer::NewColumn;
    return {"Slovicka",
            {NewColumn{"ID", jet::ColumnType::Long, 0, true}, NewColumn{"Universal", jet::ColumnType::Text, 255, false},
             NewColumn{"Czech", jet::ColumnType::Text, 255, false}, NewColumn{"Note", jet::ColumnType::Text, 255, false}}};
}
namespace {

// Holds every folder scratchDir made; its destructor runs at normal program exit, so folders stay
// behind if the process aborts or dies on a signal.
struct Cleanup {
    std::vector<std::string> dirs;
    ~Cleanup()
    {
        // Setting LEXARA_KEEP_SCRATCH to any value, even an empty one, keeps the folders for
        // inspection.
        if (std::getenv("LEXARA_KEEP_SCRATCH"))
            return;
        // The error_code overload keeps a folder that cannot be removed from throwing out of a
        // destructor during exit.
        std::error_code ec;
        for (const auto& d : dirs)
            fs::remove_all(d, ec);
    }
};
// One instance for the whole program, shared by every scratchDir call.
Cleanup cleanup;

// Wraps s in single quotes for the shell that popen uses; an embedded quote becomes '\'' (close,
// escaped quote, reopen), so it's.mdb becomes 'it'\''s.mdb' and reaches the command as one word.
std::string shellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Reads all of the command's output before closing the pipe; ok is true only when the command
// exited normally with status 0, and a popen failure gives ok false and no lines.
std::vector<std::string> runLines(const std::string& command, bool& ok)
{
    std::vector<std::string> lines;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        ok = false;
        return lines;
    }
    std::string current;
    char buf[65536];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        current.append(buf, n);
    // pclose waits for the command; one killed by a signal fails WIFEXITED and counts as not ok
    // even if output was read.
    int status = pclose(p);
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // One record a line, except where a quoted field holds a line break.
    std::string line;
    // A doubled quote inside a field toggles the state twice and leaves it unchanged, while a
    // newline between quotes stays in the record: a,"x\ny"\nb gives the two records a,"x\ny" and
    // b.
    bool inQuotes = false;
    for (char c : current) {
        if (c == '"')
            inQuotes = !inQuotes;
        if (c == '\n' && !inQuotes) {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A last record without a trailing newline is kept; output ending in a newline adds no empty
    // record, and empty output gives no lines.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}


// A file opened past the public interface, with its format: for setting up
// what that interface rightly refuses (rows of the system tables).
struct RawFile {
    std::unique_ptr<jet::os::File> file;
    jet::writer::WriteFormat format;

    // A failed open or a nonzero result from the first read throws, so format is only taken from a
    // header that was read.
    RawFile(const std::string& path, jet::os::File::Mode mode)
    {
        int error = 0;
        file = jet::os::File::open(path, mode, error);
        std::uint8_t head[4096] = {};
        if (!file || file->read(0, {head, sizeof head}) != 0)
            throw std::runtime_error("cannot open " + path);
        // The format read here gives the page size, code page and format() that the transactions
        // and decoding below rely on.
        format = jet::writer::readWriteFormat(head, sizeof head);
    }
};

// MSysRelationships as the writer reads it, inside tx.
jet::TableDef relationshipTable(const std::string& path, jet::writer::PageTransaction& tx,
                                const jet::writer::WriteFormat& f)
{
    // The read-only Database is used only to find the definition page; the definition itself is
    // read through tx, the transaction the caller then writes in.
    const auto entry = jet::Database::open(path).findTable("MSysRelationships");
    if (!entry)
        throw std::runtime_error("no relationships in " + path);
    jet::TableDef t = jet::writer::readTable(tx, f, entry->tableDefPage());
    t.name = "MSysRelationships";
    return t;
}

} // namespace

std::string scratchDir()
{
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder with owner-only access,
    // so templ holds the final path afterwards.
    std::string templ = (fs::temp_directory_path() / "lexara-write-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("cannot make a scratch folder");
    // Recorded only after mkdtemp succeeds, so Cleanup removes only folders this program created.
    cleanup.dirs.push_back(templ);
    return templ;
}

std::string copyOf(const std::string& sharedFile)
{
    // Any slash marks a path copied as given; a bare name is looked up through fixture::mdbPath.
    // The copy keeps only the file name, and a new folder per call keeps two copies of one file
    // apart.
    const bool path = sharedFile.find('/') != std::string::npos;
    std::string target = scratchDir() + "/" + fs::path(sharedFile).filename().string();
    fs::copy_file(path ? sharedFile : fixture::mdbPath(sharedFile), target);
    // Shared files may be read-only; the copy is set to read and write for its owner alone so the
    // writer can open it for writing.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    return target;
}

// A missing file gives an empty vector rather than an error, since the stream simply yields
// nothing.
std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file is opened read-only and the transaction is dropped without a commit.
std::vector<jet::writer::Relationship> relationships(const std::string& path)
{
    RawFile raw(path, jet::os::File::Mode::Read);
    jet::writer::PageTransaction tx(*raw.file, raw.format.pageSize);
    return jet::writer::readRelationships(tx, raw.format);
}

// A relationship of several columns has one row per column pair, and every row with the name is
// updated; ids are collected during the scan and grbit is rewritten only after it.
void setRelationshipFlags(const std::string& path, const std::string& relationship, std::uint32_t flags)
{
    RawFile raw(path, jet::os::File::Mode::ReadWrite);
    const jet::writer::WriteFormat& f = raw.format;
    jet::writer::PageTransaction tx(*raw.file, f.pageSize);
    jet::TableDef t = relationshipTable(path, tx, f);
    std::vector<jet::RowId> rows;
    // Position of szRelationship among the columns, by pointer difference; it indexes the cells
    // splitRow returns.
    const std::size_t nameAt = std::size_t(t.findColumn("szRelationship") - t.columns.data());
    jet::writer::forEachRow(tx, f, t, [&](const jet::writer::LiveRow& row) {
        auto cells = jet::writer::splitRow(t, f, row.bytes);
        const auto& b = cells[nameAt].bytes;
        jet::Value value;
        // The name is decoded with the file's format and code page, so it is compared as text
        // rather than as raw bytes.
        jet::decodeTextCell(f.format(), f.codePage, jet::ByteSpan(b), value);
        const std::string name = std::get<std::string>(value);
        if (name == relationship)
            rows.push_back(jet::RowId{row.home.page, std::uint16_t(row.home.row)});
        // Returning true continues the scan, so every matching row is collected, not only the
        // first.
        return true;
    });
    // An unknown name throws before anything is written.
    if (rows.empty())
        throw std::runtime_error("no relationship " + relationship + " in " + path);
    jet::writer::RowWriter w(tx, f);
    for (auto id : rows)
        w.update(t, id, {{"grbit", std::to_string(flags)}});
    // RowWriter is finished before the transaction commits, the same order addRelationship keeps.
    w.finish();
    tx.commit();
}

// Every row shares name, flags and tables, carries ccolumn as the number of pairs and icolumn as
// the pair's position: a two-column key gives rows with icolumn 0 and 1, each with ccolumn 2.
// referencedColumns.at throws out_of_range before finish and commit if it is shorter than columns.
void addRelationship(const std::string& path, const jet::writer::Relationship& r)
{
    RawFile raw(path, jet::os::File::Mode::ReadWrite);
    const jet::writer::WriteFormat& f = raw.format;
    jet::writer::PageTransaction tx(*raw.file, f.pageSize);
    jet::TableDef t = relationshipTable(path, tx, f);
    jet::writer::RowWriter w(tx, f);
    for (std::size_t i = 0; i < r.columns.size(); ++i)
        w.insert(t, {{"szRelationship", r.name},
                     {"grbit", std::to_string(r.flags)},
                     {"ccolumn", std::to_string(r.columns.size())},
                     {"icolumn", std::to_string(i)},
                     {"szObject", r.table},
                     {"szColumn", r.columns[i]},
                     {"szReferencedObject", r.referencedTable},
                     {"szReferencedColumn", r.referencedColumns.at(i)}});
    w.finish();
    tx.commit();
}

void giveForeignSortOrder(const std::string& path, const std::string& table, const std::string& column)
{
    std::size_t at = 0;
    {
        // The reader is scoped so it is closed before the file is rewritten, and the byte is
        // changed outside the writer.
        auto db = jet::Database::open(path);
        const jet::TableDef t = db.tableDef(table);
        const jet::Column* c = t.findColumn(column);
        // entryOffset counts within the definition's first page, so an offset at or past the page
        // size would not lie on that page.
        if (!c || c->entryOffset >= db.format().pageSize)
            throw std::runtime_error("no column " + column + " on the first definition page of " + table);
        // With 4096-byte pages, definition page 2, entryOffset 100 and columnSortOrderOffset k,
        // the byte is at 8192 + 100 + k.
        at = std::size_t(t.page) * db.format().pageSize + c->entryOffset + db.format().columnSortOrderOffset;
    }
    auto bytes = fileBytes(path);
    bytes.at(at) = 0x05; // 0x0409 General becomes 0x0405 Czech
    // The whole file is written back at its old length, so every other byte stays as it was.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool exists(const std::string& path) { return fs::exists(path); }

// Standard error is discarded; ok carries mdb-export's exit status and lines its records, the
// header first.
Export mdbExport(const std::string& file, const std::string& table)
{
    Export e;
    e.lines = runLines("mdb-export " + shellQuote(file) + " " + shellQuote(table) + " 2>/dev/null", e.ok);
    return e;
}

// stderr is pointed at the pipe before stdout goes to /dev/null, so only the error output is read;
// the exit status is ignored.
std::string mdbExportWarnings(const std::string& file, const std::string& table)
{
    bool ok = false;
    std::string text;
    for (const auto& line : runLines("mdb-export " + shellQuote(file) + " " + shellQuote(table) + " 2>&1 >/dev/null", ok))
        text += line + "\n";
    return text;
}

std::vector<std::string> mdbTables(const std::string& file)
{
    bool ok = false;
    return runLines("mdb-tables -S -1 " + shellQuote(file) + " 2>/dev/null", ok);
}

// Commas inside quotes stay in the field: a,"b,c",d gives a, "b,c" and d. An empty line gives one
// empty field, and a trailing comma adds an empty last one.
std::vector<std::string> splitLine(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"')
            inQuotes = !inQuotes;
        if (c == ',' && !inQuotes)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Since splitLine keeps every character but separating commas, joinLine(splitLine(l)) gives back
// l.
std::string joinLine(const std::vector<std::string>& fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i)
        out += (i ? "," : "") + fields[i];
    return out;
}

// Each quote in text is doubled: say "hi" becomes "say ""hi""".
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace wfix

namespace wfix {

// Compares the images a page at a time: pages of after that differ from before are journaled with
// both images, pages past before's end with no old image, and equal pages are left out. Both
// images must be whole 4096-byte pages with after no shorter, since each span reads a full page.
void writeJournal(const std::string& db, const std::vector<std::uint8_t>& before,
                  const std::vector<std::uint8_t>& after)
{
    constexpr std::size_t kPage = 4096;
    int error = 0;
    auto file = jet::os::File::open(db, jet::os::File::Mode::Read, error);
    if (!file)
        throw std::runtime_error("cannot open " + db);
    std::vector<jet::writer::journal::PageChange> changes;
    for (std::size_t at = 0; at < after.size(); at += kPage) {
        const std::span<const std::uint8_t> now(after.data() + at, kPage);
        if (at < before.size()) {
            const std::span<const std::uint8_t> was(before.data() + at, kPage);
            if (!std::equal(was.begin(), was.end(), now.begin()))
                changes.push_back({std::uint32_t(at / kPage), was, now});
        } else {
            // A page past before's end was added by the change: before of 2 pages and after of 3
            // journal page 2 with an empty old span.
            changes.push_back({std::uint32_t(at / kPage), {}, now});
        }
    }
    jet::writer::journal::write(*file, kPage, before.size(), after.size(), changes);
}

// bytes is taken by value, so the caller's vector is untouched; it grows with zeros when part
// reaches past the end, so 10 bytes with a 4-byte part at 8 become 12.
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> bytes, std::size_t at, const std::vector<std::uint8_t>& part)
{
    if (bytes.size() < at + part.size())
        bytes.resize(at + part.size(), 0);
    std::copy(part.begin(), part.end(), bytes.begin() + std::ptrdiff_t(at));
    return bytes;
}

} // namespace wfix
