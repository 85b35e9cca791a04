// Relationships as Access enforces them, on copies of indexTestV2000.mdb and
// of indexTestV2010.accdb, which hold the same tables, rows and relationships:
//   Table2Table1: Table1.otherfk1 -> Table2.id, cascades deletes
//   Table3Table1: Table1.otherfk2 -> Table3.id, cascades updates
// Table1 rows (id, otherfk1, otherfk2): (0,0,10) (1,1,11) (2,1,11) (3,2,13);
// Table2 ids 0..2, Table3 ids 10..13. Each change is judged by mdb-export,
// every refusal by the file left byte for byte, and every written file by
// `lexara-mdb check`.
#include "Check.h"
#include "Fixture.h"
#include "CheckWriteError.h"
#include "IndexCheck.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/os/OsFile.h"
#include "jet/storage/PageTransaction.h"
#include "jet/write/Relationships.h"
#include "jet/write/WritableDatabase.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/wait.h>

namespace {

using jet::writer::WritableDatabase;
namespace wr = jet::writer;

// Each file, with the number of relationships MSysRelationships lists
// (Access 2000's adds two between its navigation pane's tables).
struct File {
    std::string path;
    std::size_t relationships;
};

const std::vector<File>& files()
{
    static const std::vector<File> all{{"indexTestV2000.mdb", 4},
                                       {fixture::accdbPath("indexTestV2010.accdb"), 2}};
    return all;
}

// The first column of each data line of the export (the id), in order.
std::vector<std::string> column(const std::string& path, const std::string& table, std::size_t field)
{
    auto e = wfix::mdbExport(path, table);
    CHECK(e.ok);
    std::vector<std::string> out;
    for (std::size_t i = 1; i < e.lines.size(); ++i)
        out.push_back(wfix::splitLine(e.lines[i]).at(field));
    std::sort(out.begin(), out.end());
    return out;
}

// Table1 as "id:otherfk1:otherfk2" lines, sorted.
std::vector<std::string> table1(const std::string& path)
{
    auto e = wfix::mdbExport(path, "Table1");
    CHECK(e.ok);
    std::vector<std::string> out;
    for (std::size_t i = 1; i < e.lines.size(); ++i) {
        auto f = wfix::splitLine(e.lines[i]);
        out.push_back(f.at(0) + ":" + f.at(1) + ":" + f.at(2));
    }
    std::sort(out.begin(), out.end());
    return out;
}

using Lines = std::vector<std::string>;

// `lexara-mdb check` finds every index it knows consistent.
void checkIndexes(const std::string& path, const std::string& what)
{
    const std::string command = std::string(LEXARA_MDB_TOOL) + " check '" + path + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    const int status = pclose(out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.find("inconsistent") != std::string::npos)
        check::fail(__FILE__, __LINE__, what + ": lexara-mdb check: " + text);
}

jet::RowId rowOf(WritableDatabase& db, const std::string& table, std::int64_t id)
{
    auto rows = db.findRows(table, "id", id);
    CHECK(rows.size() == 1);
    return rows.at(0);
}

void theRelationshipsAreReadFromMSysRelationshipsIn(const File& shared)
{
    const std::string path = wfix::copyOf(shared.path);
    int error = 0;
    auto file = jet::os::File::open(path, jet::os::File::Mode::Read, error);
    std::uint8_t head[4096] = {};
    CHECK(file->read(0, {head, sizeof head}) == 0);
    const wr::WriteFormat f = wr::readWriteFormat(head, sizeof head);
    wr::PageTransaction tx(*file, f.pageSize);
    auto all = wr::readRelationships(tx, f);
    CHECK(all.size() == shared.relationships);
    const wr::Relationship* cascadeDeletes = nullptr;
    const wr::Relationship* cascadeUpdates = nullptr;
    for (const auto& r : all) {
        if (r.name == "Table2Table1")
            cascadeDeletes = &r;
        if (r.name == "Table3Table1")
            cascadeUpdates = &r;
    }
    CHECK(cascadeDeletes && cascadeUpdates);
    CHECK(cascadeDeletes->table == "Table1" && cascadeDeletes->referencedTable == "Table2");
    CHECK(cascadeDeletes->columns == Lines{"otherfk1"} && cascadeDeletes->referencedColumns == Lines{"id"});
    CHECK(cascadeDeletes->enforced() && cascadeDeletes->cascadeDeletes() && !cascadeDeletes->cascadeUpdates());
    CHECK(cascadeUpdates->enforced() && cascadeUpdates->cascadeUpdates() && !cascadeUpdates->cascadeDeletes());
    CHECK(!cascadeUpdates->cascadeToNull());
}

void refusalsLeaveTheFileByteForByteIn(const File& shared)
{
    struct Case {
        const char* what;
        std::function<void(WritableDatabase&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"a new row naming no Table2 row",
         [](WritableDatabase& db) { db.insert("Table1", {{"id", "9"}, {"otherfk1", "7"}, {"otherfk2", "10"}}); },
         "names no row of table Table2"},
        {"a new row naming no Table3 row",
         [](WritableDatabase& db) { db.insert("Table1", {{"id", "9"}, {"otherfk1", "0"}, {"otherfk2", "99"}}); },
         "names no row of table Table3"},
        {"a foreign key changed to name no row",
         [](WritableDatabase& db) { db.update("Table1", rowOf(db, "Table1", 0), {{"otherfk2", "99"}}); },
         "relationship Table3Table1"},
        {"a referenced key changed without cascade",
         [](WritableDatabase& db) { db.update("Table2", rowOf(db, "Table2", 2), {{"id", "7"}}); },
         "does not cascade updates"},
        {"a referenced row deleted without cascade",
         [](WritableDatabase& db) { db.remove("Table3", rowOf(db, "Table3", 13)); },
         "does not cascade deletes"},
        {"a cascade in a batch with a refused change",
         [](WritableDatabase& db) {
             const jet::RowId one = rowOf(db, "Table2", 1);
             auto batch = db.beginBatch();
             batch.remove("Table2", one);
             batch.insert("Table1", {{"id", "9"}, {"otherfk1", "8"}});
             batch.commit();
         },
         "names no row"},
    };
    for (const auto& c : cases) {
        const std::string path = wfix::copyOf(shared.path);
        const auto original = wfix::fileBytes(path);
        auto db = WritableDatabase::open(path);
        try {
            c.change(*db);
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": not refused");
        } catch (const jet::Error& e) {
            if (!e.isForUser() || std::string(e.what()).find(c.error) == std::string::npos)
                check::fail(__FILE__, __LINE__, std::string(c.what) + ": " + e.what());
        }
        db.reset();
        if (wfix::fileBytes(path) != original)
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": the file changed");
    }
}

void rowsThatNameExistingRowsOrNothingAreWrittenIn(const File& shared)
{
    const std::string path = wfix::copyOf(shared.path);
    auto db = WritableDatabase::open(path);
    db->insert("Table1", {{"id", "4"}, {"otherfk1", "2"}, {"otherfk2", "12"}});
    db->insert("Table1", {{"id", "5"}}); // foreign keys null
    db->update("Table1", rowOf(*db, "Table1", 0), {{"otherfk2", "12"}, {"data", "moved"}});
    db->update("Table1", rowOf(*db, "Table1", 3), {{"data", "same keys"}});
    // The referenced side may change what no row refers to.
    db->update("Table2", rowOf(*db, "Table2", 2), {{"data", "renamed"}});
    db->remove("Table3", rowOf(*db, "Table3", 10)); // row 0 now names 12
    db.reset();
    CHECK(table1(path) == (Lines{"0:0:12", "1:1:11", "2:1:11", "3:2:13", "4:2:12", "5::"}));
    CHECK(column(path, "Table3", 0) == (Lines{"11", "12", "13"}));
    checkIndexes(path, "after writes that keep the rules");
}

void deletesAndUpdatesCascadeIn(const File& shared)
{
    const std::string path = wfix::copyOf(shared.path);
    auto db = WritableDatabase::open(path);
    // Table2 id 1: rows 1 and 2 of Table1 go with it.
    db->remove("Table2", rowOf(*db, "Table2", 1));
    CHECK(table1(path) == (Lines{"0:0:10", "3:2:13"}));
    CHECK(column(path, "Table2", 0) == (Lines{"0", "2"}));
    // Table3 id 13 becomes 21: row 3 of Table1 follows.
    db->update("Table3", rowOf(*db, "Table3", 13), {{"id", "21"}});
    CHECK(table1(path) == (Lines{"0:0:10", "3:2:21"}));
    CHECK(column(path, "Table3", 0) == (Lines{"10", "11", "12", "21"}));
    // Two rows follow one key change, in one batch with another change.
    const std::string again = wfix::copyOf(shared.path);
    auto db2 = WritableDatabase::open(again);
    const jet::RowId eleven = rowOf(*db2, "Table3", 11);
    auto batch = db2->beginBatch();
    batch.update("Table3", eleven, {{"id", "-11"}});
    batch.insert("Table1", {{"id", "8"}, {"otherfk2", "-11"}});
    batch.commit();
    CHECK(table1(again) == (Lines{"0:0:10", "1:1:-11", "2:1:-11", "3:2:13", "8::-11"}));
    db.reset();
    db2.reset();
    checkIndexes(path, "after cascades");
    checkIndexes(again, "after a batch of cascades");
}

void cascadeToNullAndRulesNotEnforcedIn(const File& shared)
{
    const std::string path = wfix::copyOf(shared.path);
    wfix::setRelationshipFlags(path, "Table2Table1", wr::relflag::CascadeToNull);
    wfix::setRelationshipFlags(path, "Table3Table1", wr::relflag::NotEnforced);
    auto db = WritableDatabase::open(path);
    db->remove("Table2", rowOf(*db, "Table2", 1));
    CHECK(table1(path) == (Lines{"0:0:10", "1::11", "2::11", "3:2:13"}));
    // Not enforced: any key, any change.
    db->insert("Table1", {{"id", "6"}, {"otherfk2", "77"}});
    db->remove("Table3", rowOf(*db, "Table3", 13));
    db->update("Table3", rowOf(*db, "Table3", 11), {{"id", "31"}});
    db.reset();
    CHECK(table1(path) == (Lines{"0:0:10", "1::11", "2::11", "3:2:13", "6::77"}));
    checkIndexes(path, "after cascades to null");
}

void keysAreFoundInTreesOfManyPagesIn(const File& shared)
{
    // Table2 grows to 3 003 rows, its key trees to several pages; 2 000 new
    // Table1 rows name one of its keys, so that their foreign-key tree holds
    // that key over several pages too.
    const std::string path = wfix::copyOf(shared.path);
    auto db = WritableDatabase::open(path);
    {
        auto batch = db->beginBatch();
        for (int id = 100; id < 3100; ++id)
            batch.insert("Table2", {{"id", std::to_string(id)}, {"data", "parent " + std::to_string(id)}});
        batch.commit();
    }
    CHECK(wfix::checkNumericIndexes(path, "Table2").maxPages > 2);
    {
        auto batch = db->beginBatch();
        batch.insert("Table1", {{"id", "10"}, {"otherfk1", "100"}});  // the first
        batch.insert("Table1", {{"id", "11"}, {"otherfk1", "3099"}}); // the last
        for (int id = 1000; id < 3000; ++id)
            batch.insert("Table1", {{"id", std::to_string(id)}, {"otherfk1", "1600"}});
        batch.commit();
    }
    CHECK(wfix::checkNumericIndexes(path, "Table1").maxPages > 2);
    CHECK_WRITE_ERROR(db->insert("Table1", {{"id", "12"}, {"otherfk1", "3100"}}), "names no row of table Table2");
    CHECK_WRITE_ERROR(db->insert("Table1", {{"id", "12"}, {"otherfk1", "50"}}), "names no row of table Table2");
    // A referenced key cannot change while its 2 000 rows refer to it; its
    // delete cascades to every one of them.
    CHECK_WRITE_ERROR(db->update("Table2", rowOf(*db, "Table2", 1600), {{"id", "5000"}}), "does not cascade updates");
    db->remove("Table2", rowOf(*db, "Table2", 1600));
    db.reset();
    CHECK(table1(path) == (Lines{"0:0:10", "10:100:", "11:3099:", "1:1:11", "2:1:11", "3:2:13"}));
    CHECK(column(path, "Table2", 0).size() == 3002);
    checkIndexes(path, "after lookups in trees of many pages");
}

void aTreeThatDisagreesWithItsTableLeavesTheAnswerToTheRowsIn(const File& shared)
{
    // Table2's count of rows made one short: its trees no longer agree with
    // it, so its keys are found by reading its rows.
    const std::string path = wfix::copyOf(shared.path);
    std::size_t at = 0;
    {
        auto db = jet::Database::open(path);
        at = std::size_t(db.tableDef("Table2").page) * 4096 + db.format().tdefRowCountOffset;
    }
    auto bytes = wfix::fileBytes(path);
    CHECK(bytes.at(at) == 3);
    bytes.at(at) = 2;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    auto db = WritableDatabase::open(path);
    db->insert("Table1", {{"id", "4"}, {"otherfk1", "2"}});
    CHECK_WRITE_ERROR(db->insert("Table1", {{"id", "5"}, {"otherfk1", "3"}}), "names no row of table Table2");
    db.reset();
    CHECK(table1(path) == (Lines{"0:0:10", "1:1:11", "2:1:11", "3:2:13", "4:2:"}));
}

void keysOfSeveralColumnsNullInSomeColumnsOnlyAreRefusedIn(const File& shared)
{
    // Pair: Table1.(otherfk3, data) -> Table2.(id, data); no index on either
    // side, so its keys are found by reading the rows. Table2: (0, foo0),
    // (1, foo1), (2, foo2).
    const std::string path = wfix::copyOf(shared.path);
    wr::Relationship pair;
    pair.name = "Pair";
    pair.flags = 0;
    pair.table = "Table1";
    pair.columns = {"otherfk3", "data"};
    pair.referencedTable = "Table2";
    pair.referencedColumns = {"id", "data"};
    wfix::addRelationship(path, pair);
    // The rows already there do not name Table2 rows; changes that leave
    // their keys alone are not judged by it.
    auto db = WritableDatabase::open(path);
    db->insert("Table1", {{"id", "20"}, {"otherfk3", "1"}, {"data", "foo1"}});
    db->insert("Table1", {{"id", "21"}, {"otherfk3", "2"}, {"data", "FOO2"}}); // texts compare as Access compares them
    db->insert("Table1", {{"id", "22"}, {"otherfk3", std::nullopt}, {"data", std::nullopt}});
    db->update("Table1", rowOf(*db, "Table1", 1), {{"otherfk1", "2"}});
    const auto before = wfix::fileBytes(path);
    CHECK_WRITE_ERROR(db->insert("Table1", {{"id", "23"}, {"otherfk3", "1"}, {"data", "foo2"}}),
                      "names no row of table Table2 (relationship Pair)");
    CHECK_WRITE_ERROR(db->insert("Table1", {{"id", "23"}, {"otherfk3", "1"}, {"data", std::nullopt}}),
                      "is null in data only");
    CHECK_WRITE_ERROR(db->insert("Table1", {{"id", "23"}, {"otherfk3", std::nullopt}, {"data", "foo1"}}),
                      "must be null in all of them or in none");
    CHECK_WRITE_ERROR(db->update("Table1", rowOf(*db, "Table1", 20), {{"data", std::nullopt}}), "is null in data");
    CHECK_WRITE_ERROR(db->remove("Table2", rowOf(*db, "Table2", 1)), "relationship Pair");
    db.reset();
    CHECK(wfix::fileBytes(path) == before);
    db = WritableDatabase::open(path);
    db->update("Table1", rowOf(*db, "Table1", 20), {{"otherfk3", std::nullopt}, {"data", std::nullopt}});
    db->remove("Table2", rowOf(*db, "Table2", 1)); // nothing refers to it by Pair now; Table2Table1 cascades
    db.reset();
    CHECK(column(path, "Table2", 0) == (Lines{"0", "2"}));
    checkIndexes(path, "after keys of several columns");
}

TEST(theRelationshipsAreReadFromMSysRelationships)
{
    for (const File& file : files()) {
        std::cerr << "  " << file.path << "\n";
        theRelationshipsAreReadFromMSysRelationshipsIn(file);
    }
}

TEST(refusalsLeaveTheFileByteForByte)
{
    for (const File& file : files()) {
        std::cerr << "  " << file.path << "\n";
        refusalsLeaveTheFileByteForByteIn(file);
    }
}

TEST(rowsThatNameExistingRowsOrNothingAreWritten)
{
    for (const File& file : files()) {
        std::cerr << "  " << file.path << "\n";
        rowsThatNameExistingRowsOrNothingAreWrittenIn(file);
    }
}

TEST(deletesAndUpdatesCascade)
{
    for (const File& file : files()) {
        std::cerr << "  " << file.path << "\n";
        deletesAndUpdatesCascadeIn(file);
    }
}

TEST(cascadeToNullAndRulesNotEnforced)
{
    for (const File& file : files()) {
        std::cerr << "  " << file.path << "\n";
        cascadeToNullAndRulesNotEnforcedIn(file);
    }
}

TEST(keysAreFoundInTreesOfManyPages)
{
    for (const File& file : files()) {
        std::cerr << "  " << file.path << "\n";
        keysAreFoundInTreesOfManyPagesIn(file);
    }
}

TEST(aTreeThatDisagreesWithItsTableLeavesTheAnswerToTheRows)
{
    for (const File& file : files()) {
        std::cerr << "  " << file.path << "\n";
        aTreeThatDisagreesWithItsTableLeavesTheAnswerToTheRowsIn(file);
    }
}

TEST(keysOfSeveralColumnsNullInSomeColumnsOnlyAreRefused)
{
    for (const File& file : files()) {
        std::cerr << "  " << file.path << "\n";
        keysOfSeveralColumnsNullInSomeColumnsOnlyAreRefusedIn(file);
    }
}

} // namespace

CHECK_MAIN()
