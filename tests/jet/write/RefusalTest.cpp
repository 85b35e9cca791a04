// Writes the engine must refuse, each leaving the file byte for byte as it
// was: system tables (through the library and through lexara-mdb), files
// with a password or encryption, and any file whose written table the reader
// refuses, with the reader's own reason. A damaged row never makes the
// writer's row splitter read past its bytes.
#include <cstdio>
#include <fstream>
#include <random>
#include <sys/wait.h>

#include "CheckWriteError.h"
#include "Fixture.h"
#include "WriteFixture.h"
#include "jet/Database.h"
#include "jet/DatabaseCreator.h"
#include "jet/RowImage.h"
#include "jet/WritableDatabase.h"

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
    jet::writer::createDatabase(path, jet::writer::dictionaryTable());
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

TEST(damagedFilesTheReaderRefusesAreNotWritten)
{
    const std::string dir = wfix::scratchDir();
    const std::string base = dir + "/base.mdb";
    jet::writer::createDatabase(base, jet::writer::dictionaryTable());
    {
        auto db = WritableDatabase::open(base);
        auto batch = db->beginBatch();
        for (int i = 0; i < 200; ++i)
            batch.insert("Slovicka", {{"Universal", "word " + std::to_string(i)}, {"Note", std::string(80 + i % 100, 'n')}});
        batch.commit();
    }
    const auto bytes = wfix::fileBytes(base);
    const std::size_t pages = bytes.size() / 4096;
    std::mt19937 rng(5);
    const std::string path = dir + "/damaged.mdb";
    int refusedByReader = 0;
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
        try {
            WritableDatabase::open(path)->insert("Slovicka", {{"Universal", "new"}});
            check::fail(__FILE__, __LINE__, "round " + std::to_string(round) + ": written although the reader says: " + verdict);
        } catch (const jet::Error& e) {
            if (verdict != e.what())
                check::fail(__FILE__, __LINE__, "round " + std::to_string(round) + ": the reader says \"" + verdict +
                                                    "\", the writer \"" + e.what() + "\"");
        }
        if (wfix::fileBytes(path) != damaged)
            check::fail(__FILE__, __LINE__, "round " + std::to_string(round) + ": a refused write changed the file");
    }
    std::cerr << "  " << refusedByReader << " of 400 damaged copies refused by the reader, all refused by the writer\n";
    CHECK(refusedByReader >= 20);
}

TEST(aDamagedRowGivesAnErrorNotAReadPastItsBytes)
{
    using namespace jet::writer;
    TableLayout t;
    t.name = "T";
    ColumnLayout fixedColumn;
    fixedColumn.name = "N";
    fixedColumn.type = coltype::Long;
    fixedColumn.number = 0;
    fixedColumn.fixedOffset = 10;
    fixedColumn.length = 4;
    fixedColumn.flags = 0x01;
    ColumnLayout text;
    text.name = "S";
    text.type = coltype::Text;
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
