/*
 * Checks what a write transaction is about to meet by reading it with the reader's own code,
 * through a Database built over the transaction's pages rather than the file. table() creates that
 * reader on first use, finds the table in the catalogue, refuses system tables unless told
 * otherwise, and caches the reader's definition by its definition page. structures() and
 * calculatedColumns() then work from that cached definition. page() runs as the transaction's page
 * check: it reads each data page of a cached table row by row, and only the row slots of any other
 * data page. Reader failures are rethrown as user errors that name the table.
 */
#include "jet/write/WriteCheck.h"
#include "text/Names.h"

#include "jet/format/DataPage.h"
#include "jet/read/Database.h"
#include "jet/index/IndexPages.h"
#include "jet/storage/PageTransaction.h"
#include "jet/storage/TransactionSource.h"
#include "jet/format/UsageMap.h"
#include "jet/base/Error.h"

#include <map>
#include <optional>

namespace jet::writer {

struct WriteCheck::Reader {
    Reader(PageTransaction& t, std::string p) : tx(t), path(std::move(p)) {}

    PageTransaction& tx;
    std::string path;
    std::optional<Database> db;
    // The key is the definition page, the value pageOwner gives for a data page, so page() can
    // find the table that owns one.
    std::map<std::uint32_t, TableDef> tables; // by definition page; nodes stay put

    // The reader's cache may hold pages the transaction has changed since.
    Pager& pager()
    {
        Pager& p = db->pager();
        p.setPageSize(p.pageSize());
        return p;
    }

    // Runs f; a reader's failure is passed on to the user, naming the table.
    template <typename F>
    void asUserError(const std::string& table, F&& f)
    {
        try {
            f();
        } catch (const Error& e) {
            // An error already meant for the user passes unchanged. Any other error is converted,
            // and it gets this table's name only if it names none yet.
            if (e.isForUser())
                throw;
            Error refused = Error::forUser(e);
            if (refused.table().empty())
                refused.setTable(table);
            throw refused;
        }
    }

    // As the row walk names its failures.
    template <typename F>
    void asTable(const TableDef& def, F&& f)
    {
        // The inner catch adds table and file context with within() before asUserError turns the
        // error into one for the user.
        asUserError(def.name, [&] {
            try {
                f();
            } catch (const Error& e) {
                throw e.within("table \"" + def.name + "\"", path);
            }
        });
    }
};

WriteCheck::WriteCheck(PageTransaction& tx, std::string path) : r_(std::make_unique<Reader>(tx, std::move(path)))
{
    // The callback captures this, so the destructor clears it again and the transaction never
    // calls into a destroyed check.
    tx.setPageCheck([this](std::uint32_t number) { page(number); });
}

WriteCheck::~WriteCheck()
{
    r_->tx.setPageCheck(nullptr);
}

bool isSystemTableName(const std::string& name)
{
    // Only the first four characters are compared. The length test means a shorter name such as
    // "MSy" never counts, while "MSysObjects" does.
    return name.size() >= 4 && text::sameName(std::string_view(name).substr(0, 4), "MSys");
}

CheckedTable WriteCheck::table(const std::string& table, SystemTables system)
{
    CheckedTable out;
    r_->asUserError(table, [&] {
        // Until this first call builds the reader, page() returns early, because there are no
        // definitions to check pages against.
        if (!r_->db)
            r_->db.emplace(std::make_unique<TransactionSource>(r_->tx, r_->path));
        Database& db = *r_->db;
        std::optional<CatalogEntry> entry = db.findTable(table);
        bool isSystem = isSystemTableName(table);
        if (entry) {
            out = {entry->name, entry->tableDefPage()};
            // Any one of the asked name, the catalogue's flag or the catalogue's spelling is
            // enough to mark the table as a system table.
            isSystem = isSystem || entry->isSystem() || isSystemTableName(entry->name);
        } else if (system == SystemTables::AllowForNewFile && text::sameName(table, "MSysObjects")) {
            // A new file's catalogue does not list itself yet; it is always defined on page 2.
            out = {"MSysObjects", kCatalogPage};
        } else {
            throw Error::forUser("the database has no table named " + table);
        }
        if (isSystem && system == SystemTables::Refuse)
            throw Error::forUser("table " + out.name +
                                     " is a system table of the database, which this engine does not write; "
                                     "the file was left unchanged",
                                 ErrorKind::Refused);
        // Called here for its effect on the reader's cache, not for its result, so the definition
        // is read as the transaction now has it.
        r_->pager();
        // A second call for the same table replaces the cached definition with one read now.
        r_->tables.insert_or_assign(out.tdefPage, db.tableDefAt(out.tdefPage, out.name));
    });
    return out;
}

void WriteCheck::structures(const TableDef& layout)
{
    auto found = r_->tables.find(layout.page);
    // A layout whose table never went through table() is left unchecked.
    if (found == r_->tables.end())
        return;
    const TableDef& def = found->second;
    r_->asTable(def, [&] {
        Pager& pager = r_->pager();
        const Format& format = r_->db->format();
        readUsageMap(pager, format, def.usageMap);
        readUsageMap(pager, format, def.freeMap);
        for (const Column& c : layout.columns)
            if (c.longValueMap)
                readUsageMap(pager, format, *c.longValueMap);
        // Every real index is walked in full. Only the first fault of the first damaged index is
        // reported, numbered by its position in realIndexes.
        for (std::size_t i = 0; i < def.realIndexes.size(); ++i) {
            const IndexWalk walk = walkIndex(pager, format, def, def.realIndexes[i]);
            if (!walk.faults.empty())
                throw Error("index " + std::to_string(i) + " is damaged: " + walk.faults.front());
        }
    });
}

void WriteCheck::calculatedColumns(TableDef& layout) const
{
    auto found = r_->tables.find(layout.page);
    if (found == r_->tables.end())
        return;
    const TableDef& def = found->second;
    // Columns are paired by position and used only where both sides carry the same column number.
    // The loop stops at the end of the shorter list.
    for (std::size_t i = 0; i < layout.columns.size() && i < def.columns.size(); ++i) {
        Column& c = layout.columns[i];
        if (!c.isCalculated() || def.columns[i].number != c.number)
            continue;
        c.type = def.columns[i].type;
        c.expression = def.columns[i].expression;
    }
}

void WriteCheck::page(std::uint32_t number)
{
    if (!r_->db)
        return;
    const std::uint8_t* p = r_->tx.peek(number);
    // Only data pages are read here; other page kinds are skipped.
    if (p[0] != kPageData)
        return; // definitions, maps and index trees are read whole above
    const std::uint32_t owner = pageOwner(p);
    Pager& pager = r_->pager();
    const Format& format = r_->db->format();
    auto table = r_->tables.find(owner);
    if (table != r_->tables.end()) {
        // A page of a written table: every row on it as the row walk reads it.
        const TableDef& def = table->second;
        r_->asUserError(def.name, [&] {
            RowScanner rows(pager, format, def, r_->db->codePage(), {number});
            // Decoding every row's values makes any row or long value the reader would refuse
            // throw here.
            while (rows.next())
                rows.values();
        });
        return;
    }
    // Long values, usage-map rows and other tables' pages: their row slots.
    r_->asUserError(std::string(), [&] {
        try {
            PageRef page = pager.page(number);
            const std::uint16_t count = pageRowCount(format, *page);
            for (std::uint16_t row = 0; row < count; ++row)
                pageRowSlot(format, *page, row);
        } catch (const Error& e) {
            Error named = e.within("page " + std::to_string(number), r_->path);
            // The page number is recorded on the error as well as in its text.
            named.setPage(number);
            throw named;
        }
    });
}

} // namespace jet::writer
