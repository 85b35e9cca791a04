#include "WriteArgs.h"

#include "jet/TableFinder.h"
#include "jet/WriteError.h"

#include <iostream>
#include <stdexcept>

namespace lexara_mdb {

using jet::writer::WriteError;

void tellRecovery(const std::string& path, jet::writer::journal::Recovery recovery, const std::string& note)
{
    switch (recovery) {
    case jet::writer::journal::Recovery::RolledBack:
        std::cerr << "lexara-mdb: " << path << ": rolled back an unfinished change from "
                  << jet::writer::journal::pathFor(path) << '\n';
        break;
    case jet::writer::journal::Recovery::DiscardedIncomplete:
        std::cerr << "lexara-mdb: " << path << ": removed an incomplete journal; the file was not changed by it\n";
        break;
    case jet::writer::journal::Recovery::Foreign:
    case jet::writer::journal::Recovery::Nothing:
        break;
    }
    if (!note.empty())
        std::cerr << "lexara-mdb: " << note << '\n';
}

std::unique_ptr<jet::writer::WritableDatabase> openForWriting(const std::string& path)
{
    auto db = jet::writer::WritableDatabase::open(path);
    tellRecovery(path, db->recovery(), db->journalNote());
    if (db->readOnly())
        throw WriteError(path + " cannot be written (the file or its folder is read-only)");
    return db;
}

jet::writer::RowValues parseAssignments(const std::vector<std::string>& args, std::size_t first)
{
    jet::writer::RowValues values;
    for (std::size_t i = first; i < args.size(); ++i) {
        const auto eq = args[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw std::invalid_argument("expected column=value, got \"" + args[i] + "\"");
        std::string value = args[i].substr(eq + 1);
        values.push_back({args[i].substr(0, eq), value.empty() ? std::nullopt : std::optional<std::string>(value)});
    }
    return values;
}

jet::RowId findRowArgument(jet::writer::WritableDatabase& db, const std::string& table, const std::string& id)
{
    const auto colon = id.find(':');
    try {
        if (colon != std::string::npos) {
            std::size_t used = 0;
            unsigned long page = std::stoul(id.substr(0, colon), &used);
            unsigned long row = std::stoul(id.substr(colon + 1));
            if (used == colon && row < 256)
                return jet::RowId{std::uint32_t(page), std::uint16_t(row)};
        } else {
            std::size_t used = 0;
            long long value = std::stoll(id, &used);
            if (used == id.size()) {
                auto rows = db.findRows(table, db.autonumberColumn(table).value_or("ID"), value);
                if (rows.empty())
                    throw WriteError("table " + table + " has no row with ID " + id);
                if (rows.size() > 1)
                    throw WriteError("table " + table + " has " + std::to_string(rows.size()) + " rows with ID " + id);
                return rows.front();
            }
        }
    } catch (const std::logic_error&) {
    }
    throw std::invalid_argument("\"" + id + "\" is neither an ID number nor a PAGE:ROW row address");
}

} // namespace lexara_mdb
