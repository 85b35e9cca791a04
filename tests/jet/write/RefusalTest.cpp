// Writes the engine must refuse, each leaving the file byte for byte as it
// was: system tables (through the library and through lexara-mdb), files
// with a password or encryption, and damage the reader refuses in what the
// write meets, with the reader's own reason. Damage in rows a write never
// meets does not stop it, but every row the reader could read stays as it
// was. A damaged row never makes the writer's row splitter read past its bytes.
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sys/wait.h>

#include "CheckWriteError.h"
#include "Fixture.h"
#include "WriteFixture.h"
#include "jet/format/DataPage.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/format/RowImage.h"
#include "jet/write/WritableDatabase.h"

using jet::writer::WritableDatabase;

namespace {

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs lexara-mdb; gives its exit status and what it wrote to standard error.
int runTool(const std::string& args, std::string& errors)
{
    const std::string command = std::string(LEXARA_MDB_TOOL) + " " + args + " 2>&1 >/dev/null";
    FILE* out = popen(command.c_str(), "r");
    errors.clear();
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out))
        errors += buffer;
    const int status = pclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(systemTablesAreRefused)
{
    const std::string path = wfix::scratchDir() + "/system.mdb";
    jet::writer::createDatabase(path, wfix::wordsTable());
    const auto original = wfix::fileBytes(path);
    jet::RowId catalogueRow;
    {
        auto rdb = jet::Database::open(path);
        catalogueRow = fixture::rowIdAt(rdb, "MSysObjects", 0);
    }
    auto db = WritableDatabase::open(path);
    const jet::RowId id = catalogueRow;
    CHECK_WRITE_ERROR(db->insert("MSysObjects", {{"Name", "Renamed"}, {"Type", "1"}}), "is a system table");
    CHECK_WRITE_ERROR(db->update("MSysObjects", id, {{"Name", "Renamed"}}), "is a system table");
    CHECK_WRITE_ERROR(db->remove("msysobjects", id), "is a system table");
    CHECK_WRITE_ERROR(db->insert("MSysACEs", {}), "is a system table");
    try {
        db->insert("MSysObjects", {});
    } catch (const jet::Error& e) {
        CHECK(e.kind() == jet::ErrorKind::Refused);
    }
    CHECK(wfix::fileBytes(path) == original);

    // An Access-made system table with an index only on its autonumber.
    const std::string access = wfix::copyOf("fixedTextTestV2003.mdb");
    const auto accessOriginal = wfix::fileBytes(access);
    CHECK_WRITE_ERROR(WritableDatabase::open(access)->insert("MSysNavPaneGroupCategories", {}), "is a system table");
    CHECK(wfix::fileBytes(access) == accessOriginal);

    // lexara-mdb goes through the same refusal: no renaming, adding or
    // removing tables by writing the catalogue.
    std::string errors;
    CHECK(runTool("insert " + path + " MSysObjects Name=Extra Type=1 Id=99", errors) != 0);
    CHECK(errors.find("is a system table") != std::string::npos);
    CHECK(runTool("update " + path + " MSysObjects " + std::to_string(id.page) + ":" + std::to_string(id.row) +
                      " Name=Renamed",
                  errors) != 0);
    CHECK(errors.find("is a system table") != std::string::npos);
    CHECK(runTool("delete " + path + " MSysObjects " + std::to_string(id.page) + ":" + std::to_string(id.row), errors) != 0);
    CHECK(errors.find("is a system table") != std::string::npos);
    CHECK(wfix::fileBytes(path) == original);
}

TEST(protectedFilesAreRefusedWithTheReadersReason)
{
    struct Case {
        const char* file;
        const char* table;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
        const char* reason;
        jet::ErrorKind kind;
    };
    const std::vector<Case> cases{
        {"testV1997.mdb", "Table1", jet::kPasswordOffset, {'s', 'e', 'c'}, "is protected by a database password",
         jet::ErrorKind::Refused},
        {"testV2000.mdb", "Table1", jet::kPasswordOffset + 4, {'s', 0, 'e', 0}, "is protected by a database password",
         jet::ErrorKind::Refused},
        {"testV2000.mdb", "Table1", jet::kEncodingKeyOffset, {0x12, 0x34, 0, 0}, "is encrypted",
         jet::ErrorKind::Unsupported},
    };
    for (const auto& c : cases) {
        const std::string path = wfix::copyOf(c.file);
        auto bytes = wfix::fileBytes(path);
        fixture::patchHeader(bytes, c.offset, c.bytes);
        writeBytes(path, bytes);
        try {
            WritableDatabase::open(path)->insert(c.table, {});
            check::fail(__FILE__, __LINE__, std::string(c.file) + ": a protected file was written");
        } catch (const jet::Error& e) {
            CHECK(std::string(e.what()).find(c.reason) != std::string::npos);
            CHECK(e.kind() == c.kind);
        }
        CHECK(wfix::fileBytes(path) == bytes);
        std::string errors;
        CHECK(runTool(std::string("insert ") + path + " " + c.table, errors) != 0);
        CHECK(errors.find(c.reason) != std::string::npos);
        CHECK(wfix::fileBytes(path) == bytes);
    }
}

// The reader's verdict on one table: empty when it reads the header, the
// catalogue, the definition and every row with its long values.
std::string readerVerdict(const std::string& path, const std::string& table)
{
    try {
        auto db = jet::Database::open(path);
        auto def = db.tableDef(table);
        db.forEachRow(def, [](jet::RowId, const std::vector<jet::Value>&) {});
        return {};
    } catch (const jet::Error& e) {
        return e.what();
    }
}

using Rows = std::map<jet::RowId, std::vector<jet::Value>>;

// Every row of the table the reader can read on its own: each slot of each
// of the table's data pages, read alone, so that one damaged row or page
// does not hide the others.
Rows readableRows(const std::string& path, const std::string& table)
{
    Rows out;
    try {
        auto db = jet::Database::open(path);
        const auto def = db.tableDef(table);
        auto& pager = db.pager();
        for (std::uint32_t p = 1; p < pager.pageCount(); ++p) {
            const auto page = pager.page(p);
            if ((*page)[0] != jet::kPageData || jet::get32(*page, jet::kDataPageOwnerOffset) != def.page)
                continue;
            std::uint16_t count = 0;
            try {
                count = jet::pageRowCount(db.format(), *page);
            } catch (const jet::Error&) {
                continue; // a page whose row count is damaged has no row the reader can read
            }
            for (std::uint16_t r = 0; r < count; ++r) {
                std::vector<jet::Value> values;
                try {
                    if (db.readRow(def, {p, r}, values))
                        out[{p, r}] = values;
                } catch (const jet::Error&) {
                    // this row the reader cannot read
                }
            }
        }
    } catch (const jet::Error&) {
        // no definition the reader can read: no readable rows
    }
    return out;
}

// A dictionary of 200 rows whose notes lie on long-value pages.
std::string damageBase(const std::string& dir)
{
    const std::string base = dir + "/base.mdb";
    jet::writer::createDatabase(base, wfix::wordsTable());
    auto db = WritableDatabase::open(base);
    auto batch = db->beginBatch();
    for (int i = 0; i < 200; ++i)
        batch.insert("Slovicka", {{"Universal", "word " + std::to_string(i)}, {"Note", std::string(80 + i % 100, 'n')}});
    batch.commit();
    return base;
}

// What a refused write must show: the reader's own reason, the file untouched.
// What a write that went through must show: every row the reader could read
// before reads the same afterwards. Gives whether the write went through.
bool judgeWrite(const std::string& path, const std::vector<std::uint8_t>& damaged, const std::string& verdict,
                const std::string& what, const std::function<void()>& write)
{
    const Rows before = readableRows(path, "Slovicka");
    try {
        write();
    } catch (const jet::Error& e) {
        if (verdict != e.what())
            check::fail(__FILE__, __LINE__, what + ": the reader says \"" + verdict + "\", the writer \"" + e.what() + "\"");
        if (wfix::fileBytes(path) != damaged)
            check::fail(__FILE__, __LINE__, what + ": a refused write changed the file");
        return false;
    }
    const Rows after = readableRows(path, "Slovicka");
    for (const auto& [id, values] : before) {
        auto found = after.find(id);
        if (found == after.end() || found->second != values)
            check::fail(__FILE__, __LINE__, what + ": row " + std::to_string(id.page) + ":" + std::to_string(id.row) +
                                                " read before the write and not after, or not the same");
    }
    return true;
}

// Damage in what a write meets (the definition, the page an insert lands
// on, the row an update rewrites) is refused with the reader's reason;
// damage in a row the write never meets does not stop it, and leaves every
// row the reader could read as it was.
TEST(damageAWriteMeetsIsRefusedWithTheReadersReason)
{
    const std::string dir = wfix::scratchDir();
    const std::string base = damageBase(dir);
    const auto bytes = wfix::fileBytes(base);
    std::uint32_t tdef = 0, firstPage = 0, insertPage = 0;
    std::size_t slotTable = 0;
    {
        auto db = jet::Database::open(base);
        tdef = db.tableDef("Slovicka").page;
        firstPage = fixture::rowIdAt(db, "Slovicka", 0).page;
        slotTable = db.format().dataRowCountOffset + 2;
    }
    {
        const std::string trial = dir + "/trial.mdb";
        writeBytes(trial, bytes);
        insertPage = WritableDatabase::open(trial)->insert("Slovicka", {{"Universal", "new"}}).id.page;
    }
    CHECK(firstPage != insertPage);
    // A row offset inside the page header, which no row can have.
    auto badSlot = [&](std::uint32_t page, std::uint16_t row) {
        return std::pair<std::size_t, std::vector<std::uint8_t>>{page * 4096 + slotTable + 2 * row, {0x01, 0x00}};
    };
    enum class Write { Insert, UpdateFirstRow };
    struct Case {
        const char* what;
        std::pair<std::size_t, std::vector<std::uint8_t>> damage;
        Write write;
        bool refused;
    };
    const std::vector<Case> cases{
        {"the table's definition is no definition page", {tdef * 4096, {0x01}}, Write::Insert, true},
        {"a row slot on the page the insert lands on", badSlot(insertPage, 0), Write::Insert, true},
        {"a row slot on a page the insert never meets", badSlot(firstPage, 0), Write::Insert, false},
        {"the row an update rewrites", badSlot(firstPage, 0), Write::UpdateFirstRow, true},
        {"another row on the page an update rewrites", badSlot(firstPage, 1), Write::UpdateFirstRow, true},
    };
    const std::string path = dir + "/damaged.mdb";
    for (const auto& c : cases) {
        auto damaged = bytes;
        std::copy(c.damage.second.begin(), c.damage.second.end(), damaged.begin() + long(c.damage.first));
        writeBytes(path, damaged);
        const std::string verdict = readerVerdict(path, "Slovicka");
        if (verdict.empty()) {
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": the reader does not refuse the damage");
            continue;
        }
        const bool written = judgeWrite(path, damaged, verdict, c.what, [&] {
            auto db = WritableDatabase::open(path);
            if (c.write == Write::Insert)
                db->insert("Slovicka", {{"Universal", "new"}});
            else
                db->update("Slovicka", jet::RowId{firstPage, 0}, {{"Universal", "changed"}});
        });
        if (written == c.refused)
            check::fail(__FILE__, __LINE__, std::string(c.what) + (written ? ": written" : ": refused"));
    }
}

// Random damage to one page: every write the writer refuses carries the
// reader's reason and leaves the file as it was; every write it makes
// leaves each row the reader could read before readable and unchanged.
TEST(randomDamageIsRefusedWithTheReadersReasonOrLeftAlone)
{
    const std::string dir = wfix::scratchDir();
    const auto bytes = wfix::fileBytes(damageBase(dir));
    const std::size_t pages = bytes.size() / 4096;
    std::mt19937 rng(5);
    const std::string path = dir + "/damaged.mdb";
    int refusedByReader = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        auto damaged = bytes;
        const std::size_t page = 1 + rng() % (pages - 1);
        for (int k = 0, n = 1 + int(rng() % 6); k < n; ++k)
            damaged[page * 4096 + rng() % 4096] = std::uint8_t(rng());
        writeBytes(path, damaged);
        const std::string verdict = readerVerdict(path, "Slovicka");
        if (verdict.empty())
            continue;
        ++refusedByReader;
        if (!judgeWrite(path, damaged, verdict, "round " + std::to_string(round),
                        [&] { WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "new"}}); }))
            ++refused;
    }
    std::cerr << "  " << refusedByReader << " of 400 damaged copies refused by the reader; the writer refused "
              << refused << " of them, wrote the rest without harm to a readable row\n";
    CHECK(refusedByReader >= 20);
    CHECK(refused >= 5);
}

TEST(aDamagedRowGivesAnErrorNotAReadPastItsBytes)
{
    using namespace jet::writer;
    jet::TableDef t;
    t.name = "T";
    jet::Column fixedColumn;
    fixedColumn.name = "N";
    fixedColumn.type = jet::ColumnType::Long;
    fixedColumn.number = 0;
    fixedColumn.fixedOffset = 10;
    fixedColumn.length = 4;
    fixedColumn.flags = 0x01;
    jet::Column text;
    text.name = "S";
    text.type = jet::ColumnType::Text;
    text.number = 1;
    text.varIndex = 0;
    t.columns = {fixedColumn, text};
    WriteFormat f;
    // Jet 4: two columns, then the end and first variable offsets (both far
    // past the row), one variable column, and the null mask with both set.
    const std::vector<std::uint8_t> row{0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x03};
    CHECK_WRITE_ERROR(splitRow(t, f, row), "a row of the table is damaged");
}

} // namespace

CHECK_MAIN()
