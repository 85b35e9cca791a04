// A database we create is a proper Jet 4 file for mdbtools and our reader:
// the system tables, the catalogue rows, the dictionary table and its
// columns; and it grows past what an inline page map can list.
#include "Check.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/write/WritableDatabase.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string run(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

TEST(createdDictionaryIsAJet4DatabaseForMdbtools)
{
    const std::string path = wfix::scratchDir() + "/EnCz.mdb";
    jet::writer::createDatabase(path, wfix::wordsTable());
    CHECK_EQ(run("mdb-ver " + path), std::string("JET4\n"));
    const std::vector<std::string> tables = {"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships",
                                             "Slovicka"};
    CHECK(wfix::mdbTables(path) == tables);
    const std::string schema = run("mdb-schema " + path + " 2>/dev/null");
    for (const char* line : {"[ID]\t\t\tLong Integer", "[Universal]\t\t\tText (255)", "[Czech]\t\t\tText (255)",
                             "[Note]\t\t\tText (255)"})
        if (schema.find(line) == std::string::npos)
            check::fail(__FILE__, __LINE__, std::string("mdb-schema lacks ") + line);
    auto catalog = wfix::mdbExport(path, "MSysObjects");
    CHECK(catalog.ok);
    CHECK_EQ(catalog.lines.size(), std::size_t(10)); // header, 3 containers, MSysDb, 5 tables
    for (const auto& name : tables)
        CHECK(wfix::mdbExport(path, name).ok);
    auto empty = wfix::mdbExport(path, "Slovicka");
    CHECK(empty.lines == std::vector<std::string>{"ID,Universal,Czech,Note"});

    auto db = jet::Database::open(path);
    CHECK(db.format().pageSize == 4096);
    CHECK(db.tableNames() == std::vector<std::string>{"Slovicka"});
    const jet::TableDef t = db.tableDef("Slovicka");
    CHECK_EQ(t.columns.size(), std::size_t(4));
    CHECK(t.columns[0].isAutoNumber());
    CHECK(t.realIndexes.empty());
}

TEST(aTableOutgrowsItsInlinePageMap)
{
    // An inline map lists 512 pages; 60 000 rows need more, so the map turns
    // into a map of bitmap pages.
    const std::string path = wfix::scratchDir() + "/big.mdb";
    jet::writer::createDatabase(path, wfix::wordsTable());
    constexpr int kRows = 60000;
    {
        auto db = jet::writer::WritableDatabase::open(path);
        auto batch = db->beginBatch();
        for (int i = 0; i < kRows; ++i)
            batch.insert("Slovicka", {{"Universal", "word " + std::to_string(i)}, {"Czech", "slovíčko číslo " + std::to_string(i)}});
        batch.commit();
        // And single changes keep working on a table that size.
        auto last = db->findRows("Slovicka", "ID", kRows);
        CHECK_EQ(last.size(), std::size_t(1));
        db->update("Slovicka", last.at(0), {{"Note", "poslední"}});
        db->insert("Slovicka", {{"Universal", "one more"}});
    }
    auto e = wfix::mdbExport(path, "Slovicka");
    CHECK(e.ok);
    CHECK_EQ(e.lines.size(), std::size_t(kRows + 2));
    // The short row may fill space left on an earlier page, so it is looked for anywhere.
    CHECK(std::find(e.lines.begin(), e.lines.end(), std::string("60001,\"one more\",,")) != e.lines.end());
    auto db = jet::Database::open(path);
    std::size_t rows = 0;
    db.forEachRow(db.tableDef("Slovicka"), [&](jet::RowId, const std::vector<jet::Value>&) { ++rows; });
    CHECK_EQ(rows, std::size_t(kRows + 1));
}

} // namespace

CHECK_MAIN()
