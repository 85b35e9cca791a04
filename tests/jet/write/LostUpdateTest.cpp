// Two processes insert into the same table at the same time, each change its
// own transaction. The file lock serialises them and every writer reads the
// pages it changes afresh, so no insert is lost, no autonumber repeats, and
// every index holds one entry a row. Two handles inside one process exclude
// each other the same way. The table of cases holds our dictionary table
// (no index), an Access 2000 table with a unique and a plain text index, and
// an Access 2010 one (.accdb) with a unique number and a unique text index.
#include <algorithm>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Check.h"
#include "Fixture.h"
#include "IndexVerdicts.h"
#include "WriteFixture.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/write/WritableDatabase.h"

using jet::writer::RowValues;
using jet::writer::WritableDatabase;

namespace {

struct Case {
    const char* name;
    std::function<std::string()> make; // gives the file's path
    const char* table;
    const char* key; // a text column each insert gives a value of its own
    std::function<RowValues(const std::string& key, int i)> row;
    bool numbered;  // the table was empty and has an autonumber ID: it must run 1, 2, ...
    int perWriter;  // inserts of each process
};

std::string makeDictionary()
{
    const std::string path = wfix::scratchDir() + "/shared.mdb";
    jet::writer::createDatabase(path, wfix::wordsTable());
    return path;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"no index", makeDictionary, "Slovicka", "Universal",
         [](const std::string& key, int i) {
             return RowValues{{"Universal", key}, {"Czech", "slovo " + std::to_string(i)}};
         },
         true, 500},
        // Access 2000's Table1: A is a unique text primary key, B a plain
        // text index that gets many equal keys.
        {"text indexes", [] { return wfix::copyOf("testV2000.mdb"); }, "Table1", "A",
         [](const std::string& key, int i) {
             return RowValues{{"A", key + " Žlutý kůň"}, {"B", "Éclair " + std::to_string(i % 7)}, {"I", "1"}};
         },
         false, 250},
        // Access 2010's MSP_PROJECTS: unique indexes on PROJ_ID and on the
        // text PROJ_NAME (Access 2010 order). Each writer's keys start with
        // a letter of their own, which gives its numbers their own range.
        {"Access 2010 unique indexes", [] { return wfix::copyOf(fixture::accdbPath("test2V2010.accdb")); },
         "MSP_PROJECTS", "PROJ_NAME",
         [](const std::string& key, int i) {
             return RowValues{{"PROJ_ID", std::to_string(100000 * int(key.at(0)) + i)},
                              {"PROJ_NAME", "Projekt č. " + key},
                              {"PROJ_POOL_ATTACHED_TO", std::string(std::size_t(i % 5) * 700, 'm')}};
         },
         false, 250},
    };
    return all;
}

struct Exported {
    bool ok = false;
    std::size_t rows = 0;
    std::set<long> ids;       // the first column
    std::set<std::string> keys; // the key column, as written
};

Exported exported(const Case& c, const std::string& path)
{
    const auto e = wfix::mdbExport(path, c.table);
    Exported out;
    out.ok = e.ok && !e.lines.empty();
    if (!out.ok)
        return out;
    const auto header = wfix::splitLine(e.lines[0]);
    const std::size_t key = std::size_t(std::find(header.begin(), header.end(), c.key) - header.begin());
    out.rows = e.lines.size() - 1;
    for (std::size_t i = 1; i < e.lines.size(); ++i) {
        const auto f = wfix::splitLine(e.lines[i]);
        if (c.numbered)
            out.ids.insert(std::stol(f.at(0)));
        out.keys.insert(f.at(key));
    }
    return out;
}

void insertMany(const Case& c, const std::string& path, const std::string& who, int count)
{
    auto db = WritableDatabase::open(path);
    for (int i = 0; i < count; ++i)
        db->insert(c.table, c.row(who + std::to_string(i), i));
}

// Every insert of both writers is there, once, and the indexes hold them.
void checkNothingLost(const Case& c, const std::string& path, const Exported& before,
                      const std::vector<std::string>& writers, int perWriter)
{
    const std::string where = std::string(c.name) + ": ";
    const std::size_t total = writers.size() * std::size_t(perWriter);
    const Exported now = exported(c, path);
    CHECK(now.ok);
    CHECK_EQ(now.rows, before.rows + total);
    std::set<std::string> expected = before.keys;
    for (const auto& who : writers)
        for (int i = 0; i < perWriter; ++i)
            for (const auto& v : c.row(who + std::to_string(i), i))
                if (v.column == c.key)
                    expected.insert(wfix::quoted(*v.value));
    if (now.keys != expected)
        check::fail(__FILE__, __LINE__, where + "the keys exported are not those inserted");
    if (c.numbered) {
        CHECK_EQ(now.ids.size(), total); // distinct
        CHECK(!now.ids.empty() && *now.ids.begin() == 1 && *now.ids.rbegin() == long(total));
    }
    const auto indexes = wfix::judgeIndexes(path);
    for (const auto& fault : indexes.inconsistent)
        check::fail(__FILE__, __LINE__, where + fault);
    std::size_t pages = 0;
    for (const auto& size : wfix::indexSizes(path, c.table)) {
        CHECK_EQ(size.entries, now.rows);
        pages = std::max(pages, size.pages);
    }
    std::cerr << "  " << c.name << ": " << now.rows << " rows, largest index " << pages << " pages\n";
}

TEST(twoProcessesLoseNoInsert)
{
    for (const auto& c : cases()) {
        const std::string path = c.make();
        const Exported before = exported(c, path);
        const std::vector<std::string> writers{"left", "right"};
        pid_t pids[2];
        for (int w = 0; w < 2; ++w) {
            pids[w] = fork();
            if (pids[w] == 0) {
                try {
                    insertMany(c, path, writers[std::size_t(w)], c.perWriter);
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
        }
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        checkNothingLost(c, path, before, writers, c.perWriter);
    }
}

TEST(twoHandlesInOneProcessLoseNoInsert)
{
    constexpr int kPerThread = 100;
    for (const auto& c : cases()) {
        const std::string path = c.make();
        const Exported before = exported(c, path);
        std::thread a([&] { insertMany(c, path, "a", kPerThread); });
        std::thread b([&] { insertMany(c, path, "b", kPerThread); });
        a.join();
        b.join();
        checkNothingLost(c, path, before, {"a", "b"}, kPerThread);
    }
}

} // namespace

CHECK_MAIN()
