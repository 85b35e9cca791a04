#include "JetTableWriter.h"

#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "WordTableSchema.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"

#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace lexara::import {

void JetTableWriter::createDictionary(const std::string& path) {
    jet::writer::createDatabase(path, wordTable());
}

namespace {

// The key of a foreign word with its Czech, and of the pair with its note (no
// note and an empty one are alike).
std::string pairKey(const std::string& universal, const std::string& czech) {
    std::string key = universal;
    key += '\0';
    key += czech;
    return key;
}

std::string rowKey(const std::string& universal, const std::string& czech, const std::string& note) {
    return pairKey(universal, czech) + '\0' + note;
}

std::string textOf(const jet::Value& v) {
    const auto* text = std::get_if<std::string>(&v);
    return text ? *text : std::string();
}

}  // namespace

TableWriter::Count JetTableWriter::appendRows(const std::string& path, const std::vector<Row>& rows) {
    auto db = jet::writer::WritableDatabase::open(path);
    if (db->readOnly())
        throw std::runtime_error(path + ": the file cannot be written");
    // One batch: one lock, one journal and one flush for all the rows.
    auto batch = db->beginBatch();
    Count count;
    count.before = batch.countRows(kWordTableName);
    // The rows the table holds, read under the batch's lock. A row is left
    // out as the reading of one file leaves it out (see RowFitter): when the
    // table holds the same foreign word, Czech and note, or the same pair and
    // the row has no note; a note for a pair held only without one fills that
    // row's note. So importing the same list twice adds nothing the second
    // time, and two imports leave what one of both lists would.
    std::unordered_set<std::string> present;
    std::unordered_set<std::string> pairs;
    std::unordered_map<std::string, jet::RowId> withoutNote;
    batch.forEachRow(kWordTableName, {"Universal", "Czech", "Note"},
                     [&](jet::RowId id, const std::vector<jet::Value>& v) {
                         const std::string universal = textOf(v[0]), czech = textOf(v[1]), note = textOf(v[2]);
                         present.insert(rowKey(universal, czech, note));
                         pairs.insert(pairKey(universal, czech));
                         if (note.empty())
                             withoutNote.emplace(pairKey(universal, czech), id);
                     });
    jet::writer::RowValues values(3);
    values[0].column = "Universal";
    values[1].column = "Czech";
    values[2].column = "Note";
    std::size_t written = 0;
    for (const auto& row : rows) {
        const std::string pair = pairKey(row.universal, row.czech);
        if (present.count(rowKey(row.universal, row.czech, row.note)) || (row.note.empty() && pairs.count(pair))) {
            ++count.alreadyPresent;
            continue;
        }
        if (auto empty = withoutNote.find(pair); empty != withoutNote.end()) {
            batch.update(kWordTableName, empty->second, {{"Note", row.note}});
            present.insert(rowKey(row.universal, row.czech, row.note));
            withoutNote.erase(empty);
            ++count.alreadyPresent;
            continue;
        }
        values[0].value = row.universal;
        values[1].value = row.czech;
        if (row.note.empty())
            values[2].value.reset();    // no note: the field holds no value
        else
            values[2].value = row.note;
        batch.insert(kWordTableName, values);
        present.insert(rowKey(row.universal, row.czech, row.note));
        pairs.insert(pair);
        ++written;
    }
    // Checked under the batch's lock, so no other writer's rows count; a
    // shortfall drops the batch and nothing is written.
    count.after = batch.countRows(kWordTableName);
    if (count.after != count.before + written)
        throw std::runtime_error(path + ": the table would hold " + std::to_string(count.after) + " rows where " +
                                 std::to_string(count.before + written) + " were expected; nothing was written");
    try {
        batch.commit();
    } catch (const jet::Error& e) {
        if (!e.isCommitted())
            throw;
        count.unflushed = e.what();   // the rows are in: say so, not "nothing was written"
    }
    return count;
}

std::size_t JetTableWriter::countRows(const std::string& path) {
    // Counted by walking the rows, not taken from the table's own count, so
    // that the check reads what was really written.
    jet::Database db = jet::Database::open(path);
    const jet::TableDef table = db.tableDef(kWordTableName);
    std::size_t rows = 0;
    db.forEachRow(table, [&rows](jet::RowId, const std::vector<jet::Value>&) { ++rows; });
    return rows;
}

}  // namespace lexara::import
