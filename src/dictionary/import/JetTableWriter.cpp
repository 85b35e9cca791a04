#include "JetTableWriter.h"

#include "jet/Database.h"
#include "jet/DatabaseCreator.h"
#include "jet/WritableDatabase.h"

#include <stdexcept>

namespace lexara::import {

void JetTableWriter::createDictionary(const std::string& path) {
    jet::writer::createDatabase(path, jet::writer::dictionaryTable());
}

TableWriter::Count JetTableWriter::appendRows(const std::string& path, const std::vector<Row>& rows) {
    auto db = jet::writer::WritableDatabase::open(path);
    if (db->readOnly())
        throw std::runtime_error(path + ": the file cannot be written");
    // One batch: one lock, one journal and one flush for all the rows.
    auto batch = db->beginBatch();
    Count count;
    count.before = batch.countRows("Slovicka");
    jet::writer::RowValues values(3);
    values[0].column = "Universal";
    values[1].column = "Czech";
    values[2].column = "Note";
    for (const auto& row : rows) {
        values[0].value = row.universal;
        values[1].value = row.czech;
        if (row.note.empty())
            values[2].value.reset();    // no note: the field holds no value
        else
            values[2].value = row.note;
        batch.insert("Slovicka", values);
    }
    // Checked under the batch's lock, so no other writer's rows count; a
    // shortfall drops the batch and nothing is written.
    count.after = batch.countRows("Slovicka");
    if (count.after != count.before + rows.size())
        throw std::runtime_error(path + ": the table would hold " + std::to_string(count.after) + " rows where " +
                                 std::to_string(count.before + rows.size()) + " were expected; nothing was written");
    batch.commit();
    return count;
}

std::size_t JetTableWriter::countRows(const std::string& path) {
    // Counted by walking the rows, not taken from the table's own count, so
    // that the check reads what was really written.
    jet::Database db = jet::Database::open(path);
    const jet::TableDef table = db.tableDef("Slovicka");
    std::size_t rows = 0;
    db.forEachRow(table, [&rows](jet::RowId, const std::vector<jet::Value>&) { ++rows; });
    return rows;
}

}  // namespace lexara::import
