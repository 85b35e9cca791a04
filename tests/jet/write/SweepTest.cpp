// Every table of every shared Access-made database, Access 97 to 2019: a row
// inserted and then deleted again either works exactly (mdb-export shows the
// new row, then exactly the old rows; every other table unchanged
// throughout) or is refused with an error, leaving the file byte for byte as
// it was. After the insert and after the delete, every index of the file is
// judged by the checker `lexara-mdb check` runs: each must be consistent with
// the rows, or not checked for the same reason as in the file Access made. A
// table whose indexes require values is given a generated row instead of an
// empty one.
#include <filesystem>
#include <map>
#include <set>

#include "Check.h"
#include "Fixture.h"
#include "IndexVerdicts.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"

namespace {

// A row for the table's indexes: a value of its type in every column that
// holds numbers or text (texts cut to the column's length), none in
// autonumbers and in the foreign keys of relationships (they may stay null).
jet::writer::RowValues generatedRow(const std::string& path, const std::string& table)
{
    auto db = jet::Database::open(path);
    const jet::TableDef def = db.tableDef(table);
    const bool jet4 = db.format().pageSize == 4096;
    std::set<std::string> foreign;
    for (const auto& r : wfix::relationships(path))
        if (r.table == table)
            foreign.insert(r.columns.begin(), r.columns.end());
    jet::writer::RowValues out;
    for (const auto& c : def.columns) {
        if (c.isAutoNumber() || foreign.count(c.name))
            continue;
        using T = jet::ColumnType;
        switch (c.type) {
        case T::Byte: out.push_back({c.name, "201"}); break;
        case T::Integer: out.push_back({c.name, "-31001"}); break;
        case T::Long: out.push_back({c.name, "-2000000001"}); break;
        case T::Currency:
        case T::Single:
        case T::Double: out.push_back({c.name, "-98765.25"}); break;
        case T::Text: out.push_back({c.name, std::string("zz sweep row").substr(0, jet4 ? c.length / 2 : c.length)}); break;
        case T::Memo: out.push_back({c.name, "zz sweep memo"}); break;
        default: break;
        }
    }
    return out;
}

// Every index of the written file consistent; those not checked are the
// ones not checked in the original, for the same reason.
void checkIndexes(const std::string& path, const wfix::IndexVerdicts& original, const std::string& when)
{
    const wfix::IndexVerdicts now = wfix::judgeIndexes(path);
    for (const auto& fault : now.inconsistent)
        check::fail(__FILE__, __LINE__, when + ": index inconsistent: " + fault);
    if (now.notChecked != original.notChecked)
        for (const auto& why : now.notChecked)
            check::fail(__FILE__, __LINE__, when + ": index not checked: " + why);
    CHECK_EQ(now.consistent, original.consistent);
}

// The reasons a user table of a shared file may be refused: the tables
// Access marks as system tables, and in Access 2007 and later files the
// tables with attachments or multi-valued fields or a calculated column
// whose result is not worked out here.
const char* const kAllowedRefusals[] = {
    "is a system table of the database",
    "an attachment or multi-valued field",
    "the calculated column",
};

bool allowedRefusal(const std::string& what)
{
    for (const char* reason : kAllowedRefusals)
        if (what.find(reason) != std::string::npos)
            return true;
    return false;
}

struct Tally {
    int written = 0, refused = 0;
    std::size_t indexesJudged = 0;
};

void sweepFile(const std::string& full, Tally& tally)
{
    const std::string file = std::filesystem::path(full).filename().string();
    const wfix::IndexVerdicts made = wfix::judgeIndexes(full);
    for (const auto& fault : made.inconsistent)
        check::fail(__FILE__, __LINE__, file + " as Access made it: index inconsistent: " + fault);
    for (const auto& why : made.notChecked)
        std::cerr << "  not checked in " << file << ": " << why << "\n";
    const std::vector<std::string> tables = wfix::mdbTables(full);
    // Every table of the file as Access made it, rows and mdb-export's
    // warnings: read once for the file, at its first table written.
    std::map<std::string, wfix::Export> before;
    for (const auto& table : tables) {
        const std::string path = wfix::copyOf(full);
        const auto original = wfix::fileBytes(path);
        auto db = jet::writer::WritableDatabase::open(path);
        jet::writer::InsertResult r;
        const bool system = table.rfind("MSys", 0) == 0;
        try {
            try {
                r = db->insert(table, {});
            } catch (const jet::Error& e) {
                if (!e.isForUser() || system || std::string(e.what()).find("requires a value") == std::string::npos)
                    throw;
                r = db->insert(table, generatedRow(path, table));
            }
            if (system)
                check::fail(__FILE__, __LINE__, file + "/" + table + ": a system table was written");
        } catch (const jet::Error& e) {
            if (!e.isForUser())
                throw;
            ++tally.refused;
            if (!system) {
                std::cerr << "  refused " << file << "/" << table << ": " << e.what() << "\n";
                if (!allowedRefusal(e.what()))
                    check::fail(__FILE__, __LINE__, file + "/" + table + ": refused: " + e.what());
            }
            if (system && (e.kind() != jet::ErrorKind::Refused || std::string(e.what()).find("system table") == std::string::npos))
                check::fail(__FILE__, __LINE__, file + "/" + table + ": not refused as a system table: " + e.what());
            db.reset();
            if (wfix::fileBytes(path) != original)
                check::fail(__FILE__, __LINE__, file + "/" + table + ": a refused write changed the file");
            continue;
        }
        ++tally.written;
        if (before.empty())
            for (const auto& name : tables)
                before[name] = wfix::mdbExportWarned(full, name);
        const auto grown = wfix::mdbExportWarned(path, table);
        CHECK(grown.ok);
        // mdb-export warns of nothing it did not warn of in Access's file.
        if (grown.warnings != before[table].warnings)
            check::fail(__FILE__, __LINE__, file + "/" + table + ": mdb-export warns after the insert: " +
                                                grown.warnings);
        if (grown.lines.size() != before[table].lines.size() + 1)
            check::fail(__FILE__, __LINE__, file + "/" + table + ": the new row is not exported");
        checkIndexes(path, made, file + "/" + table + " after the insert");
        db->remove(table, r.id);
        db.reset();
        checkIndexes(path, made, file + "/" + table + " after the delete");
        tally.indexesJudged += 2 * (made.consistent + made.notChecked.size());
        for (const auto& [name, old] : before) {
            const auto now = wfix::mdbExportWarned(path, name);
            if (!now.ok || now.lines != old.lines)
                check::fail(__FILE__, __LINE__, file + "/" + table + ": table " + name + " differs after insert and delete");
            if (now.warnings != old.warnings)
                check::fail(__FILE__, __LINE__, file + "/" + table + ": mdb-export warns about table " + name + " after the delete");
        }
        auto rdb = jet::Database::open(path);
        fixture::readEverything(rdb);
    }
}

// Each kind of file, with the tables written at least: system tables
// (MSys*, and the f_..._Data tables Access 2007 keeps in Access 2000 files)
// are all refused; every other table of an Access 97-2003 file is written,
// and every one of an Access 2007-2019 file but those with attachments,
// multi-valued fields or calculated columns other than copies of a column.
struct Kind {
    const char* name;
    std::vector<std::string> (*files)();
    int leastWritten;
};

const Kind kKinds[] = {
    {"Access 97-2003", fixture::allMdbFiles, 51},
    {"Access 2007-2019", fixture::allAccdbFiles, 8},
};

TEST(everyTableOfEverySharedDatabase)
{
    for (const Kind& kind : kKinds) {
        Tally tally;
        for (const auto& full : kind.files())
            sweepFile(full, tally);
        std::cerr << "  " << kind.name << ": " << tally.written << " tables written, " << tally.refused
                  << " refused, " << tally.indexesJudged << " verdicts on indexes after the writes\n";
        CHECK(tally.written >= kind.leastWritten);
    }
}

} // namespace

CHECK_MAIN()
