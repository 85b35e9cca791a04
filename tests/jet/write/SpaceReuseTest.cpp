// Freed space is used again: deleting a third of a dictionary's rows (memo
// notes included) and adding as many back leaves the file about its size,
// and the database's free-page map lists exactly the pages that hold nothing;
// in Access 2000 and Access 2016 files.
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include "Check.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/os/OsFile.h"
#include "jet/storage/PageTransaction.h"
#include "jet/format/UsageMapWriter.h"
#include "jet/write/WritableDatabase.h"

namespace {

using namespace jet::writer;

NewTable dictionaryWithMemo()
{
    return {"Slovicka",
            {NewColumn{"ID", jet::ColumnType::Long, 0, true}, NewColumn{"Universal", jet::ColumnType::Text, 255, false},
             NewColumn{"Czech", jet::ColumnType::Text, 255, false}, NewColumn{"Note", jet::ColumnType::Memo, 0, false}}};
}

// Access 2000 (.mdb) and Access 2016 (.accdb) files alike.
const std::pair<NewFileFormat, std::string> kFormats[] = {{NewFileFormat::Access2000, ".mdb"},
                                                          {NewFileFormat::Access2016, ".accdb"}};

RowValues entry(int i)
{
    return {{"Universal", "word number " + std::to_string(i)},
            {"Czech", "slovo číslo " + std::to_string(i)},
            {"Note", std::string(100 + i % 50, 'n')}}; // past the inline limit: on long-value pages
}

// Every page the free-page map lists inside the file holds nothing, and
// every page past the catalogue that holds nothing is listed. Gives their number.
std::size_t checkFreePageMap(const std::string& path)
{
    int openError = 0;
    auto file = jet::os::File::open(path, jet::os::File::Mode::Read, openError);
    CHECK(file != nullptr);
    PageTransaction tx(*file, 4096);
    WriteFormat f;
    auto listed = UsageMap(tx, f, jet::RowId{1, 0}).pages();
    std::vector<bool> free(tx.pageCount(), false);
    std::size_t count = 0;
    for (std::uint32_t p : listed)
        if (p < tx.pageCount())
            free[p] = true;
    for (std::uint32_t p = 3; p < tx.pageCount(); ++p) {
        const std::uint8_t* bytes = tx.read(p);
        bool empty = std::all_of(bytes, bytes + 4096, [](std::uint8_t b) { return b == 0; });
        if (empty != free[p])
            check::fail(__FILE__, __LINE__, "page " + std::to_string(p) + (empty ? " holds nothing but is not listed free"
                                                                                : " is listed free but is in use"));
        count += empty ? 1 : 0;
    }
    return count;
}

void deletedSpaceIsUsedAgainIn(NewFileFormat format, const std::string& ext)
{
    const std::string path = wfix::scratchDir() + "/reuse" + ext;
    createDatabase(path, dictionaryWithMemo(), format);
    constexpr int kRows = 6000;
    std::vector<jet::RowId> ids;
    {
        auto db = WritableDatabase::open(path);
        auto batch = db->beginBatch();
        for (int i = 0; i < kRows; ++i)
            ids.push_back(batch.insert("Slovicka", entry(i)).id);
        batch.commit();
    }
    const auto full = wfix::fileBytes(path).size();
    {
        auto db = WritableDatabase::open(path);
        auto batch = db->beginBatch();
        for (int i = 0; i < kRows; i += 3)
            batch.remove("Slovicka", ids[std::size_t(i)]);
        batch.commit();
        // Added back one at a time, as the editor does, then as a batch.
        for (int i = 0; i < 200; ++i)
            db->insert("Slovicka", entry(i));
        auto more = db->beginBatch();
        for (int i = 200; i < kRows / 3; ++i)
            more.insert("Slovicka", entry(i));
        more.commit();
    }
    const auto after = wfix::fileBytes(path).size();
    std::cerr << "  " << ext << ": " << kRows << " rows: " << full << " bytes; a third deleted and added back: " << after
              << " bytes (" << (100.0 * double(after) / double(full) - 100.0) << "% more)\n";
    CHECK(after <= full + full / 20);

    auto e = wfix::mdbExport(path, "Slovicka");
    CHECK(e.ok);
    CHECK_EQ(e.lines.size(), std::size_t(kRows + 1));
    auto rdb = jet::Database::open(path);
    std::size_t rows = 0;
    rdb.forEachRow(rdb.tableDef("Slovicka"), [&](jet::RowId, const std::vector<jet::Value>&) { ++rows; });
    CHECK_EQ(rows, std::size_t(kRows));
    checkFreePageMap(path);
}

void freedLongValuePagesAreUsedForRowsIn(NewFileFormat format, const std::string& ext)
{
    const std::string path = wfix::scratchDir() + "/freed" + ext;
    createDatabase(path, dictionaryWithMemo(), format);
    std::vector<jet::RowId> ids;
    {
        auto db = WritableDatabase::open(path);
        auto batch = db->beginBatch();
        for (int i = 0; i < 40; ++i)
            ids.push_back(batch.insert("Slovicka", {{"Universal", "w"}, {"Note", std::string(3000, 'x')}}).id);
        batch.commit();
    }
    const auto full = wfix::fileBytes(path).size();
    {
        auto db = WritableDatabase::open(path);
        // The notes go: their pages are freed, and the map lists them.
        auto batch = db->beginBatch();
        for (const auto& id : ids)
            batch.update("Slovicka", id, {{"Note", std::nullopt}});
        batch.commit();
    }
    const std::size_t freed = checkFreePageMap(path);
    CHECK(freed >= 40);
    CHECK_EQ(wfix::fileBytes(path).size(), full);
    {
        auto db = WritableDatabase::open(path);
        auto batch = db->beginBatch();
        for (int i = 0; i < 2000; ++i)
            batch.insert("Slovicka", entry(i));
        batch.commit();
    }
    // The rows took the freed pages before the file grew.
    CHECK(wfix::fileBytes(path).size() > full);
    CHECK_EQ(checkFreePageMap(path), std::size_t(0));
    std::cerr << "  " << ext << ": 40 long notes: " << full << " bytes; " << freed << " pages freed; 2000 rows added: "
              << wfix::fileBytes(path).size() << " bytes\n";
    auto e = wfix::mdbExport(path, "Slovicka");
    CHECK(e.ok);
    CHECK_EQ(e.lines.size(), std::size_t(2041));
}

TEST(deletedSpaceIsUsedAgain)
{
    for (const auto& [format, ext] : kFormats)
        deletedSpaceIsUsedAgainIn(format, ext);
}

TEST(freedLongValuePagesAreUsedForRows)
{
    for (const auto& [format, ext] : kFormats)
        freedLongValuePagesAreUsedForRowsIn(format, ext);
}

} // namespace

CHECK_MAIN()
