// Inserts, updates (in place and moving) and deletes on copies of the
// Access-made test databases and on databases we created; after the writes
// mdb-export must show exactly the expected rows of the written table and
// every other table exactly as before, and our reader must read it all.
#include <algorithm>
#include <map>

#include "Check.h"
#include "Fixture.h"
#include "IndexCheck.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"

using jet::writer::RowValues;
using jet::writer::WritableDatabase;

namespace {

struct Target {
    std::string file;  // a shared test database, or "" for one we create
    std::string table;
    bool jet4 = true;
};

jet::writer::NewTable memoTable()
{
    using namespace jet::writer;
    return {"Words",
            {NewColumn{"ID", jet::ColumnType::Long, 0, true}, NewColumn{"Word", jet::ColumnType::Text, 100, false},
             NewColumn{"Story", jet::ColumnType::Memo, 0, false}}};
}

std::string repeat(const std::string& unit, std::size_t chars, bool jet4)
{
    // Units are one character each in the texts below.
    std::string out;
    for (std::size_t i = 0; i < chars; ++i)
        out += jet4 ? (i % 2 ? "ž" : "a") : (i % 2 ? "é" : unit);
    return out;
}

// Every index of the table holds exactly one entry per row, in key order,
// as a plain reading of its tree finds them.
void checkIndexes(const std::string& path, const std::string& table, const std::string& label)
{
    for (const auto& f : wfix::checkNumericIndexes(path, table).faults)
        check::fail(__FILE__, __LINE__, label + ": " + f);
}

// The export form of every live row, by row id, read with our reader.
struct Model {
    std::vector<std::string> header;
    std::map<jet::RowId, std::vector<std::string>> rows;
    std::vector<std::string> sortedLines() const
    {
        std::vector<std::string> out;
        for (const auto& [id, f] : rows)
            out.push_back(wfix::joinLine(f));
        std::sort(out.begin(), out.end());
        return out;
    }
};

std::vector<std::string> sortedBody(const wfix::Export& e)
{
    std::vector<std::string> out(e.lines.begin() + (e.lines.empty() ? 0 : 1), e.lines.end());
    std::sort(out.begin(), out.end());
    return out;
}

void runTarget(const Target& t)
{
    std::string path;
    std::string table = t.table;
    if (t.file.empty()) {
        path = wfix::scratchDir() + "/created.mdb";
        jet::writer::createDatabase(path, table == "Words" ? memoTable() : wfix::wordsTable());
    } else {
        path = wfix::copyOf(t.file);
    }
    const std::string label = (t.file.empty() ? std::string("created") : t.file) + "/" + table;
    std::cerr << "  target " << label << '\n';

    std::map<std::string, wfix::Export> before;
    for (const auto& name : wfix::mdbTables(path))
        before[name] = wfix::mdbExport(path, name);
    CHECK(before.count(table) == 1);

    // The model: the existing rows, zipped with our reader's walk.
    Model model;
    jet::TableDef def;
    {
        auto rdb = jet::Database::open(path);
        def = rdb.tableDef(table);
        const auto& lines = before[table].lines;
        model.header = wfix::splitLine(lines.at(0));
        std::size_t n = 1;
        rdb.forEachRow(def, [&](jet::RowId id, const std::vector<jet::Value>&) {
            if (n < lines.size())
                model.rows[id] = wfix::splitLine(lines[n]);
            ++n;
        });
        CHECK_EQ(n, lines.size());
    }
    std::vector<const jet::Column*> texts;
    const jet::Column* autonumber = nullptr;
    for (const auto& c : def.columns) {
        if (c.type == jet::ColumnType::Text || c.type == jet::ColumnType::Memo)
            texts.push_back(&c);
        if (c.isAutoNumber())
            autonumber = &c;
    }
    auto fieldIndex = [&](const std::string& name) {
        return std::size_t(std::find(model.header.begin(), model.header.end(), name) - model.header.begin());
    };
    auto capacity = [&](const jet::Column& c) -> std::size_t {
        if (c.type == jet::ColumnType::Memo)
            return 6000; // longer than a page: a chain of long-value rows
        return t.jet4 ? c.length / 2 : c.length;
    };
    std::int32_t lastAuto = 0;
    auto write = [&](auto&& op, const RowValues& values, jet::RowId id, bool insert) {
        std::vector<std::string> fields = insert ? std::vector<std::string>(model.header.size()) : model.rows[id];
        for (const auto& v : values)
            fields[fieldIndex(v.column)] = v.value ? wfix::quoted(*v.value) : "";
        jet::RowId got = op();
        if (insert && autonumber)
            fields[fieldIndex(autonumber->name)] = std::to_string(lastAuto);
        model.rows[insert ? got : id] = fields;
        return got;
    };
    auto db = WritableDatabase::open(path);
    auto doInsert = [&](const RowValues& values) {
        return write([&] {
            auto r = db->insert(table, values);
            if (r.autonumber)
                lastAuto = *r.autonumber;
            return r.id;
        }, values, {}, true);
    };
    auto doUpdate = [&](jet::RowId id, const RowValues& values) {
        write([&] { db->update(table, id, values); return id; }, values, id, false);
    };

    // Inserts: short texts, then rows of full-length texts (and long memos).
    RowValues shortRow, fullRow;
    for (const auto* c : texts) {
        shortRow.push_back({c->name, repeat("x", std::min<std::size_t>(5, capacity(*c)), t.jet4)});
        fullRow.push_back({c->name, repeat("y", capacity(*c), t.jet4)});
    }
    const jet::RowId a = doInsert(shortRow);
    const jet::RowId b = doInsert(shortRow);
    // Fill the page of row a with small rows, in one batch, so that it
    // cannot grow where it is.
    std::vector<jet::RowId> fillers;
    {
        auto batch = db->beginBatch();
        for (int i = 0; i < 400; ++i) {
            std::vector<std::string> fields(model.header.size());
            for (const auto& v : shortRow)
                fields[fieldIndex(v.column)] = wfix::quoted(*v.value);
            auto r = batch.insert(table, shortRow);
            if (autonumber)
                fields[fieldIndex(autonumber->name)] = std::to_string(*r.autonumber);
            model.rows[r.id] = fields;
            fillers.push_back(r.id);
            if (r.id.page != a.page)
                break;
        }
        batch.commit();
    }
    fillers.push_back(doInsert(fullRow));

    // Update in place, then grow the row until it must leave its page.
    doUpdate(a, {{texts[0]->name, repeat("u", 3, t.jet4)}});
    doUpdate(a, fullRow);
    doUpdate(b, {{texts[0]->name, std::nullopt}});
    // An update of a row that has moved once already.
    doUpdate(a, shortRow);
    doUpdate(a, fullRow);

    // Deletes: one of ours, one that had moved, and an original row.
    db->remove(table, b);
    model.rows.erase(b);
    db->remove(table, fillers[0]);
    model.rows.erase(fillers[0]);
    jet::RowId original{};
    for (const auto& [id, f] : model.rows)
        if (id.page < a.page) {
            original = id;
            break;
        }
    if (original.page != 0) {
        doUpdate(original, {{texts.back()->name, repeat("o", 4, t.jet4)}});
        db->remove(table, original);
        model.rows.erase(original);
    }
    // Deleted rows are gone for good.
    try {
        db->update(table, b, shortRow);
        CHECK(!"an update of a deleted row must fail");
    } catch (const jet::Error& e) {
        CHECK(e.isForUser());
        CHECK(std::string(e.what()).find("deleted") != std::string::npos);
    }
    db.reset();

    // The judge: mdb-export.
    for (const auto& [name, old] : before) {
        wfix::Export now = wfix::mdbExport(path, name);
        CHECK(now.ok);
        if (name != table) {
            if (now.lines != old.lines)
                check::fail(__FILE__, __LINE__, label + ": table " + name + " changed");
            continue;
        }
        CHECK(!now.lines.empty() && now.lines[0] == old.lines[0]);
        if (sortedBody(now) != model.sortedLines())
            check::fail(__FILE__, __LINE__, label + ": the rows of " + name + " are not the expected ones");
    }
    // Our reader sees the same, including one moved row.
    auto rdb = jet::Database::open(path);
    fixture::readEverything(rdb);
    std::size_t rows = 0, moved = 0;
    const jet::TableDef after = rdb.tableDef(table);
    for (auto s = rdb.scan(after); s.next();) {
        ++rows;
        moved += s.moved() ? 1 : 0;
    }
    CHECK_EQ(rows, model.rows.size());
    CHECK(moved >= 1);
    CHECK_EQ(std::size_t(after.rowCount), model.rows.size());
    checkIndexes(path, table, label);
}

TEST(writesShowExactlyInMdbExport)
{
    const std::vector<Target> targets = {
        {"", "Slovicka", true},
        {"", "Words", true},
        {"DateTestDatabase.mdb", "DateTest", true},
        {"delTestV2000.mdb", "Table", true},
        {"overflowTestV2000.mdb", "Table1", true},
        {"delTestV1997.mdb", "Table", false},
        {"overflowTestV1997.mdb", "Table1", false},
        // Tables whose indexes are on the autonumber column only (system
        // tables such as MSysNavPaneGroupCategories are refused: RefusalTest).
        {"testV2000.mdb", "Table3", true},
        {"testV1997.mdb", "Table3", false},
    };
    for (const auto& t : targets)
        runTarget(t);
}

} // namespace

CHECK_MAIN()
