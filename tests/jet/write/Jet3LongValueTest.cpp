// Long values of an Access 97 table: Access lists its long-value pages in no
// map. The table's map names its data pages only, and readers (mdbtools,
// Jackcess, ours) walk it for rows, so a long-value page listed there is
// taken for a page of rows: mdbtools warns, Jackcess cannot scan the table.
#include <filesystem>

#include "Check.h"
#include "Fixture.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/read/MapVerifier.h"
#include "jet/os/OsFile.h"
#include "jet/storage/PageTransaction.h"
#include "jet/format/UsageMapWriter.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"

namespace {

using namespace jet::writer;

// Every table's map of data pages names only that table's data pages.
void checkMaps(const std::string& path, const std::string& what)
{
    auto db = jet::Database::open(path);
    for (const auto& v : jet::verifyDataPageMaps(db))
        if (!v.consistent)
            check::fail(__FILE__, __LINE__, what + ": " + v.table + ": " + v.detail);
}

std::string binary(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char(i * 7 + 3);
    return s;
}

TEST(longMemoAndOleValuesStayOutOfTheTablesMap)
{
    // MSP_PROJECTS (test2V1997.mdb) keeps memo and OLE columns and has
    // long-value pages of Access's own.
    struct Case {
        const char* what;
        std::size_t memo, ole; // lengths; a memo of 300 fits one long-value row, an OLE of 5000 is a chain
    };
    const Case cases[] = {{"a memo on a long-value page", 300, 0},
                          {"an OLE value chained over pages", 0, 5000},
                          {"both, twice in one transaction", 700, 3000}};
    for (const Case& c : cases) {
        const std::string path = wfix::scratchDir() + "/jet3-lv.mdb";
        std::filesystem::remove(path);
        std::filesystem::copy_file(fixture::mdbPath("test2V1997.mdb"), path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const std::string memo(c.memo, 'm');
        RowValues values{{"PROJ_ID", "77"}};
        if (c.memo)
            values.push_back({"PROJ_PROP_AUTHOR", memo});
        if (c.ole)
            values.push_back({"RESERVED_BINARY_DATA", binary(c.ole)});
        std::vector<jet::RowId> ids;
        {
            auto db = WritableDatabase::open(path);
            ids.push_back(db->insert("MSP_PROJECTS", values).id);
            if (c.memo && c.ole) {
                auto batch = db->beginBatch();
                values[0].value = "78";
                ids.push_back(batch.insert("MSP_PROJECTS", values).id);
                batch.commit();
            }
        }
        checkMaps(path, c.what);
        CHECK_EQ(wfix::mdbExportWarnings(path, "MSP_PROJECTS"), std::string());
        auto e = wfix::mdbExport(path, "MSP_PROJECTS");
        CHECK(e.ok);
        if (c.memo) {
            std::size_t found = 0;
            for (const auto& line : e.lines)
                found += line.find(wfix::quoted(memo)) != std::string::npos;
            CHECK_EQ(found, ids.size());
        }
        {
            auto db = jet::Database::open(path);
            std::size_t read = 0;
            db.forEachRow(db.tableDef("MSP_PROJECTS"), [&](jet::RowId, const std::vector<jet::Value>&) {
                ++read;
                return true;
            });
            CHECK(read >= ids.size());
        }
        // Deleting the rows gives the long-value pages back; the maps stay sound.
        {
            auto db = WritableDatabase::open(path);
            for (jet::RowId id : ids)
                db->remove("MSP_PROJECTS", id);
        }
        checkMaps(path, std::string(c.what) + ", deleted");
        CHECK_EQ(wfix::mdbExportWarnings(path, "MSP_PROJECTS"), std::string());
    }
}

TEST(theWriterRefusesToListAPageAsWhatItIsNot)
{
    const std::string path = wfix::copyOf("test2V1997.mdb");
    jet::TableDef def = jet::Database::open(path).tableDef("MSP_PROJECTS");
    const auto before = wfix::fileBytes(path);
    int openError = 0;
    auto file = jet::os::File::open(path, jet::os::File::Mode::ReadWrite, openError);
    CHECK(file != nullptr);
    PageTransaction tx(*file, 2048);
    WriteFormat f;
    f.jet4 = false;
    f.pageSize = 2048;
    std::uint32_t longValuePage = 0, dataPage = 0;
    for (std::uint32_t p = 1; p < tx.pageCount() && !(longValuePage && dataPage); ++p) {
        const std::uint8_t* b = tx.read(p);
        if (b[0] == 0x01 && std::string(reinterpret_cast<const char*>(b + 4), 4) == "LVAL")
            longValuePage = longValuePage ? longValuePage : p;
        else if (b[0] == 0x01 && (b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24) == int(def.page))
            dataPage = dataPage ? dataPage : p;
    }
    CHECK(longValuePage != 0);
    CHECK(dataPage != 0);
    UsageMap map(tx, f, def.usageMap);
    struct Case {
        std::uint32_t page, owner;
    };
    for (Case c : {Case{longValuePage, def.page}, Case{dataPage, 0u}, Case{tx.pageCount() + 5, def.page}}) {
        bool refused = false;
        try {
            map.addOwned(c.page, c.owner);
        } catch (const jet::Error& e) {
            refused = e.isForUser() && e.kind() == jet::ErrorKind::Damaged;
        }
        CHECK(refused);
    }
    CHECK(wfix::fileBytes(path) == before);
}

// The classic Access 97 sample, where the fault was found: a long note for a
// new employee. Checked only where the shared test files are at hand.
TEST(nwindEmployeesTakesALongNote)
{
    const std::string shared = std::string(LEXARA_TESTDATA_DIR) + "/../../../shared/testdata/mdb/nwind.mdb";
    if (!std::filesystem::exists(shared))
        return;
    std::string note;
    for (int i = 0; i < 300; ++i)
        note += "\xC3\xA9"; // é
    const std::string path = wfix::scratchDir() + "/nwind.mdb";
    std::filesystem::copy_file(shared, path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        auto db = WritableDatabase::open(path);
        db->insert("Employees", {{"LastName", "Zx"}, {"FirstName", "Zy"}, {"Notes", note}});
    }
    checkMaps(path, "nwind.mdb");
    CHECK_EQ(wfix::mdbExportWarnings(path, "Employees"), std::string());
}

} // namespace

CHECK_MAIN()
