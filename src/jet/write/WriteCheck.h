#pragma once
// What a write transaction meets, read first by the reader's checked code
// through the transaction's own pages: the header (password, encryption,
// version), the catalogue, the written table's definition with its columns
// and indexes, the usage maps the write reads or changes, the trees of the
// table's indexes, and every page the writer reads or changes, the first time
// it meets it (a data page of the table: each row with its long values; any
// other data page: its row slots). A structure the reader would refuse is
// refused for writing with the reader's reason, before any page changes.
// Damage in pages the write never meets does not stop it; the write leaves
// them as they are.
//
// System tables (MSys*) are refused too, unless the caller is the one
// internal path that fills the catalogue of a new file.

#include "jet/format/TableDef.h"

#include <cstdint>
#include <memory>
#include <string>

namespace jet::writer {

class PageTransaction;

enum class SystemTables { Refuse, AllowForNewFile };

struct CheckedTable {
    std::string name;         // as the catalogue spells it
    std::uint32_t tdefPage = 0;
};

class WriteCheck {
public:
    // Installs itself as the transaction's page check; must outlive its use.
    WriteCheck(PageTransaction& tx, std::string path);
    ~WriteCheck();
    WriteCheck(const WriteCheck&) = delete;
    WriteCheck& operator=(const WriteCheck&) = delete;

    // The header, the catalogue and the table's definition. Throws an Error
    // for the user: kind Refused for a system table or a protected file, the
    // reader's kind and reason for anything the reader turns away.
    CheckedTable table(const std::string& table, SystemTables system);
    // The table's usage maps (its pages, its pages with room, its long-value
    // columns' pages) and the trees of its indexes, once the writer has read
    // its layout. (The database's free-page map marks pages past the end of
    // the file by design; the writer meets its page like any other.)
    void structures(const TableDef& layout);
    // The type of each calculated column's result and its expression, which
    // the reader finds in the table's properties.
    void calculatedColumns(TableDef& layout) const;
    // A page the writer meets for the first time in the transaction.
    void page(std::uint32_t number);

private:
    struct Reader;
    std::unique_ptr<Reader> r_;
};

// Whether a name is that of a system table (MSys...).
bool isSystemTableName(const std::string& name);

} // namespace jet::writer
