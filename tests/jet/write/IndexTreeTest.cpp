// Indexes on whole-number columns whose B-trees span many pages: Access-made
// tables grown by our writer until their trees have leaves and intermediate
// pages, then inserted into, updated and deleted from. mdb-export must show
// exactly the expected rows, and a plain reading of every tree must find one
// entry per row, in order. Trees we cannot read with certainty and values a
// unique index already holds are refused with the file untouched.
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "Check.h"
#include "IndexCheck.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/storage/Journal.h"
#include "jet/write/Relationships.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"
#include "CheckWriteError.h"

using jet::writer::WritableDatabase;

namespace {

void checkTrees(const std::string& path, const std::string& table, const std::string& when)
{
    const wfix::IndexReport r = wfix::checkNumericIndexes(path, table);
    CHECK(r.indexes > 0);
    for (const auto& f : r.faults)
        check::fail(__FILE__, __LINE__, when + ": " + f);
}

// The export lines mdb-export must show, sorted.
std::vector<std::string> body(const wfix::Export& e)
{
    std::vector<std::string> out(e.lines.begin() + (e.lines.empty() ? 0 : 1), e.lines.end());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> expected(const std::map<std::int64_t, std::string>& rows)
{
    std::vector<std::string> out;
    for (const auto& [key, text] : rows)
        out.push_back(std::to_string(key) + "," + wfix::quoted(text));
    std::sort(out.begin(), out.end());
    return out;
}

void checkExport(const std::string& path, const std::string& table, const std::map<std::int64_t, std::string>& rows,
                 const std::string& when)
{
    wfix::Export e = wfix::mdbExport(path, table);
    CHECK(e.ok);
    if (body(e) != expected(rows))
        check::fail(__FILE__, __LINE__, when + ": mdb-export shows other rows than expected");
}

// An Access 97 and an Access 2000 table, each with two indexes on its
// autonumber column "a" (the primary key and a plain one).
struct Grown {
    const char* file;
    const char* table;
    int rows; // enough for several leaves and an intermediate page
};
const Grown kGrown[] = {{"testV1997.mdb", "Table3", 1500}, {"testV2000.mdb", "Table3", 2500}};

TEST(autonumberTreesGrowAndShrinkExactly)
{
    for (const auto& g : kGrown) {
        const std::string label = std::string(g.file) + "/" + g.table;
        const std::string path = wfix::copyOf(g.file);
        std::map<std::int64_t, std::string> rows;
        std::map<std::int64_t, jet::RowId> ids;
        auto db = WritableDatabase::open(path);
        {
            auto batch = db->beginBatch();
            for (int i = 0; i < g.rows; ++i) {
                const std::string text = "row " + std::to_string(i);
                auto r = batch.insert(g.table, {{"b", text}});
                rows[*r.autonumber] = text;
                ids[*r.autonumber] = r.id;
            }
            batch.commit();
        }
        const wfix::IndexReport grown = wfix::checkNumericIndexes(path, g.table);
        CHECK(grown.maxPages >= 4);
        CHECK(grown.maxDepth >= 2);
        checkTrees(path, g.table, label + " grown");
        checkExport(path, g.table, rows, label + " grown");

        // Single transactions at the end, then deletes spread over the tree.
        for (int i = 0; i < 5; ++i) {
            auto r = db->insert(g.table, {{"b", "single " + std::to_string(i)}});
            rows[*r.autonumber] = "single " + std::to_string(i);
            ids[*r.autonumber] = r.id;
        }
        {
            auto batch = db->beginBatch();
            for (auto it = ids.begin(); it != ids.end();) {
                if (it->first % 3 == 0) {
                    batch.remove(g.table, it->second);
                    rows.erase(it->first);
                    it = ids.erase(it);
                } else {
                    ++it;
                }
            }
            batch.commit();
        }
        db->remove(g.table, ids.begin()->second);
        rows.erase(ids.begin()->first);
        ids.erase(ids.begin());
        checkTrees(path, g.table, label + " after deletes");
        checkExport(path, g.table, rows, label + " after deletes");

        // Emptied, the tree is one leaf again, and it grows once more.
        {
            auto batch = db->beginBatch();
            for (const auto& [key, id] : ids)
                batch.remove(g.table, id);
            batch.commit();
        }
        rows.clear();
        const wfix::IndexReport empty = wfix::checkNumericIndexes(path, g.table);
        CHECK_EQ(empty.maxPages, std::size_t(1));
        checkTrees(path, g.table, label + " emptied");
        auto r = db->insert(g.table, {{"b", "again"}});
        rows[*r.autonumber] = "again";
        checkTrees(path, g.table, label + " refilled");
        checkExport(path, g.table, rows, label + " refilled");
        db.reset();
        CHECK(!wfix::exists(jet::writer::journal::pathFor(path)));
    }
}

TEST(aThreeLevelTreeStaysExact)
{
    // Access 97 pages hold about 300 leaf and 180 intermediate entries.
    const std::string path = wfix::copyOf("testV1997.mdb");
    std::map<std::int64_t, std::string> rows;
    std::map<std::int64_t, jet::RowId> ids;
    auto db = WritableDatabase::open(path);
    auto grow = [&](int count) {
        auto batch = db->beginBatch();
        for (int i = 0; i < count; ++i) {
            auto r = batch.insert("Table3", {{"b", "n" + std::to_string(rows.size())}});
            rows[*r.autonumber] = "n" + std::to_string(rows.size());
            ids[*r.autonumber] = r.id;
        }
        batch.commit();
    };
    grow(60000);
    const wfix::IndexReport deep = wfix::checkNumericIndexes(path, "Table3");
    CHECK(deep.maxDepth >= 3);
    checkTrees(path, "Table3", "three levels");
    checkExport(path, "Table3", rows, "three levels");

    // A long run of keys goes: the tree sheds pages and gives them back.
    {
        auto batch = db->beginBatch();
        for (auto it = ids.lower_bound(1000); it != ids.end() && it->first < 50000;) {
            batch.remove("Table3", it->second);
            rows.erase(it->first);
            it = ids.erase(it);
        }
        batch.commit();
    }
    const wfix::IndexReport shed = wfix::checkNumericIndexes(path, "Table3");
    CHECK(shed.maxPages < deep.maxPages / 3);
    grow(10);
    db->remove("Table3", ids.begin()->second);
    rows.erase(ids.begin()->first);
    checkTrees(path, "Table3", "after a run of deletes");
    checkExport(path, "Table3", rows, "after a run of deletes");
}

// The table's logical indexes no longer serve a relationship, whose rules no
// longer hold: a fixture for an index on a plain Long column, which the
// shared files have only on tables in relationships.
void dropRelationshipMarks(const std::string& path, const std::string& table)
{
    auto db = jet::Database::open(path);
    const jet::TableDef def = db.tableDef(table);
    const bool jet4 = db.format().pageSize == 4096;
    const std::size_t size = jet4 ? 28 : 20, relatedPage = jet4 ? 17 : 13, kind = jet4 ? 23 : 19;
    auto bytes = wfix::fileBytes(path);
    for (std::size_t i = 0; i < def.logicalIndexes.size(); ++i) {
        const std::size_t at = def.layout.logicalIndexDefs + i * size;
        CHECK(at + size <= db.format().pageSize);
        std::uint8_t* p = bytes.data() + std::size_t(def.page) * db.format().pageSize + at;
        std::fill(p + relatedPage, p + relatedPage + 4, 0);
        if (p[kind] == 2)
            p[kind] = 0;
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    CHECK(out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
    std::fclose(out);
    wfix::setRelationshipFlags(path, "Table2Table1", jet::writer::relflag::NotEnforced);
}

TEST(keysOfAPlainLongColumnInsertUpdateAndDelete)
{
    // indexTestV2000 Table2: "id" (Long, not an autonumber) under a unique,
    // required primary key and a plain index.
    const std::string path = wfix::copyOf("indexTestV2000.mdb");
    dropRelationshipMarks(path, "Table2");
    std::map<std::int64_t, std::string> rows = {{0, "foo0"}, {1, "foo1"}, {2, "foo2"}};
    std::map<std::int64_t, jet::RowId> ids;
    auto db = WritableDatabase::open(path);
    for (const auto& [key, text] : rows)
        ids[key] = db->findRows("Table2", "id", key).at(0);
    // Keys in scrambled order, negative ones among them.
    {
        auto batch = db->beginBatch();
        for (int i = 0; i < 900; ++i) {
            const std::int64_t key = (std::int64_t(i) * 7919) % 1000 - 500;
            if (rows.count(key))
                continue;
            const std::string text = "k" + std::to_string(key);
            ids[key] = batch.insert("Table2", {{"id", std::to_string(key)}, {"data", text}}).id;
            rows[key] = text;
        }
        batch.commit();
    }
    CHECK(wfix::checkNumericIndexes(path, "Table2").maxPages >= 3);
    checkTrees(path, "Table2", "scrambled inserts");
    checkExport(path, "Table2", rows, "scrambled inserts");

    // A key changed moves its entry; the row keeps its id.
    struct Move {
        std::int64_t from, to;
    };
    const Move moves[] = {{-500, 100000}, {0, -100000}, {1, 501}, {2, 3000}};
    for (const auto& m : moves) {
        if (!rows.count(m.from))
            continue;
        db->update("Table2", ids[m.from], {{"id", std::to_string(m.to)}});
        rows[m.to] = rows[m.from];
        ids[m.to] = ids[m.from];
        rows.erase(m.from);
        ids.erase(m.from);
    }
    // Changing another column leaves the index alone.
    db->update("Table2", ids[501], {{"data", "renamed"}});
    rows[501] = "renamed";
    std::mt19937 rng(4);
    for (int i = 0; i < 300; ++i) {
        auto it = ids.begin();
        std::advance(it, long(rng() % ids.size()));
        db->remove("Table2", it->second);
        rows.erase(it->first);
        ids.erase(it);
    }
    checkTrees(path, "Table2", "updates and deletes");
    checkExport(path, "Table2", rows, "updates and deletes");

    // A value the unique index holds, or none at all, is refused untouched.
    db.reset();
    const auto before = wfix::fileBytes(path);
    db = WritableDatabase::open(path);
    const std::string taken = std::to_string(rows.rbegin()->first);
    CHECK_WRITE_ERROR(db->insert("Table2", {{"id", taken}, {"data", "twin"}}), "already holds");
    CHECK_WRITE_ERROR(db->update("Table2", ids.begin()->second, {{"id", taken}}), "already holds");
    CHECK_WRITE_ERROR(db->insert("Table2", {{"data", "no key"}}), "requires a value");
    db.reset();
    CHECK(wfix::fileBytes(path) == before);
}

// A grown Jet 4 tree, its root page and the first leaf below it.
struct Tree {
    std::string path;
    std::uint32_t root = 0, firstLeaf = 0;
};

Tree grownTree()
{
    Tree t{wfix::copyOf("testV2000.mdb")};
    {
        auto db = WritableDatabase::open(t.path);
        auto batch = db->beginBatch();
        for (int i = 0; i < 1200; ++i)
            batch.insert("Table3", {{"b", "row " + std::to_string(i)}});
        batch.commit();
    }
    auto db = jet::Database::open(t.path);
    t.root = db.tableDef("Table3").realIndexes.at(0).firstPage;
    const auto bytes = wfix::fileBytes(t.path);
    const std::uint8_t* root = bytes.data() + std::size_t(t.root) * 4096;
    CHECK_EQ(int(root[0]), 0x03);
    // The first entry's child page ends the entry: 9 bytes of key and row, 4 of page.
    const std::uint8_t* child = root + 0x1E0 + 9;
    t.firstLeaf = std::uint32_t(child[0]) << 24 | child[1] << 16 | child[2] << 8 | child[3];
    return t;
}

void patch(const std::string& path, std::size_t offset, std::uint8_t value)
{
    auto bytes = wfix::fileBytes(path);
    bytes.at(offset) = value;
    FILE* out = std::fopen(path.c_str(), "wb");
    CHECK(out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
    std::fclose(out);
}

TEST(aTreeThatDoesNotHoldTogetherIsRefusedUntouched)
{
    struct Damage {
        const char* what;
        bool onRoot;
        std::size_t offset;
        std::uint8_t value;
        const char* message;
    };
    const Damage damages[] = {
        {"an intermediate key changed", true, 0x1E0 + 4, 0x55, "is not the last leaf entry below its child"},
        {"a leaf's next link bent", false, 17, 0x7F, "lies past the end of the file"},
        {"a leaf's free space wrong", false, 2, 0x33, "bytes free"},
        {"a leaf that claims another table", false, 4, 0x77, "is not an index page of the table"},
        {"a leaf turned into a data page", false, 0, 0x01, "is not an index page of the table"},
        {"a leaf's shared prefix longer than its entries", false, 24, 60, "shares more bytes than its first entry has"},
    };
    for (const auto& d : damages) {
        Tree t = grownTree();
        patch(t.path, std::size_t(d.onRoot ? t.root : t.firstLeaf) * 4096 + d.offset, d.value);
        const auto before = wfix::fileBytes(t.path);
        auto db = WritableDatabase::open(t.path);
        try {
            db->insert("Table3", {{"b", "one more"}});
            check::fail(__FILE__, __LINE__, std::string(d.what) + ": the write went through");
        } catch (const jet::Error& e) {
            CHECK(e.isForUser());
            // The reader's walk of the tree finds it before the writer reads the tree.
            if (std::string(e.what()).find(d.message) == std::string::npos ||
                std::string(e.what()).find("index 0 is damaged") == std::string::npos)
                check::fail(__FILE__, __LINE__, std::string(d.what) + ": " + e.what());
            CHECK(e.kind() == jet::ErrorKind::Damaged);
        }
        db.reset();
        CHECK(wfix::fileBytes(t.path) == before);
    }
}

TEST(killedWritersLeaveTreesThatAgreeWithTheRows)
{
    // A child writes to a grown tree until it is killed; after every kill
    // the file, its journal rolled back, must still have every index agree
    // with the rows.
    Tree t = grownTree();
    std::mt19937 rng(11);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        CHECK(child >= 0);
        if (child == 0) {
            try {
                std::mt19937 own{unsigned(round)};
                auto db = WritableDatabase::open(t.path);
                for (;;) {
                    if (own() % 4 == 0) {
                        auto ids = db->findRows("Table3", "a", 1 + long(own() % 3000));
                        if (!ids.empty())
                            db->remove("Table3", ids[0]);
                    } else if (own() % 5 == 0) {
                        auto batch = db->beginBatch();
                        for (int i = 0; i < 300; ++i)
                            batch.insert("Table3", {{"b", "batch"}});
                        batch.commit();
                    } else {
                        db->insert("Table3", {{"b", "single"}});
                    }
                }
            } catch (...) {
                _exit(1);
            }
        }
        usleep(useconds_t(20000 + rng() % 150000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        CHECK(WIFSIGNALED(status));
        WritableDatabase::open(t.path); // rolls a leftover journal back
        checkTrees(t.path, "Table3", "after kill " + std::to_string(round));
        CHECK(wfix::mdbExport(t.path, "Table3").ok);
    }
}

} // namespace

CHECK_MAIN()
