// The process stops after the k-th write or flush of one transaction, for
// every k the transaction makes, once as if killed (what was written stays)
// and once as if the power failed (what was not flushed is lost). After
// recovery the file must be the state before the transaction or the state
// after it: the same rows, row counts, next autonumber, page maps and index
// entries, every index consistent with the rows, and where it is the state
// before, the same bytes. Stops inside the commit must have been rolled back
// from the journal. The table of cases holds a table without indexes, an
// Access 2000 one with a unique and a plain text index over several pages,
// and an Access 2010 one (.accdb) with a unique key and five plain indexes,
// four of them on texts in the Access 2010 order.
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "Check.h"
#include "Fixture.h"
#include "IndexVerdicts.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/os/FaultInjection.h"
#include "jet/index/IndexPages.h"
#include "jet/format/UsageMap.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"

namespace fs = std::filesystem;
using jet::writer::RowValues;
using jet::writer::WritableDatabase;

namespace {

jet::writer::NewTable wordsTable()
{
    using namespace jet::writer;
    return {"Words",
            {NewColumn{"ID", jet::ColumnType::Long, 0, true}, NewColumn{"Word", jet::ColumnType::Text, 255, false},
             NewColumn{"Story", jet::ColumnType::Memo, 0, false}}};
}

std::string hex(const std::vector<std::uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Everything a reader can see of the file, as text: per table its counts,
// maps, rows, and the entries of each index from its root.
std::string stateOf(const std::string& path)
{
    auto db = jet::Database::open(path);
    std::string out;
    for (const auto& entry : db.catalog()) {
        if (!entry.isTable())
            continue;
        const jet::TableDef t = db.tableDefAt(entry.tableDefPage(), entry.name);
        out += "table " + t.name + " rows " + std::to_string(t.rowCount) + " next " + std::to_string(t.autoNumber) +
               "\n  map";
        for (auto p : jet::readUsageMap(db.pager(), db.format(), t.usageMap))
            out += ' ' + std::to_string(p);
        out += "\n  free";
        for (auto p : jet::readUsageMap(db.pager(), db.format(), t.freeMap))
            out += ' ' + std::to_string(p);
        out += '\n';
        db.forEachRow(t, [&](jet::RowId id, const std::vector<jet::Value>& values) {
            out += "  " + std::to_string(id.page) + ':' + std::to_string(id.row);
            for (const auto& v : values)
                out += '|' + (jet::isNull(v) ? std::string("<null>") : jet::toText(v));
            out += '\n';
        });
        for (std::size_t i = 0; i < t.realIndexes.size(); ++i) {
            out += "  index " + std::to_string(i);
            for (const auto& e : jet::walkIndex(db.pager(), db.format(), t, t.realIndexes[i]).fromRoot)
                out += ' ' + hex(e);
            out += '\n';
        }
    }
    return out;
}

// The first index of the file that the checker finds inconsistent, or "".
std::string firstInconsistentIndex(const std::string& path)
{
    const auto v = wfix::judgeIndexes(path);
    return v.inconsistent.empty() ? std::string() : v.inconsistent.front();
}

struct Case {
    const char* name;
    std::function<void(const std::string&)> make;   // the file before the transaction
    std::function<void(const std::string&)> change; // one transaction
    const char* table;                              // must have at least minIndexPages in its largest index
    std::size_t minIndexPages;
};

// A table of our own without indexes: texts and memos of every size.
void makeWords(const std::string& path)
{
    using namespace jet::writer;
    createDatabase(path, wordsTable());
    auto db = WritableDatabase::open(path);
    for (int i = 0; i < 6; ++i)
        db->insert("Words", {{"Word", "word " + std::to_string(i)}, {"Story", std::string(std::size_t(i) * 900, 'a' + char(i))}});
}

// Inserts with texts and memos of every size, an update, a delete.
void changeWords(const std::string& path)
{
    auto db = WritableDatabase::open(path);
    const jet::RowId second = db->findRows("Words", "ID", 2).at(0);
    const jet::RowId third = db->findRows("Words", "ID", 3).at(0);
    auto batch = db->beginBatch();
    batch.insert("Words", {{"Word", "short"}, {"Story", "inline"}});
    batch.insert("Words", {{"Word", "one page"}, {"Story", std::string(1500, 'p')}});
    batch.insert("Words", {{"Word", "chain"}, {"Story", std::string(9000, 'c')}});
    batch.update("Words", second, {{"Word", "changed"}, {"Story", std::string(3000, 'u')}});
    batch.remove("Words", third);
    batch.commit();
}

// Access 2000's Table1: A is a unique text primary key, B a plain text index.
// Long, accented keys out of order give both trees several pages.
RowValues textRow(int i)
{
    const long long n = (static_cast<long long>(i) * 7919) % 100003;
    return {{"A", std::string(i % 3 ? "Žlutý kůň " : "zlutý kun ") + std::to_string(n) + std::string(std::size_t(i % 23), 'x')},
            {"B", std::string(i % 2 ? "Éclair " : "eclair ") + std::to_string(n % 97) + std::string(60, 'b')},
            {"E", std::to_string(i)},
            {"I", "1"}};
}

std::vector<jet::RowId> textRows; // the rows makeText added, the same in every copy

void makeText(const std::string& path)
{
    fs::copy_file(wfix::copyOf("testV2000.mdb"), path);
    auto db = WritableDatabase::open(path);
    auto batch = db->beginBatch();
    textRows.clear();
    for (int i = 0; i < 300; ++i)
        textRows.push_back(batch.insert("Table1", textRow(i)).id);
    batch.commit();
}

// Inserts at both ends and inside the trees, key-changing updates, deletes.
void changeText(const std::string& path)
{
    auto db = WritableDatabase::open(path);
    auto batch = db->beginBatch();
    batch.insert("Table1", textRow(1000));
    batch.insert("Table1", {{"A", "aaa first"}, {"B", "aaa"}, {"I", "0"}});
    batch.insert("Table1", {{"A", "žžž last"}, {"B", "žžž"}, {"I", "0"}});
    batch.update("Table1", textRows.at(17), textRow(2000));
    batch.update("Table1", textRows.at(150), {{"A", "middle changed"}, {"B", "Middle"}});
    batch.remove("Table1", textRows.at(3));
    batch.remove("Table1", textRows.at(299));
    batch.commit();
}

// Access 2010's users: i_user_id is the unique primary key; c_user_login,
// c_user_session, c_user_name, the fixed Text(1) c_flag_ and d_stamp_ have
// plain indexes.
RowValues userRow(int i)
{
    const long long n = (static_cast<long long>(i) * 7919) % 100003;
    return {{"i_user_id", std::to_string(10 + i)},
            {"c_user_login", std::string(i % 3 ? "Ölaf " : "olaf ") + std::to_string(n)},
            {"c_user_session", std::to_string(n % 97) + (i % 2 ? " Sitzung" : " sitzung")},
            {"c_user_name", std::string(i % 2 ? "Žlutý kůň " : "zluty kun ") + std::to_string(n) + std::string(std::size_t(60 + i % 37), 'n')},
            {"c_flag_", i % 2 ? "Y" : "n"},
            {"d_stamp_", "2024-02-" + std::to_string(10 + i % 19) + " 10:11:12"}};
}

std::vector<jet::RowId> userRows; // the rows makeUsers added, the same in every copy

void makeUsers(const std::string& path)
{
    fs::copy_file(wfix::copyOf(fixture::accdbPath("fixedTextTestV2010.accdb")), path);
    auto db = WritableDatabase::open(path);
    auto batch = db->beginBatch();
    userRows.clear();
    for (int i = 0; i < 300; ++i)
        userRows.push_back(batch.insert("users", userRow(i)).id);
    batch.commit();
}

void changeUsers(const std::string& path)
{
    auto db = WritableDatabase::open(path);
    auto batch = db->beginBatch();
    batch.insert("users", userRow(1000));
    batch.insert("users", {{"i_user_id", "-5"}, {"c_user_name", "aaa first"}});
    batch.insert("users", {{"i_user_id", "99999"}, {"c_user_name", "žžž last"}, {"c_flag_", "Z"}});
    batch.update("users", userRows.at(17), userRow(2000));
    batch.update("users", userRows.at(150), {{"c_user_name", "middle changed"}, {"c_user_login", "Middle"}});
    batch.remove("users", userRows.at(3));
    batch.remove("users", userRows.at(299));
    batch.commit();
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"no index", makeWords, changeWords, "Words", 0},
        {"unique and plain text indexes", makeText, changeText, "Table1", 5},
        {"Access 2010 unique key and text indexes", makeUsers, changeUsers, "users", 5},
    };
    return all;
}

void everyStop(const Case& c)
{
    const std::string dir = wfix::scratchDir();
    const std::string original = dir + "/base.mdb";
    c.make(original);
    const std::string before = stateOf(original);
    const auto beforeBytes = wfix::fileBytes(original);
    CHECK_EQ(firstInconsistentIndex(original), std::string());
    std::size_t largest = 0;
    for (const auto& size : wfix::indexSizes(original, c.table))
        largest = std::max(largest, size.pages);
    CHECK(largest >= c.minIndexPages);

    // Count the writes and flushes of the transaction once, unharmed.
    const std::string whole = dir + "/whole.mdb";
    fs::copy_file(original, whole);
    jet::os::fault::arm({});
    c.change(whole);
    const std::uint64_t steps = jet::os::fault::operations();
    jet::os::fault::disarm();
    const std::string after = stateOf(whole);
    CHECK(after != before);
    CHECK(steps >= 8);
    CHECK_EQ(firstInconsistentIndex(whole), std::string());

    for (bool powerCut : {false, true}) {
        int rolledBack = 0, sawBefore = 0, sawAfter = 0;
        for (std::uint64_t k = 1; k <= steps; ++k) {
            const std::string path = dir + "/k" + std::to_string(k) + (powerCut ? "p" : "s") + ".mdb";
            const std::string where = std::string(c.name) + ": stop after step " + std::to_string(k) +
                                      (powerCut ? " (power cut)" : "");
            fs::copy_file(original, path);
            const pid_t pid = fork();
            if (pid == 0) {
                jet::os::fault::arm({.stopAfter = k, .dropUnflushed = powerCut});
                try {
                    c.change(path);
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 86);

            try {
                auto db = WritableDatabase::open(path); // recovery
                rolledBack += db->recovery() == jet::writer::journal::Recovery::RolledBack ? 1 : 0;
                db.reset();
                CHECK(!wfix::exists(path + "-journal"));
                const std::string fault = firstInconsistentIndex(path);
                if (!fault.empty())
                    check::fail(__FILE__, __LINE__, where + ": an index is inconsistent: " + fault);
                const std::string now = stateOf(path);
                if (now == before) {
                    ++sawBefore;
                    if (wfix::fileBytes(path) != beforeBytes)
                        check::fail(__FILE__, __LINE__, where + ": the rows are as before but the bytes are not");
                } else if (now == after) {
                    ++sawAfter;
                } else {
                    check::fail(__FILE__, __LINE__, where + ": the file is neither as before nor as after the transaction");
                }
            } catch (const std::exception& e) {
                check::fail(__FILE__, __LINE__, where + ": the file cannot be read: " + e.what());
            }
            fs::remove(path);
        }
        std::cerr << "  " << c.name << " (largest index " << largest << " pages): " << (powerCut ? "power cut" : "stop")
                  << " after each of " << steps
                  << " steps: " << sawBefore << " as before, " << sawAfter << " as after, " << rolledBack
                  << " rolled back\n";
        // Every stop between the flushed journal and its removal rolls back:
        // all but the journal's own three steps (write, flush, folder) and
        // the last two (removal, folder).
        CHECK(rolledBack >= int(steps) - 5);
        CHECK(sawBefore > 0 && sawAfter > 0);
    }
}

TEST(everyStopInATransactionLeavesTheStateBeforeOrAfter)
{
    for (const auto& c : cases())
        everyStop(c);
}

// A failing disk at the last two steps of a commit: the journal's removal
// failing leaves the change to be rolled back (an ordinary write error);
// the folder's flush failing after the removal leaves the change made, and
// the error says so (Error::isCommitted), so that no caller reports it as
// a change that was not made.
TEST(aFailureAfterTheJournalIsRemovedIsReportedAsACommittedChange)
{
    const std::string dir = wfix::scratchDir();
    const std::string path = dir + "/flush.mdb";
    jet::writer::createDatabase(path, wfix::wordsTable());
    auto db = WritableDatabase::open(path);
    db->insert("Slovicka", {{"Universal", "first"}}); // the inserts below are alike
    jet::os::fault::arm({});
    db->insert("Slovicka", {{"Universal", "counted"}});
    const std::uint64_t steps = jet::os::fault::operations();
    jet::os::fault::disarm();

    struct Case {
        std::uint64_t failAt;
        bool committed;
        std::size_t rowsAfter;
    };
    for (const Case& c : {Case{steps, true, 3}, Case{steps - 1, false, 3}}) {
        jet::os::fault::arm({.failAt = c.failAt});
        try {
            db->insert("Slovicka", {{"Universal", "failing"}});
            CHECK(!"no error from the failing disk");
        } catch (const jet::Error& e) {
            CHECK(e.isForUser());
            CHECK_EQ(e.isCommitted(), c.committed);
            const char* said = c.committed ? "is made, but cannot flush the folder" : "cannot remove the rollback journal";
            CHECK(std::string(e.what()).find(said) != std::string::npos);
        }
        jet::os::fault::disarm();
        auto rows = wfix::mdbExport(path, "Slovicka"); // before any rollback: what the file holds now
        CHECK_EQ(rows.lines.size() - 1, c.committed ? std::size_t(3) : std::size_t(4));
        WritableDatabase::open(path); // rolls back a journal left behind
        CHECK_EQ(wfix::mdbExport(path, "Slovicka").lines.size() - 1, c.rowsAfter);
        CHECK(!wfix::exists(path + "-journal"));
    }
}

} // namespace

CHECK_MAIN()
