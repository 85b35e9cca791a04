#pragma once
// What the writing commands share: opening a database for writing (telling
// on standard error when an unfinished change was rolled back), column=value
// arguments, and finding a row from the ID the user gives.

#include "jet/write/WritableDatabase.h"

#include <memory>
#include <string>
#include <vector>

namespace lexara_mdb {

std::unique_ptr<jet::writer::WritableDatabase> openForWriting(const std::string& path);

// Says on standard error that a change a writer that died left unfinished
// was rolled back, or why a journal beside the file was left alone.
void tellRecovery(const std::string& path, jet::writer::journal::Recovery recovery, const std::string& note);

// "column=value"; an empty value stores null.
jet::writer::RowValues parseAssignments(const std::vector<std::string>& args, std::size_t first);

// "PAGE:ROW" is a row address; a number is the value of the table's
// autonumber column (or, without one, of its column named ID).
jet::RowId findRowArgument(jet::writer::WritableDatabase& db, const std::string& table, const std::string& id);

} // namespace lexara_mdb
