// Indexes of every kind the writer keeps, in Access-made tables: text keys
// in the General sort order (of Access 97, of Access 2000 in .mdb and Access
// 2007 .accdb files, of Access 2010 in .accdb files), descending columns,
// several columns in one key, Yes/No, Double and Date/Time keys. Each table
// is grown until its trees split into many pages (long text keys), then
// rows are deleted and keys changed. After each step every index of the
// table must hold exactly the keys its rows give, in order, with the pages
// linked both ways (jet::verifyIndexes), and mdb-export must show the rows.
// A duplicate in a unique text index and a text index in another sort order
// are refused with the file left as it was.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Check.h"
#include "Fixture.h"
#include "CheckWriteError.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/read/IndexVerifier.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"

using jet::writer::RowValues;
using jet::writer::WritableDatabase;

namespace {

// Every index of the table consistent; gives how many pages the largest has.
std::size_t checkIndexes(const std::string& path, const std::string& table, const std::string& when)
{
    auto db = jet::Database::open(path);
    std::size_t most = 0;
    for (const auto& v : jet::verifyIndexes(db, db.tableDef(table))) {
        if (v.state != jet::IndexVerdict::State::Consistent)
            check::fail(__FILE__, __LINE__, when + ": " + v.index + ": " + v.detail);
        most = std::max<std::size_t>(most, std::stoul(v.detail.substr(v.detail.find(", ") + 2)));
    }
    return most;
}

std::size_t exportedRows(const std::string& path, const std::string& table)
{
    const wfix::Export e = wfix::mdbExport(path, table);
    CHECK(e.ok);
    return e.lines.empty() ? 0 : e.lines.size() - 1;
}

struct Case {
    std::string file; // a name in the folder of .mdb files, or a path
    const char* table;
    int rows;
    // The values of row i; a key-changing update gives row i the values of row i + 100000.
    std::function<RowValues(int)> values;
    std::size_t minPages; // the largest tree must grow to at least this many pages
};

std::string longName(int i)
{
    // Distinct, out of order, with accents and case and spaces that the order weighs.
    const long long n = (static_cast<long long>(i) * 7919) % 1000003;
    return std::string(i % 3 ? "Žlutý " : "zlutý ") + std::to_string(n) + (i % 2 ? " kůň É" : " kun e") +
           std::string(std::size_t(i % 17), 'x');
}

std::string latinName(int i)
{
    const long long n = (static_cast<long long>(i) * 7919) % 1000003;
    return std::string(i % 3 ? "Äpfel " : "apfel ") + std::to_string(n) + (i % 2 ? " Éclair" : " eclair") +
           std::string(std::size_t(i % 17), 'y');
}

// A row of the users table that Access 2000 and Access 2010 both hold.
RowValues usersRow(int i)
{
    return RowValues{{"i_user_id", std::to_string(1000 + i)},
                     {"c_user_login", "login" + std::to_string(i)},
                     {"c_user_session", longName(i).substr(0, 40)},
                     {"c_user_name", longName(i * 3)},
                     {"c_flag_", i % 2 ? "Y" : "n"},
                     {"d_stamp_", "2004-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + " 10:00:00"}};
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        // Access 97: a text primary key and an index on another text column.
        {"testIndexCodesV1997.mdb", "Table1", 2500,
         [](int i) { return RowValues{{"name", latinName(i).substr(0, 50)}, {"data", latinName(i + 7) + " data"}}; },
         20},
        // Access 97: one key of a descending text column and an ascending Long.
        {"testIndexCodesV1997.mdb", "Table12_desc_asc", 1500,
         [](int i) {
             return RowValues{{"name", "k" + std::to_string(i)}, {"data1", latinName(i % 300)},
                              {"data2", std::to_string(i % 7 - 3)}};
         },
         8},
        // Access 97: descending Double, and Yes/No.
        {"testIndexCodesV1997.mdb", "Table4_desc", 1200,
         [](int i) { return RowValues{{"name", "d" + std::to_string(i)}, {"data", std::to_string((i % 97) * -1.25 + 3)}}; },
         4},
        {"testIndexCodesV1997.mdb", "Table10", 1200,
         [](int i) { return RowValues{{"name", "b" + std::to_string(i)}, {"data", i % 3 ? "1" : "0"}}; }, 4},
        // Access 2000: a text primary key in the Jet 4 order.
        {"testV2000.mdb", "Table1", 2500,
         [](int i) {
             return RowValues{{"A", longName(i)}, {"B", "b"}, {"C", "1"}, {"D", "2"}, {"E", "3"}, {"F", "4.5"},
                              {"G", "2001-02-03 04:05:06"}, {"H", "1.5"}, {"I", "1"}};
         },
         10},
        // Access 2000: indexes on four text columns and a date.
        {"fixedTextTestV2000.mdb", "users", 1500,
         usersRow,
         6},
        // Access 2010: the same indexes, the texts in the Access 2010 order.
        {fixture::accdbPath("fixedTextTestV2010.accdb"), "users", 1500,
         usersRow,
         6},
        // Access 2007 (.accdb, texts in the Access 2000 order): unique
        // indexes on a Long and a Text(255), and memos beside them.
        {fixture::accdbPath("test2V2007.accdb"), "MSP_PROJECTS", 1500,
         [](int i) {
             return RowValues{{"PROJ_ID", std::to_string(1000 + i)},
                              {"PROJ_NAME", latinName(i) + " " + longName(i)},
                              {"PROJ_PROP_AUTHOR", std::string(std::size_t(i % 7) * 300, 'a')}};
         },
         6},
    };
    return all;
}

TEST(indexes_of_every_kind_stay_exact)
{
    for (const auto& c : cases()) {
        const std::string label = std::string(c.file) + "/" + c.table;
        const std::string path = wfix::copyOf(c.file);
        const std::size_t before = exportedRows(path, c.table);
        std::vector<jet::RowId> ids;
        auto db = WritableDatabase::open(path);
        {
            auto batch = db->beginBatch();
            for (int i = 0; i < c.rows; ++i)
                ids.push_back(batch.insert(c.table, c.values(i)).id);
            batch.commit();
        }
        const std::size_t pages = checkIndexes(path, c.table, label + " grown");
        CHECK(pages >= c.minPages);
        CHECK_EQ(exportedRows(path, c.table), before + std::size_t(c.rows));

        // Single inserts, deletes spread over the trees, key-changing updates.
        for (int i = 0; i < 3; ++i)
            ids.push_back(db->insert(c.table, c.values(c.rows + i)).id);
        std::size_t removed = 0;
        {
            auto batch = db->beginBatch();
            for (std::size_t i = 0; i < ids.size(); i += 3, ++removed)
                batch.remove(c.table, ids[i]);
            for (std::size_t i = 1; i < ids.size(); i += 51) // never a multiple of 3: rows not deleted
                batch.update(c.table, ids[i], c.values(int(i) + 100000));
            batch.commit();
        }
        db->update(c.table, ids[2], c.values(200000));
        checkIndexes(path, c.table, label + " after deletes and updates");
        CHECK_EQ(exportedRows(path, c.table), before + ids.size() - removed);
    }
}

TEST(a_unique_text_key_is_not_taken_twice)
{
    const std::string path = wfix::copyOf("testV2000.mdb");
    auto db = WritableDatabase::open(path);
    const RowValues row{{"A", "Ärger"}, {"B", "x"}};
    db->insert("Table1", row);
    const auto bytes = wfix::fileBytes(path);
    // The General order ignores case and trailing spaces, not accents.
    CHECK_WRITE_ERROR(db->insert("Table1", row), "is unique and already holds that value");
    CHECK_WRITE_ERROR(db->insert("Table1", {{"A", "ärger"}, {"B", "y"}}), "is unique and already holds that value");
    CHECK_WRITE_ERROR(db->insert("Table1", {{"A", "Ärger  "}, {"B", "y"}}), "is unique and already holds that value");
    CHECK(wfix::fileBytes(path) == bytes);
    db->insert("Table1", {{"A", "Arger"}, {"B", "z"}});
    checkIndexes(path, "Table1", "accent differs");
}

TEST(a_text_index_in_another_sort_order_is_refused)
{
    const std::string path = wfix::copyOf("testIndexCodesV1997.mdb");
    wfix::giveForeignSortOrder(path, "Table2", "name");
    const auto bytes = wfix::fileBytes(path);
    auto db = WritableDatabase::open(path);
    CHECK_WRITE_ERROR(db->insert("Table2", {{"name", "x"}, {"data", "1"}}), "cannot keep exact");
    CHECK(wfix::fileBytes(path) == bytes);
}

} // namespace

CHECK_MAIN()
