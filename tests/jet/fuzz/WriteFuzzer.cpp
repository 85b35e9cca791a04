// libFuzzer target over the writer: the input is a database (a seed file,
// whole or damaged by the fuzzer), written to a scratch file; its last bytes
// also serve as a script of inserts, updates and deletes, single or in a
// batch, on its user tables. Afterwards everything is read back.
//
// A jet::Error is the expected answer to damaged input. A finding is a
// crash, a sanitizer report, another exception, a hang, or a write that
// succeeds on a table the reader read and leaves the table unreadable.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "jet/read/Database.h"
#include "jet/storage/Journal.h"
#include "jet/write/WritableDatabase.h"

namespace {

using jet::writer::RowValues;
using jet::writer::WritableDatabase;

// With LEXARA_FUZZ_STATS set, the counts of writes tried and done are
// printed at exit, to see that the inputs reach the writer.
struct Stats {
    long tried = 0, done = 0;
    ~Stats()
    {
        if (std::getenv("LEXARA_FUZZ_STATS"))
            std::fprintf(stderr, "write fuzzer: %ld writes tried, %ld done\n", tried, done);
    }
} stats;

struct Script {
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool more() const { return at < end; }
    std::uint8_t next() { return at < end ? *at++ : 0; }
};

const std::string& scratchPath()
{
    static const std::string path = [] {
        const char* shm = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(shm) + "/lexara-write-fuzz-" + std::to_string(::getpid()) + ".mdb";
    }();
    return path;
}

// Whether the reader reads the whole table (definition, rows, long values).
bool readable(const std::string& path, const std::string& table, std::vector<jet::RowId>* ids = nullptr)
{
    try {
        jet::Database db = jet::Database::open(path);
        const jet::TableDef def = db.tableDef(table);
        db.forEachRow(def, [&](jet::RowId id, const std::vector<jet::Value>&) {
            if (ids)
                ids->push_back(id);
        });
        return true;
    } catch (const jet::Error&) {
        return false;
    }
}

// A value for a column, of a kind chosen by the script: a number, a text
// of some length (long enough for memo pages), a date, a flag, or null.
std::optional<std::string> valueFor(const jet::Column& column, Script& s)
{
    const std::uint8_t kind = s.next();
    const std::uint8_t size = s.next();
    switch (kind % 6) {
    case 0:
        return std::nullopt;
    case 1:
        return std::to_string(int(size) - 100);
    case 2:
        return std::string(std::size_t(size) * (column.type == jet::ColumnType::Memo ? 40 : 1), char('a' + size % 26));
    case 3:
        return "2001-0" + std::to_string(1 + size % 9) + "-1" + std::to_string(size % 10);
    case 4:
        return size % 2 ? "true" : "false";
    default:
        return std::string(size % 8, 'z') + "ž";
    }
}

void runScript(const std::string& path, Script& s)
{
    std::vector<std::string> tables;
    std::vector<jet::TableDef> defs;
    try {
        jet::Database db = jet::Database::open(path);
        for (const auto& name : db.tableNames()) {
            defs.push_back(db.tableDef(name));
            tables.push_back(name);
        }
    } catch (const jet::Error&) {
        return;
    }
    if (tables.empty())
        return;
    std::unique_ptr<WritableDatabase> db;
    try {
        db = WritableDatabase::open(path);
    } catch (const jet::Error&) {
        return;
    }
    for (int op = 0; op < 12 && s.more(); ++op) {
        const std::uint8_t what = s.next();
        const std::size_t t = s.next() % tables.size();
        const std::string& table = tables[t];
        const jet::TableDef& def = defs[t];
        std::vector<jet::RowId> ids;
        const bool before = readable(path, table, &ids);
        RowValues values;
        for (int k = 0, n = s.next() % 4; k < n && !def.columns.empty(); ++k) {
            const jet::Column& column = def.columns[s.next() % def.columns.size()];
            values.push_back({column.name, valueFor(column, s)});
        }
        const jet::RowId id = ids.empty() ? jet::RowId{s.next(), s.next()} : ids[s.next() % ids.size()];
        ++stats.tried;
        try {
            switch (what % 4) {
            case 0:
                db->insert(table, values);
                break;
            case 1:
                db->update(table, id, values);
                break;
            case 2:
                db->remove(table, id);
                break;
            default: {
                auto batch = db->beginBatch();
                for (int k = 0, n = 1 + s.next() % 20; k < n; ++k)
                    batch.insert(table, values);
                if (!ids.empty())
                    batch.remove(table, ids[s.next() % ids.size()]);
                batch.commit();
            }
            }
        } catch (const jet::Error&) {
            continue;
        }
        ++stats.done;
        // A write the reader's checks let through must leave the table readable.
        if (before && !readable(path, table)) {
            std::fprintf(stderr, "write fuzzer: table %s became unreadable after a write\n", table.c_str());
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = scratchPath();
    std::remove(jet::writer::journal::pathFor(path).c_str());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // The script: the last 96 bytes of the input.
    const std::size_t scriptSize = size < 96 ? size : 96;
    Script script{data + size - scriptSize, data + size};
    runScript(path, script);

    // Everything is read back; only jet::Error may come of it.
    try {
        jet::Database db = jet::Database::open(path);
        for (const auto& entry : db.catalog()) {
            if (!entry.isTable())
                continue;
            const jet::TableDef def = db.tableDefAt(entry.tableDefPage(), entry.name);
            jet::RowScanner scan = db.scan(def);
            while (scan.next())
                scan.values();
        }
    } catch (const jet::Error&) {
    }
    std::remove(path.c_str());
    std::remove(jet::writer::journal::pathFor(path).c_str());
    return 0;
}
