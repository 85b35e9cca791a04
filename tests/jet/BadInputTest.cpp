// Damaged, foreign and protected files: each gives a jet::Error that names
// the file and the reason, never a crash, a hang or another exception.

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Check.h"
#include "Fixture.h"
#include "jet/read/Database.h"
#include "jet/format/Header.h"

namespace {

void openAndReadAll(const std::vector<std::uint8_t>& bytes, const std::string& name = "damaged.mdb")
{
    jet::Database db = jet::Database::openMemory(bytes, name);
    fixture::readEverything(db);
}

TEST(files_that_are_no_database)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(8192);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> text(8192, 'x');

    auto unknownVersion = fixture::readBytes(fixture::mdbPath("testV2000.mdb"));
    unknownVersion[0x14] = 9;
    auto aceNameOnJet = fixture::readBytes(fixture::mdbPath("testV2000.mdb"));
    aceNameOnJet[13] = 'A'; // "Standard ACE DB" with a Jet 4 version
    aceNameOnJet[14] = 'C';
    aceNameOnJet[15] = 'E';

    const std::vector<Case> cases{
        {"empty", {}, "too short"},
        {"short", std::vector<std::uint8_t>(100, 0), "too short"},
        {"random", noise, "is not an Access database"},
        {"text", text, "is not an Access database"},
        {"unknown version", unknownVersion, "unknown database version"},
        {"mismatched name", aceNameOnJet, "does not match"},
    };
    for (const auto& c : cases) {
        CHECK_JET_ERROR(openAndReadAll(c.bytes, "sample.mdb"), c.reason);
        CHECK_JET_ERROR(openAndReadAll(c.bytes, "sample.mdb"), "sample.mdb: ");
    }
}

TEST(missing_file_and_folder)
{
    CHECK_JET_ERROR(jet::Database::open("/nonexistent/x.mdb"), "/nonexistent/x.mdb: cannot open");
    CHECK_JET_ERROR(jet::Database::open(std::filesystem::temp_directory_path().string()), "is a folder");
}

TEST(encrypted_and_password_protected)
{
    struct Case {
        const char* file;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"testV1997.mdb", jet::kEncodingKeyOffset, {0x12, 0x34, 0, 0}, "is encrypted"},
        {"testV2000.mdb", jet::kEncodingKeyOffset, {0x12, 0x34, 0, 0}, "is encrypted"},
        {"testV1997.mdb", jet::kPasswordOffset, {'s', 'e', 'c'}, "password"},
        // Jet 4 masks the password with the creation date; any change shows.
        {"testV2000.mdb", jet::kPasswordOffset + 4, {'s', 0, 'e', 0}, "password"},
    };
    for (const auto& c : cases) {
        auto bytes = fixture::readBytes(fixture::mdbPath(c.file));
        fixture::patchHeader(bytes, c.offset, c.bytes);
        CHECK_JET_ERROR(openAndReadAll(bytes), c.reason);
    }
}

TEST(truncated_files)
{
    const auto whole = fixture::readBytes(fixture::mdbPath("testV2000.mdb"));
    std::vector<std::size_t> sizes{1000, 4096, 2 * 4096, 3 * 4096 - 1, whole.size() / 3, whole.size() / 2};
    {
        // Cut the file just before a page that holds rows of a table.
        jet::Database db = jet::Database::openMemory(whole);
        for (const char* table : {"Table1", "MSysObjects"})
            sizes.push_back(fixture::rowIdAt(db, table, 0).page * std::size_t{4096} + 100);
    }
    for (std::size_t size : sizes) {
        std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            openAndReadAll(bytes);
            check::fail(__FILE__, __LINE__, "no error at size " + std::to_string(size));
        } catch (const jet::Error& e) {
            CHECK(std::string(e.what()).rfind("damaged.mdb: ", 0) == 0);
        }
    }
}

struct DefPatch {
    const char* what;
    std::size_t jet4Offset; // in the first definition page
    std::vector<std::uint8_t> bytes;
    const char* reason;
};

TEST(damaged_table_definitions)
{
    const std::vector<DefPatch> cases{
        {"usage map on a page past the end", 55, {0x00, 0xFF, 0xFF, 0x7F}, "out of range"},
        {"absurd column count", 45, {0xFF, 0xFF}, "65535 columns"},
        {"absurd index count", 51, {0xFF, 0xFF, 0xFF, 0x0F}, "physical indexes"},
        {"definition chain loops", 4, {}, "loops back"},
        {"definition continues on a data page", 4, {}, "should hold the definition"},
    };
    for (const auto& c : cases) {
        auto bytes = fixture::readBytes(fixture::mdbPath("testV2000.mdb"));
        std::size_t at;
        std::uint32_t defPage;
        jet::RowId dataRow;
        {
            jet::Database db = jet::Database::openMemory(bytes);
            at = fixture::tableDefOffset(db, "Table1");
            defPage = static_cast<std::uint32_t>(at / 4096);
            dataRow = fixture::rowIdAt(db, "Table1", 0);
        }
        std::vector<std::uint8_t> patch = c.bytes;
        if (std::string(c.what) == "definition chain loops")
            fixture::put32(bytes, at + 4, defPage);
        else if (std::string(c.what) == "definition continues on a data page")
            fixture::put32(bytes, at + 4, dataRow.page);
        else
            std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + c.jet4Offset));
        CHECK_JET_ERROR(openAndReadAll(bytes), c.reason);
    }
}

TEST(damaged_data_pages)
{
    auto bytes = fixture::readBytes(fixture::mdbPath("testV2000.mdb"));
    jet::RowId row;
    {
        jet::Database db = jet::Database::openMemory(bytes);
        row = fixture::rowIdAt(db, "Table1", 0);
    }
    const std::size_t page = row.page * 4096u;
    {
        auto b = bytes;
        fixture::put16(b, page + 12, 4000); // more rows than the page can list
        CHECK_JET_ERROR(openAndReadAll(b), "more than fit");
    }
    {
        auto b = bytes;
        fixture::put16(b, page + 14 + 2u * row.row, 0x0001); // a row starting inside the page header
        CHECK_JET_ERROR(openAndReadAll(b), "outside its page");
    }
    {
        auto b = bytes;
        // A moved row whose pointer leads to itself, again and again.
        const std::uint16_t start = static_cast<std::uint16_t>(b[page + 14 + 2u * row.row] |
                                                               (b[page + 15 + 2u * row.row] << 8));
        fixture::put16(b, page + 14 + 2u * row.row, static_cast<std::uint16_t>(start | 0x4000));
        fixture::put32(b, page + (start & 0x1FFF), (row.page << 8) | row.row);
        CHECK_JET_ERROR(openAndReadAll(b), "moved too many times");
    }
}

// Flips random bits and overwrites random bytes all over two small
// databases. Whatever comes of it, reading everything either works or
// throws jet::Error (the fuzz target does this at length).
TEST(random_damage_gives_errors_not_crashes)
{
    std::mt19937 random(20240611);
    for (const char* file : {"testV1997.mdb", "delTestV2000.mdb"}) {
        const auto original = fixture::readBytes(fixture::mdbPath(file));
        for (int round = 0; round < 150; ++round) {
            auto bytes = original;
            const int edits = 1 + static_cast<int>(random() % 8);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = random() % bytes.size();
                if (random() % 2)
                    bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                else
                    bytes[at] = static_cast<std::uint8_t>(random());
            }
            try {
                openAndReadAll(bytes);
            } catch (const jet::Error&) {
            } catch (const std::exception& e) {
                check::fail(__FILE__, __LINE__, std::string("not a jet::Error: ") + e.what());
            }
        }
    }
}

} // namespace

CHECK_MAIN()
