#pragma once
// An open Access database for reading: the facade over the pager, the header,
// the catalogue, table definitions and the row walk. Every error is a
// jet::Error whose message names the file.
//
// Each call that reads the file (opening, tableDef, forEachRow, readRow,
// scan's start) holds the file's shared lock while it reads: it waits for a
// writer at work, rolls back a change a writer that died left unfinished, and
// drops cached pages when another process has changed the file since the
// last call. The catalogue is read again only on reloadCatalog(), so that
// references into it stay valid. Do not write to the same file from
// inside a forEachRow visitor: the write would wait for the read's own lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jet/read/Catalog.h"
#include "text/CodePage.h"
#include "jet/base/Error.h"
#include "jet/format/Header.h"
#include "jet/storage/Pager.h"
#include "jet/read/RowScanner.h"
#include "jet/format/TableDef.h"
#include "jet/format/Value.h"

namespace jet {

class Database {
public:
    // Opens a database file, or a database held in memory (named `name` in errors).
    static Database open(const std::string& path);
    static Database openMemory(std::vector<std::uint8_t> bytes, std::string name = "<memory>");
    explicit Database(std::unique_ptr<PageSource> source);

    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    const std::string& name() const { return pager_->name(); }
    const Header& header() const { return header_; }
    const Format& format() const { return *header_.format; }
    // The code page of Jet 3 texts (from the header; Windows-1252 when it names
    // none this engine knows). Jet 4 texts are Unicode and ignore it.
    text::CodePage codePage() const { return codePage_; }
    void setCodePage(text::CodePage cp) { codePage_ = cp; }
    Pager& pager() { return *pager_; }

    // Why a journal beside the file was left alone (it belongs to another file), or "".
    std::string journalNote() const { return pager_->journalNote(); }

    // The catalogue as of the last read (read it again with reloadCatalog()).
    const std::vector<CatalogEntry>& catalog() const { return catalog_; }
    void reloadCatalog();
    // The names of the user tables, in catalogue order.
    std::vector<std::string> tableNames() const;
    // The catalogue entry of a table (any kind), its name compared without case.
    std::optional<CatalogEntry> findTable(std::string_view tableName) const;

    // The definition of a table; throws jet::Error when there is none so named.
    TableDef tableDef(std::string_view tableName);
    TableDef tableDefAt(std::uint32_t page, std::string tableName);

    // A walk over the live rows (see RowScanner).
    RowScanner scan(const TableDef& table);
    RowScanner scan(TableDef&&) = delete; // the scanner keeps a reference to the definition

    using RowVisitor = std::function<void(RowId, const std::vector<Value>&)>;
    // Calls visit for every live row, in page order, with values reused from
    // row to row.
    void forEachRow(const TableDef& table, const RowVisitor& visit);

    using ScanVisitor = std::function<void(RowScanner&)>;
    // Calls visit for every live row with the scanner on it, all under one
    // hold of the shared lock as forEachRow; the visitor takes what it needs
    // (values, or texts with RowScanner::appendText).
    void walkRows(const TableDef& table, const ScanVisitor& visit);

    // The row at `id`, or false when that slot holds a deleted row.
    bool readRow(const TableDef& table, RowId id, std::vector<Value>& values);

    // Runs f, turning any jet::Error without a file name into one naming this database.
    template <typename F>
    decltype(auto) named(F&& f) const
    {
        try {
            return f();
        } catch (const Error& e) {
            if (!e.file().empty())
                throw;
            throw Error(name(), e.reason());
        }
    }

private:
    // The shared lock for one read.
    Pager::ReadHold reading();
    void applyResultTypes(TableDef& def);

    std::unique_ptr<Pager> pager_;
    Header header_;
    text::CodePage codePage_ = text::CodePage::Windows1252;
    std::vector<CatalogEntry> catalog_;
};

} // namespace jet
