// A database we create is a proper file for mdbtools and our reader, as
// Access 2000 (Jet 4) and as Access 2007, 2010 and 2016: the system tables,
// the catalogue rows, the dictionary table and its columns; and it grows
// past what an inline page map can list.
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

// Each format a file can be made in: what mdb-ver calls it, the version
// our reader reads, and the General order its texts sort in.
struct Format {
    jet::writer::NewFileFormat format;
    const char* file;
    const char* mdbVer;
    jet::Version version;
    std::uint8_t textOrder;
};

const Format kFormats[] = {
    {jet::writer::NewFileFormat::Access2000, "EnCz.mdb", "JET4\n", jet::Version::Jet4, 0},
    {jet::writer::NewFileFormat::Access2007, "EnCz2007.accdb", "ACE12\n", jet::Version::Ace12, 0},
    {jet::writer::NewFileFormat::Access2010, "EnCz2010.accdb", "ACE14\n", jet::Version::Ace14, 1},
    {jet::writer::NewFileFormat::Access2016, "EnCz2016.accdb", "ACE16\n", jet::Version::Ace16, 1},
};

TEST(createdDictionaryIsADatabaseForMdbtoolsInEachFormat)
{
    for (const Format& f : kFormats) {
        const std::string path = wfix::scratchDir() + "/" + f.file;
        jet::writer::createDatabase(path, wfix::wordsTable(), f.format);
        CHECK_EQ(run("mdb-ver " + path), std::string(f.mdbVer));
        const std::vector<std::string> tables = {"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships",
                                                 "Slovicka"};
        CHECK(wfix::mdbTables(path) == tables);
        const std::string schema = run("mdb-schema " + path + " 2>/dev/null");
        for (const char* line : {"[ID]\t\t\tLong Integer", "[Universal]\t\t\tText (255)", "[Czech]\t\t\tText (255)",
                                 "[Note]\t\t\tText (255)"})
            if (schema.find(line) == std::string::npos)
                check::fail(__FILE__, __LINE__, std::string(f.file) + ": mdb-schema lacks " + line);
        auto catalog = wfix::mdbExport(path, "MSysObjects");
        CHECK(catalog.ok);
        CHECK_EQ(catalog.lines.size(), std::size_t(10)); // header, 3 containers, MSysDb, 5 tables
        for (const auto& name : tables)
            CHECK(wfix::mdbExport(path, name).ok);
        auto empty = wfix::mdbExport(path, "Slovicka");
        CHECK(empty.lines == std::vector<std::string>{"ID,Universal,Czech,Note"});

        {
            auto db = jet::Database::open(path);
            CHECK(db.format().pageSize == 4096);
            CHECK(db.format().version == f.version);
            CHECK(db.tableNames() == std::vector<std::string>{"Slovicka"});
            const jet::TableDef t = db.tableDef("Slovicka");
            CHECK_EQ(t.columns.size(), std::size_t(4));
            CHECK(t.columns[0].isAutoNumber());
            CHECK(t.realIndexes.empty());
            for (const char* name : {"Universal", "Czech", "Note"}) {
                const jet::Column* c = t.findColumn(name);
                CHECK(c && c->sortOrder == 0x0409 && c->sortOrderVersion == f.textOrder);
            }
        }

        // The file takes rows, and mdb-export reads them.
        auto w = jet::writer::WritableDatabase::open(path);
        w->insert("Slovicka", {{"Universal", "Žluťoučký kůň"}, {"Czech", "kůň"}});
        w.reset();
        CHECK(wfix::mdbExport(path, "Slovicka").lines ==
              (std::vector<std::string>{"ID,Universal,Czech,Note", "1,\"Žluťoučký kůň\",\"kůň\","}));
    }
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
