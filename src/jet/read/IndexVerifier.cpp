/*
 * For each real index of a table, verifyOne walks the index tree and checks it against itself: no
 * faults, the root walk equal to the leaf chain, and entries strictly ascending. It then builds
 * the entry every live row calls for with indexKey and leafEntry, sorts those, and compares them
 * with the stored entries. The first check that fails gives an Inconsistent verdict with its
 * reason, and firstDifference words a mismatch by naming the row and its values. When
 * indexKeyProblem reports that keys cannot be built, the verdict stays NotChecked with that
 * reason.
 */
#include "jet/read/IndexVerifier.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "jet/index/IndexKey.h"
#include "jet/index/IndexPages.h"

namespace jet {
namespace {

using Entry = std::vector<std::uint8_t>;

// Shows at most the first 48 bytes as uppercase hex pairs separated by spaces, with " ..." after
// them when the entry is longer. For example, {0x7F, 0x01} gives "7F 01". buf holds two digits and
// the terminator.
std::string hex(const Entry& e)
{
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < e.size() && i < 48; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", e[i]);
        out += (i ? " " : "") + std::string(buf);
    }
    if (e.size() > 48)
        out += " ...";
    return out;
}

// Joins with "/" the names of all logical indexes that share this real index. When none points at
// it, the result is "#2" for real index 2.
std::string indexName(const TableDef& table, std::size_t real)
{
    std::string names;
    for (const auto& li : table.logicalIndexes)
        if (li.realIndex == real)
            names += (names.empty() ? "" : "/") + li.name;
    return names.empty() ? "#" + std::to_string(real) : names;
}

// Columns are matched by number. A number that no column has shows as "?", and a descending column
// gets " desc".
std::string columnsOf(const TableDef& table, const RealIndex& index)
{
    std::string out;
    for (const auto& ic : index.columns) {
        const auto it = std::find_if(table.columns.begin(), table.columns.end(),
                                     [&](const Column& c) { return c.number == ic.column; });
        out += (out.empty() ? "" : ", ") + (it == table.columns.end() ? std::string("?") : it->name) +
               (ic.ascending ? "" : " desc");
    }
    return out;
}

// Quotes the row's values of the indexed columns, in the index's column order.
std::string indexedValues(const TableDef& table, const RealIndex& index, const std::vector<Value>& values)
{
    std::string out;
    for (const auto& ic : index.columns)
        for (std::size_t i = 0; i < table.columns.size() && i < values.size(); ++i)
            if (table.columns[i].number == ic.column)
                out += (out.empty() ? "\"" : ", \"") + toText(values[i]) + "\"";
    return out;
}

// An entry needs at least four bytes. The three bytes before the last are read big-endian, so an
// entry ending 00 01 2C 05 gives 300, and the last byte 5 is added by the callers.
std::uint32_t rowOf(const Entry& e)
{
    const std::uint8_t* p = e.data() + e.size() - 4;
    return std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
}

// The first place where the stored entries and those the rows call for
// part. When a row's key differs, the row is named with its values.
std::string firstDifference(const std::vector<Entry>& stored, const std::vector<Entry>& expected,
                            const std::map<std::uint32_t, std::string>& shown)
{
    // Expected entries are keyed by row pointer (300 << 8 | 5 in the example above); if two share
    // a pointer, the later one wins.
    std::map<std::uint32_t, const Entry*> byRow;
    for (const auto& e : expected)
        byRow[std::uint32_t(rowOf(e) << 8 | e.back())] = &e;
    for (const auto& s : stored) {
        const std::uint32_t pointer = std::uint32_t(rowOf(s) << 8 | s.back());
        const auto it = byRow.find(pointer);
        // A stored entry whose row also has an expected entry, but with different bytes, means
        // that row's key differs. It is reported with the row's values.
        if (it != byRow.end() && *it->second != s) {
            const auto v = shown.find(pointer);
            return "row " + std::to_string(pointer >> 8) + "/" + std::to_string(pointer & 0xFF) + " (" +
                   (v == shown.end() ? std::string() : v->second) + "): stored " + hex(s) + ", expected " +
                   hex(*it->second);
        }
    }
    // With no such row, the difference is a missing or extra entry: the first position where the
    // two sorted lists part.
    const auto [s, e] = std::mismatch(stored.begin(), stored.end(), expected.begin(), expected.end());
    const std::size_t at = std::size_t(s - stored.begin());
    std::string out = "entry " + std::to_string(at) + ": ";
    out += s == stored.end() ? "none stored" : "stored " + hex(*s);
    out += e == expected.end() ? ", none expected" : ", expected " + hex(*e);
    // The counts are added only when they differ, for example when one list is a prefix of the
    // other.
    if (stored.size() != expected.size())
        out += " (" + std::to_string(stored.size()) + " stored, " + std::to_string(expected.size()) + " expected)";
    return out;
}

IndexVerdict verifyOne(Database& db, const TableDef& table, std::size_t real)
{
    const RealIndex& index = table.realIndexes[real];
    IndexVerdict v;
    v.table = table.name;
    v.index = indexName(table, real) + " (" + columnsOf(table, index) + ")";
    auto fail = [&](std::string why) {
        v.state = IndexVerdict::State::Inconsistent;
        v.detail = std::move(why);
        return v;
    };

    // walkIndex collects faults instead of throwing, so the first one becomes this index's
    // verdict.
    const IndexWalk walk = walkIndex(db.pager(), db.format(), table, index);
    if (!walk.faults.empty())
        return fail(walk.faults.front());
    if (walk.fromRoot != walk.fromLeaves)
        return fail("the leaf links hold other entries than the tree from its root");
    // The comparison is strict, so two equal neighbouring entries fail as well.
    for (std::size_t i = 1; i < walk.fromRoot.size(); ++i)
        if (!(walk.fromRoot[i - 1] < walk.fromRoot[i]))
            return fail("entry " + std::to_string(i) + " does not sort after the one before it");

    const std::string problem = indexKeyProblem(db.format(), db.codePage(), table, index);
    // The state stays at its default, NotChecked, and the detail explains why.
    if (!problem.empty()) {
        v.detail = problem;
        return v;
    }
    std::vector<Entry> expected;
    std::map<std::uint32_t, std::string> shown; // row pointer: the row's indexed values, for messages
    std::string rowFault;
    db.forEachRow(table, [&](RowId id, const std::vector<Value>& values) {
        // When bit 0x02 of the index's flags is set, a row whose indexed columns are all null
        // calls for no entry.
        if ((index.flags & 0x02) && allNull(table, index, values))
            return;
        // A key that cannot be built is caught so the walk can finish. Only the first such reason
        // is kept, and it fails the index afterwards.
        try {
            expected.push_back(leafEntry(indexKey(db.format(), db.codePage(), table, index, values), id));
            // shown is keyed by the same row pointer that firstDifference derives from an entry's
            // last four bytes.
            shown[pointerFromRowId(id)] = indexedValues(table, index, values);
        } catch (const Error& e) {
            if (rowFault.empty())
                rowFault = e.reason();
        }
    });
    if (!rowFault.empty())
        return fail(rowFault);
    // Rows arrive in page order while stored entries ascend, so expected must be sorted before the
    // comparison.
    std::sort(expected.begin(), expected.end());
    if (walk.fromRoot != expected)
        return fail(firstDifference(walk.fromRoot, expected, shown));
    // The counts the definitions keep (of the table's rows, of an index's
    // keys) are statistics Access lets lag, so they are not judged; the
    // entries must be one per row.
    v.state = IndexVerdict::State::Consistent;
    v.detail = std::to_string(expected.size()) + " entries, " + std::to_string(walk.pages) + " pages";
    return v;
}

} // namespace

std::vector<IndexVerdict> verifyIndexes(Database& db, const TableDef& table)
{
    std::vector<IndexVerdict> out;
    for (std::size_t i = 0; i < table.realIndexes.size(); ++i)
        out.push_back(verifyOne(db, table, i));
    return out;
}

// Each table's definition is read again through tableDefAt, and system tables are included. An
// Error thrown while reading a definition or walking an index is not caught here and ends the
// whole run.
std::vector<IndexVerdict> verifyIndexes(Database& db)
{
    std::vector<IndexVerdict> out;
    for (const auto& entry : db.catalog()) {
        if (!entry.isTable())
            continue;
        const TableDef def = db.tableDefAt(entry.tableDefPage(), entry.name);
        auto more = verifyIndexes(db, def);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

} // namespace jet
