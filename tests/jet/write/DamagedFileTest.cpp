// A damaged file must give the writer a clear error, never a crash, a hang or
// a write through a wild pointer: random bytes of the catalogue, the table
// definition, the usage maps and the data pages are changed, and every kind
// of write is tried on each damaged copy. A write that goes through must be
// there when the file is read back, whenever the damaged copy could be read
// before. Run it under the sanitizers to see memory errors.
#include <fstream>
#include <optional>
#include <random>

#include "Check.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"

using jet::writer::WritableDatabase;

namespace {

// How many rows of the table hold `text` in `column`; nullopt when the reader
// refuses the file.
std::optional<int> rowsWith(const std::string& path, const std::string& table, const std::string& column,
                            const std::string& text)
{
    try {
        auto db = jet::Database::open(path);
        const auto def = db.tableDef(table);
        std::size_t at = def.columns.size();
        for (std::size_t i = 0; i < def.columns.size(); ++i)
            if (def.columns[i].name == column)
                at = i;
        int found = 0;
        db.forEachRow(def, [&](jet::RowId, const std::vector<jet::Value>& row) {
            if (at < row.size() && std::holds_alternative<std::string>(row[at]) &&
                std::get<std::string>(row[at]) == text)
                ++found;
        });
        return found;
    } catch (const jet::Error&) {
        return std::nullopt;
    }
}

struct Base {
    std::string path;
    std::string table;
    std::string text;     // a text column to write
    std::size_t pageSize;
};

void damageAndWrite(const Base& base, unsigned seed)
{
    const auto bytes = wfix::fileBytes(base.path);
    const std::size_t pages = bytes.size() / base.pageSize;
    std::mt19937 rng(seed);
    int errors = 0, writes = 0, readBack = 0;
    const std::string inserted(40, 'x'), updated(45, 'n');
    const std::string path = base.path + ".damaged";
    for (int round = 0; round < 300; ++round) {
        auto damaged = bytes;
        const std::size_t page = 1 + rng() % (pages - 1);
        const int changes = 1 + int(rng() % 8);
        for (int k = 0; k < changes; ++k)
            damaged[page * base.pageSize + (rng() % base.pageSize)] = std::uint8_t(rng());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        const bool readableBefore = rowsWith(path, base.table, base.text, inserted) == 0;
        try {
            auto db = WritableDatabase::open(path);
            db->insert(base.table, {{base.text, inserted}});
            auto column = db->autonumberColumn(base.table);
            auto ids = db->findRows(base.table, column.value_or("ID"), 1 + long(rng() % 100));
            if (!ids.empty()) {
                db->update(base.table, ids[0], {{base.text, updated}});
                db->remove(base.table, ids[0]);
            }
            ++writes;
        } catch (const jet::Error&) {
            ++errors;
            continue;
        } catch (const std::exception& e) {
            check::fail(__FILE__, __LINE__, std::string("not a jet::Error: ") + e.what());
            continue;
        }
        if (!readableBefore)
            continue;
        // The writes went through a file the reader could read: they are all there.
        ++readBack;
        CHECK_EQ(rowsWith(path, base.table, base.text, inserted).value_or(-1), 1);
        CHECK_EQ(rowsWith(path, base.table, base.text, updated).value_or(-1), 0);
    }
    std::cerr << "  " << base.table << ": 300 damaged copies, " << errors << " refused with an error, " << writes
              << " written (" << readBack << " read back)\n";
    // Both ways must have been taken, or the damage missed what it aims at.
    CHECK(errors > 0);
    CHECK(readBack > 0);
}

TEST(damagedFilesGiveErrorsNotCrashes)
{
    const std::string dir = wfix::scratchDir();
    const std::string created = dir + "/created.mdb";
    jet::writer::createDatabase(created, wfix::wordsTable());
    {
        auto db = WritableDatabase::open(created);
        auto batch = db->beginBatch();
        for (int i = 0; i < 300; ++i)
            batch.insert("Slovicka", {{"Universal", "word " + std::to_string(i)}, {"Czech", "slovo"}});
        batch.commit();
    }
    damageAndWrite({created, "Slovicka", "Czech", 4096}, 7);

    // Access 97 with an index on the autonumber column.
    const std::string keyed = wfix::copyOf("testV1997.mdb");
    {
        auto db = WritableDatabase::open(keyed);
        auto batch = db->beginBatch();
        for (int i = 0; i < 100; ++i)
            batch.insert("Table3", {{"b", "row " + std::to_string(i)}});
        batch.commit();
    }
    damageAndWrite({keyed, "Table3", "b", 2048}, 11);
}

} // namespace

CHECK_MAIN()
