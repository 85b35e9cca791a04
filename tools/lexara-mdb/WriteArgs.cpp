#include "WriteArgs.h"
#include "text/Names.h"

#include "Numbers.h"
#include "jet/write/LiveRows.h"
#include "jet/format/TextEncoder.h"
#include "jet/base/Error.h"

#include <climits>
#include <cstdint>
#include <iostream>
#include <stdexcept>

namespace lexara_mdb {

void tellRecovery(const std::string& path, jet::writer::journal::Recovery recovery, const std::string& note)
{
    switch (recovery) {
    case jet::writer::journal::Recovery::RolledBack:
        std::cerr << "lexara-mdb: " << path << ": rolled back an unfinished change from "
                  << jet::writer::journal::pathFor(jet::os::resolveLink(path)) << '\n';
        break;
    case jet::writer::journal::Recovery::DiscardedIncomplete:
        std::cerr << "lexara-mdb: " << path << ": removed an incomplete journal; the file was not changed by it\n";
        break;
    case jet::writer::journal::Recovery::SetAside:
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
        throw jet::Error::forUser(path + " cannot be written (" + db->readOnlyReason() + ")");
    return db;
}

jet::writer::RowValues parseAssignments(const std::vector<std::string>& args, std::size_t first)
{
    jet::writer::RowValues values;
    for (std::size_t i = first; i < args.size(); ++i) {
        const auto eq = args[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw std::invalid_argument("expected column=value, got \"" + args[i] + "\"");
        const std::string name = args[i].substr(0, eq);
        // Column names compare without case, as the tables have them.
        for (const auto& [given, value] : values)
            if (text::sameName(given, name))
                throw std::invalid_argument("column " + name + " is given twice (\"" + given + "=...\" and \"" +
                                            args[i] + "\"); give each column once");
        std::string value = args[i].substr(eq + 1);
        values.push_back({name, value.empty() ? std::nullopt : std::optional<std::string>(value)});
    }
    return values;
}

jet::RowId findRowArgument(jet::writer::WritableDatabase& db, const std::string& table, const std::string& id)
{
    const auto colon = id.find(':');
    if (colon != std::string::npos) {
        // The row pointers of the file hold the page in 24 bits and the row in 8.
        const auto page = parseWholeNumber(id.substr(0, colon), "the page of a row address PAGE:ROW", 0, 0xFFFFFF);
        const auto row = parseWholeNumber(id.substr(colon + 1), "the row of a row address PAGE:ROW", 0, 255);
        return jet::RowId{std::uint32_t(page), std::uint16_t(row)};
    }
    const bool number = !id.empty() && id.find_first_not_of("0123456789", id[0] == '-' ? 1 : 0) == std::string::npos &&
                        id != "-";
    if (!number)
        throw std::invalid_argument("\"" + id + "\" is neither an ID number nor a PAGE:ROW row address");
    // An ID column is a Byte, Integer or Long: a 32-bit number at most.
    const auto value = parseWholeNumber(id, "an ID", INT32_MIN, INT32_MAX);
    auto rows = db.findRows(table, db.autonumberColumn(table).value_or("ID"), value);
    if (rows.empty())
        throw jet::Error::forUser("table " + table + " has no row with ID " + id);
    if (rows.size() > 1)
        throw jet::Error::forUser("table " + table + " has " + std::to_string(rows.size()) + " rows with ID " + id);
    return rows.front();
}

} // namespace lexara_mdb
