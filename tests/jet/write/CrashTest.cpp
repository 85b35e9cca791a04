// A child process writes at random (inserts, updates, deletes; short and
// long texts, memos of every size) and is killed with SIGKILL at a random
// moment, again and again on one file. After every kill the file must open,
// mdb-export must read it, its rows must be exactly those after the last
// finished transaction, or after the one in flight if its commit got
// through, and every index must be consistent with them. The kills are
// shared between a table of our own without indexes, an Access 2003 table
// whose text column is indexed, and an Access 2010 table (.accdb) with a
// unique number key and a unique text index in the Access 2010 order.
//
// LEXARA_CRASH_ROUNDS sets the number of kills (default 200).
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "Check.h"
#include "Fixture.h"
#include "IndexVerdicts.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/write/WritableDatabase.h"

using jet::writer::WritableDatabase;

namespace {

struct Entry {
    std::string word;
    std::string story; // "" stands for null
    bool operator==(const Entry&) const = default;
};
using State = std::map<long, Entry>; // by ID

jet::writer::NewTable wordsTable()
{
    using namespace jet::writer;
    return {"Words",
            {NewColumn{"ID", jet::ColumnType::Long, 0, true}, NewColumn{"Word", jet::ColumnType::Text, 255, false},
             NewColumn{"Story", jet::ColumnType::Memo, 0, false}}};
}

std::string randomText(std::mt19937& rng, std::size_t maxLength)
{
    static const char* units[] = {"a", "b", "k", "m", "z", " ", "č", "ř", "ž", "é", "ů", "x", "Q"};
    std::size_t length = std::uniform_int_distribution<std::size_t>(1, maxLength)(rng);
    std::string s;
    for (std::size_t i = 0; i < length; ++i)
        s += units[rng() % 13];
    if (s.front() == ' ')
        s.front() = 'w';
    if (s.back() == ' ')
        s.back() = 'w';
    return s;
}

std::string randomStory(std::mt19937& rng)
{
    switch (rng() % 4) {
    case 0: return "";
    case 1: return randomText(rng, 40);    // inline
    case 2: return randomText(rng, 1500);  // one long-value page
    default: return randomText(rng, 9000); // a chain of pages
    }
}

// A table with a whole-number key, a text column and perhaps a memo.
struct Case {
    const char* name;
    std::function<std::string()> make; // gives the file's path
    const char* table;
    const char* id;    // an autonumber, or a key the writer gives (the largest so far + 1)
    bool autonumber;
    const char* word;  // with a unique index: each text ends in its row's key
    bool uniqueWords;
    const char* story; // nullptr: none
};

std::string makeWords()
{
    using namespace jet::writer;
    const std::string path = wfix::scratchDir() + "/crash.mdb";
    createDatabase(path, wordsTable());
    return path;
}

// Access 2003: an autonumber primary key and a plain index on a Text(255)
// column. Its rows 6 and 8 hold control characters (line breaks, the
// separator of the messages above); they go, the six others stay. Long
// texts give the index several pages before the first kill.
std::string makeText()
{
    const std::string path = wfix::copyOf("testUnicodeCompV2003.mdb");
    auto db = WritableDatabase::open(path);
    const jet::RowId sixth = db->findRows("Table", "ID", 6).at(0);
    const jet::RowId eighth = db->findRows("Table", "ID", 8).at(0);
    auto batch = db->beginBatch();
    batch.remove("Table", sixth);
    batch.remove("Table", eighth);
    std::mt19937 rng(7);
    for (int i = 0; i < 120; ++i)
        batch.insert("Table", {{"Unicode", randomText(rng, 160)}});
    batch.commit();
    return path;
}

// Access 2010 (.accdb): MSP_PROJECTS has unique indexes on the Long
// PROJ_ID and the Text(255) PROJ_NAME (General order of Access 2010), and
// memos. Long names give the text index several pages before the first kill.
std::string makeAccess2010()
{
    const std::string path = wfix::copyOf(fixture::accdbPath("test2V2010.accdb"));
    auto db = WritableDatabase::open(path);
    auto batch = db->beginBatch();
    std::mt19937 rng(11);
    for (int i = 0; i < 120; ++i)
        batch.insert("MSP_PROJECTS", {{"PROJ_ID", std::to_string(1000 + i)},
                                      {"PROJ_NAME", randomText(rng, 150) + " #" + std::to_string(1000 + i)}});
    batch.commit();
    return path;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"no index", makeWords, "Words", "ID", true, "Word", false, "Story"},
        {"text index", makeText, "Table", "ID", true, "Unicode", false, nullptr},
        {"Access 2010 unique indexes", makeAccess2010, "MSP_PROJECTS", "PROJ_ID", false, "PROJ_NAME", true,
         "PROJ_POOL_ATTACHED_TO"},
    };
    return all;
}

// A text for the word column of a row (the key of the row to be given).
std::string wordFor(const Case& c, std::mt19937& rng, std::size_t maxLength, long id)
{
    if (!c.uniqueWords)
        return randomText(rng, maxLength);
    return randomText(rng, maxLength - 12) + " #" + std::to_string(id);
}

jet::writer::RowValues rowOf(const Case& c, const Entry& e)
{
    jet::writer::RowValues values{{c.word, e.word}};
    if (c.story)
        values.push_back({c.story, e.story.empty() ? std::nullopt : std::optional(e.story)});
    return values;
}

// Messages from the child: 'B' begins a change, 'E' ends it.
// B I word story | B U id word story | B D id ;  E id
void send(int fd, const std::string& msg)
{
    std::string framed = std::to_string(msg.size()) + ":" + msg;
    const char* p = framed.data();
    std::size_t left = framed.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w <= 0)
            _exit(3);
        p += w;
        left -= std::size_t(w);
    }
}

[[noreturn]] void child(const Case& c, const std::string& path, State state, unsigned seed, int fd)
{
    std::mt19937 rng(seed);
    auto db = WritableDatabase::open(path);
    for (;;) {
        const unsigned what = rng() % 10;
        if (what < 5 || state.size() < 3) {
            const long next = state.empty() ? 1 : state.rbegin()->first + 1;
            Entry e{wordFor(c, rng, 200, next), c.story ? randomStory(rng) : ""};
            send(fd, "BI" + e.word + '\x1F' + e.story);
            auto values = rowOf(c, e);
            if (!c.autonumber)
                values.push_back({c.id, std::to_string(next)});
            auto r = db->insert(c.table, values);
            const long id = c.autonumber ? long(*r.autonumber) : next;
            state[id] = e;
            send(fd, "E" + std::to_string(id));
        } else {
            auto it = state.begin();
            std::advance(it, long(rng() % state.size()));
            const long id = it->first;
            const jet::RowId row = db->findRows(c.table, c.id, id).at(0);
            if (what < 8) {
                Entry e{rng() % 2 ? wordFor(c, rng, 255, id) : it->second.word, c.story ? randomStory(rng) : ""};
                send(fd, "BU" + std::to_string(id) + '\x1F' + e.word + '\x1F' + e.story);
                db->update(c.table, row, rowOf(c, e));
                state[id] = e;
            } else {
                send(fd, "BD" + std::to_string(id));
                db->remove(c.table, row);
                state.erase(id);
            }
            send(fd, "E" + std::to_string(id));
        }
    }
}

std::vector<std::string> splitOn(const std::string& s, char sep)
{
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string unquote(const std::string& field)
{
    if (field.size() < 2 || field.front() != '"')
        return field;
    std::string out;
    for (std::size_t i = 1; i + 1 < field.size(); ++i) {
        out += field[i];
        if (field[i] == '"')
            ++i;
    }
    return out;
}

// The rows as mdb-export reads them; false when it cannot.
bool exported(const Case& c, const std::string& path, State& out)
{
    auto e = wfix::mdbExport(path, c.table);
    if (!e.ok || e.lines.empty())
        return false;
    const auto header = wfix::splitLine(e.lines[0]);
    auto at = [&](const char* name) { return std::size_t(std::find(header.begin(), header.end(), name) - header.begin()); };
    const std::size_t id = at(c.id), word = at(c.word), story = c.story ? at(c.story) : 0;
    if (id == header.size() || word == header.size() || story == header.size())
        return false;
    out.clear();
    for (std::size_t i = 1; i < e.lines.size(); ++i) {
        auto f = wfix::splitLine(e.lines[i]);
        if (f.size() != header.size())
            return false;
        out[std::stol(f[id])] = Entry{unquote(f[word]), c.story ? unquote(f[story]) : ""};
    }
    return true;
}

// Gives how many journals were rolled back.
int killAgainAndAgain(const Case& c, int rounds)
{
    const std::string path = c.make();
    std::mt19937 rng(20261212);
    State state;
    if (!exported(c, path, state)) {
        check::fail(__FILE__, __LINE__, std::string(c.name) + ": mdb-export cannot read the file before the first kill");
        return 0;
    }
    int rolledBack = 0, inFlightKept = 0, inFlightLost = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipefd[2];
        if (pipe(pipefd) != 0)
            throw std::runtime_error("pipe");
        const unsigned seed = unsigned(rng());
        pid_t pid = fork();
        if (pid == 0) {
            close(pipefd[0]);
            child(c, path, state, seed, pipefd[1]);
        }
        close(pipefd[1]);
        usleep(useconds_t(std::uniform_int_distribution<int>(500, 40000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        std::string stream;
        char buf[65536];
        ssize_t n;
        while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
            stream.append(buf, std::size_t(n));
        close(pipefd[0]);

        // Replay the finished changes; keep the one in flight aside.
        std::string pending;
        for (std::size_t at = 0; at < stream.size();) {
            std::size_t colon = stream.find(':', at);
            if (colon == std::string::npos)
                break;
            std::size_t len = std::stoul(stream.substr(at, colon - at));
            if (colon + 1 + len > stream.size())
                break; // cut off by the kill
            std::string msg = stream.substr(colon + 1, len);
            at = colon + 1 + len;
            if (msg[0] == 'B') {
                pending = msg;
                continue;
            }
            const long id = std::stol(msg.substr(1));
            auto parts = splitOn(pending.substr(2), '\x1F');
            if (pending[1] == 'I')
                state[id] = Entry{parts[0], parts[1]};
            else if (pending[1] == 'U')
                state[id] = Entry{parts[1], parts[2]};
            else
                state.erase(id);
            pending.clear();
        }

        auto db = WritableDatabase::open(path); // rolls back what the kill left
        rolledBack += db->recovery() == jet::writer::journal::Recovery::RolledBack ? 1 : 0;
        db.reset();
        const std::string where = std::string(c.name) + ": after kill " + std::to_string(round);
        const auto indexes = wfix::judgeIndexes(path);
        if (!indexes.inconsistent.empty()) {
            check::fail(__FILE__, __LINE__, where + " an index is inconsistent: " + indexes.inconsistent.front());
            return rolledBack;
        }
        State actual;
        if (!exported(c, path, actual)) {
            check::fail(__FILE__, __LINE__, "mdb-export cannot read the file " + where);
            return rolledBack;
        }
        if (actual == state) {
            inFlightLost += pending.empty() ? 0 : 1;
            continue;
        }
        // The change in flight may have committed before the kill.
        State after = state;
        bool matches = false;
        if (!pending.empty()) {
            auto parts = splitOn(pending.substr(2), '\x1F');
            if (pending[1] == 'I') {
                long newId = actual.empty() ? 0 : actual.rbegin()->first;
                after[newId] = Entry{parts[0], parts[1]};
                matches = !state.count(newId) && actual == after;
            } else if (pending[1] == 'U') {
                after[std::stol(parts[0])] = Entry{parts[1], parts[2]};
                matches = actual == after;
            } else {
                after.erase(std::stol(parts[0]));
                matches = actual == after;
            }
        }
        if (!matches) {
            check::fail(__FILE__, __LINE__,
                        where + " the rows are neither the last committed ones nor those of the change in flight");
            return rolledBack;
        }
        ++inFlightKept;
        state = after;
    }
    // Our reader agrees, row for row, and every index holds one entry a row.
    auto rdb = jet::Database::open(path);
    std::size_t rows = 0;
    rdb.forEachRow(rdb.tableDef(c.table), [&](jet::RowId, const std::vector<jet::Value>&) { ++rows; });
    CHECK_EQ(rows, state.size());
    const auto sizes = wfix::indexSizes(path, c.table);
    for (const auto& size : sizes)
        CHECK_EQ(size.entries, rows);
    const auto indexes = wfix::judgeIndexes(path);
    CHECK(indexes.inconsistent.empty());
    CHECK(indexes.notChecked.empty());
    std::size_t pages = 0;
    for (const auto& size : sizes)
        pages = std::max(pages, size.pages);
    std::cerr << "  " << c.name << " (largest index " << pages << " pages): " << rounds << " kills, " << state.size()
              << " rows at the end, " << rolledBack << " journals rolled back, in-flight changes kept " << inFlightKept
              << ", lost " << inFlightLost << '\n';
    return rolledBack;
}

TEST(killedWritersNeverLeaveADamagedFile)
{
    int rounds = 200;
    if (const char* env = std::getenv("LEXARA_CRASH_ROUNDS"))
        rounds = std::max(1, std::atoi(env));
    // The kills are shared between the tables.
    int rolledBack = 0;
    for (std::size_t i = 0; i < cases().size(); ++i)
        rolledBack += killAgainAndAgain(cases()[i], std::max(1, (rounds + int(i)) / int(cases().size())));
    // Kills land inside commits often enough that some journals must have
    // been rolled back; none at all means the journal is not doing its work.
    // (Under the sanitizers a change takes long and few kills land there.)
    CHECK(rolledBack > 0);
}

} // namespace

CHECK_MAIN()
