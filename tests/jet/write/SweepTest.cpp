// Every table of every shared Access-made database: a row inserted and then
// deleted again either works exactly (mdb-export shows the new row, then
// exactly the old rows; every other table unchanged throughout) or is
// refused with an error, leaving the file byte for byte as it was.
#include <filesystem>

#include "Check.h"
#include "Fixture.h"
#include "WriteFixture.h"
#include "jet/Database.h"
#include "jet/WritableDatabase.h"
#include "jet/WriteError.h"

namespace {

TEST(everyTableOfEverySharedDatabase)
{
    int written = 0, refused = 0;
    for (const auto& full : fixture::allMdbFiles()) {
        const std::string file = std::filesystem::path(full).filename().string();
        for (const auto& table : wfix::mdbTables(full)) {
            const std::string path = wfix::copyOf(file);
            const auto original = wfix::fileBytes(path);
            auto db = jet::writer::WritableDatabase::open(path);
            jet::writer::InsertResult r;
            const bool system = table.rfind("MSys", 0) == 0;
            try {
                r = db->insert(table, {});
                if (system)
                    check::fail(__FILE__, __LINE__, file + "/" + table + ": a system table was written");
            } catch (const jet::writer::WriteError& e) {
                ++refused;
                if (!system)
                    std::cerr << "  refused " << file << "/" << table << ": " << e.what() << "\n";
                if (system && (e.kind() != jet::ErrorKind::Refused || std::string(e.what()).find("system table") == std::string::npos))
                    check::fail(__FILE__, __LINE__, file + "/" + table + ": not refused as a system table: " + e.what());
                db.reset();
                if (wfix::fileBytes(path) != original)
                    check::fail(__FILE__, __LINE__, file + "/" + table + ": a refused write changed the file");
                continue;
            }
            ++written;
            std::map<std::string, wfix::Export> before;
            for (const auto& name : wfix::mdbTables(full))
                before[name] = wfix::mdbExport(full, name);
            auto grown = wfix::mdbExport(path, table);
            CHECK(grown.ok);
            if (grown.lines.size() != before[table].lines.size() + 1)
                check::fail(__FILE__, __LINE__, file + "/" + table + ": the new row is not exported");
            db->remove(table, r.id);
            db.reset();
            for (const auto& [name, old] : before) {
                auto now = wfix::mdbExport(path, name);
                if (!now.ok || now.lines != old.lines)
                    check::fail(__FILE__, __LINE__, file + "/" + table + ": table " + name + " differs after insert and delete");
            }
            auto rdb = jet::Database::open(path);
            fixture::readEverything(rdb);
        }
    }
    std::cerr << "  " << written << " tables written, " << refused << " refused\n";
    // System tables (MSys*) are all refused; the user tables that are written:
    CHECK(written >= 7);
}

} // namespace

CHECK_MAIN()
