// Column types beyond numbers and texts: replication IDs (GUIDs), given or
// made anew for an autonumber, and OLE data kept as the given bytes.
#include "Check.h"
#include "CheckWriteError.h"
#include "WriteFixture.h"
#include "jet/Database.h"
#include "jet/GuidText.h"
#include "jet/Value.h"
#include "jet/WritableDatabase.h"

#include <algorithm>
#include <regex>
#include <set>

namespace {

using jet::writer::WritableDatabase;

TEST(guidTextAndStoredBytesRoundTrip)
{
    const std::string text = "{0123ABCD-4567-89EF-0A1B-2C3D4E5F6071}";
    auto g = jet::writer::parseGuid(text);
    CHECK(g.has_value());
    jet::Guid stored;
    std::copy(g->begin(), g->end(), stored.bytes.begin());
    CHECK(jet::formatGuid(stored) == text);
    CHECK(jet::writer::parseGuid("0123abcd-4567-89ef-0a1b-2c3d4e5f6071") == g);
    for (const char* bad : {"", "{0123ABCD-4567-89EF-0A1B-2C3D4E5F607}", "0123ABCD-4567-89EF-0A1B-2C3D4E5F607G",
                            "0123ABCD+4567-89EF-0A1B-2C3D4E5F6071"})
        CHECK(!jet::writer::parseGuid(bad));
    const auto a = jet::writer::newGuid(), b = jet::writer::newGuid();
    CHECK(a != b);
    CHECK((a[7] >> 4) == 4 && (a[8] & 0xC0) == 0x80);
}

TEST(aReplicationIdAutonumberGetsANewGuidForEachRow)
{
    // Table4: name Text(50), data Replication ID under the primary key.
    for (const char* file : {"testV2000.mdb", "testV1997.mdb"}) {
        const std::string path = wfix::copyOf(file);
        const std::size_t before = wfix::mdbExport(path, "Table4").lines.size();
        auto db = WritableDatabase::open(path);
        CHECK_WRITE_ERROR(db->insert("Table4", {{"name", "x"}, {"data", "{0123ABCD-4567-89EF-0A1B-2C3D4E5F6071}"}}),
                          "autonumber");
        for (const char* name : {"one", "two", "three"})
            db->insert("Table4", {{"name", name}});
        db.reset();
        auto e = wfix::mdbExport(path, "Table4");
        CHECK(e.ok && e.lines.size() == before + 3);
        // mdb-export leaves out the last hyphen.
        const std::regex guid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-?[0-9A-F]{12}\})");
        std::set<std::string> made;
        for (std::size_t i = before; i < e.lines.size(); ++i) {
            auto fields = wfix::splitLine(e.lines[i]);
            std::string g = fields.at(1);
            g.erase(std::remove(g.begin(), g.end(), '"'), g.end());
            if (!std::regex_match(g, guid))
                check::fail(__FILE__, __LINE__, std::string(file) + ": not a new GUID: " + e.lines[i]);
            made.insert(g);
        }
        CHECK(made.size() == 3);
    }
}

TEST(oleDataIsKeptAsTheGivenBytes)
{
    const std::string path = wfix::copyOf("test2V2000.mdb");
    std::string small("\x00\x01\xFF\x7F ole", 8), large;
    for (int i = 0; i < 9000; ++i)
        large.push_back(char(i * 31 % 256));
    auto db = WritableDatabase::open(path);
    db->insert("MSP_PROJECTS", {{"RESERVED_BINARY_DATA", small}});
    db->insert("MSP_PROJECTS", {{"RESERVED_BINARY_DATA", large}});
    db.reset();
    auto rdb = jet::Database::open(path);
    const jet::TableDef def = rdb.tableDef("MSP_PROJECTS");
    std::size_t column = 0;
    while (def.columns.at(column).name != "RESERVED_BINARY_DATA")
        ++column;
    std::set<std::string> found;
    auto scan = rdb.scan(def);
    while (scan.next())
        if (auto* b = std::get_if<jet::Bytes>(&scan.value(column)))
            found.insert(std::string(b->begin(), b->end()));
    CHECK(found.count(small) == 1);
    CHECK(found.count(large) == 1);
}

} // namespace

CHECK_MAIN()
