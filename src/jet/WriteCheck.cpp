#include "jet/WriteCheck.h"

#include "jet/Database.h"
#include "jet/PageTransaction.h"
#include "jet/WriteError.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace jet::writer {
namespace {

constexpr std::uint32_t kCatalogPage = 2;

// The pages of a write transaction as the reader's page source: the reader
// sees exactly what the writer is about to change.
class TransactionSource final : public PageSource {
public:
    TransactionSource(PageTransaction& tx, std::string name) : tx_(tx), name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    std::uint64_t size() const override { return std::uint64_t(tx_.pageCount()) * tx_.pageSize(); }
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        if (offset > size() || out.size() > size() - offset)
            throw Error(name_, "reading past the end of the file", ErrorKind::Damaged);
        std::size_t done = 0;
        while (done < out.size()) {
            const std::uint64_t at = offset + done;
            const auto page = std::uint32_t(at / tx_.pageSize());
            const std::size_t within = std::size_t(at % tx_.pageSize());
            const std::size_t n = std::min(out.size() - done, std::size_t(tx_.pageSize()) - within);
            std::memcpy(out.data() + done, tx_.read(page) + within, n);
            done += n;
        }
    }

private:
    PageTransaction& tx_;
    std::string name_;
};

} // namespace

bool isSystemTableName(const std::string& name)
{
    return name.size() >= 4 && sameName(std::string_view(name).substr(0, 4), "MSys");
}

CheckedTable checkTableForWriting(PageTransaction& tx, const std::string& path, const std::string& table,
                                  SystemTables system)
{
    try {
        Database db(std::make_unique<TransactionSource>(tx, path));
        std::optional<CatalogEntry> entry = db.findTable(table);
        CheckedTable out;
        bool isSystem = isSystemTableName(table);
        if (entry) {
            out = {entry->name, entry->tableDefPage()};
            isSystem = isSystem || entry->isSystem() || isSystemTableName(entry->name);
        } else if (system == SystemTables::AllowForNewFile && sameName(table, "MSysObjects")) {
            // A new file's catalogue does not list itself yet; it is always defined on page 2.
            out = {"MSysObjects", kCatalogPage};
        } else {
            throw WriteError("the database has no table named " + table);
        }
        if (isSystem && system == SystemTables::Refuse)
            throw WriteError("table " + out.name +
                                 " is a system table of the database, which this engine does not write; "
                                 "the file was left unchanged",
                             ErrorKind::Refused);
        TableDef def = db.tableDefAt(out.tdefPage, out.name);
        RowScanner rows = db.scan(def);
        while (rows.next())
            rows.values();
        return out;
    } catch (const WriteError&) {
        throw;
    } catch (const Error& e) {
        WriteError refused(e);
        if (refused.table().empty())
            refused.setTable(table);
        throw refused;
    }
}

} // namespace jet::writer
