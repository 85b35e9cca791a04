#pragma once
// Creates a new, empty Access 2000 (Jet 4) database holding one user table.
// Every page is generated here: the header, the free-page map, the system
// tables MSysObjects, MSysACEs, MSysQueries and MSysRelationships with their
// usage maps, the catalogue rows (the Tables, Databases and Relationships
// containers, MSysDb and one row per table), and the user table.
// The file appears complete or not at all: it is built under a temporary
// name beside the target and linked into place only when flushed.

#include "jet/create/TableBuilder.h"

#include <string>

namespace jet::writer {

// Throws WriteError; never replaces an existing file. The file is built as
// PATH.creating-PID-N; what creators that died left so is removed first.
void createDatabase(const std::string& path, const NewTable& table);

// Puts the finished database made at `made` in the place of `target`, under
// the old file's exclusive lock (waiting for it as LockWait.h says, then
// jet::Error of kind Busy): no writer of the old file is in the middle of a
// change meanwhile, and one that has it open is refused its next change
// (the file at its path is no longer the one it opened). The old file's
// journal, which no longer has a file to go with, is removed first. Throws
// WriteError; CommittedButUnflushed when the file is replaced but the folder
// could not be flushed afterwards.
void replaceDatabase(const std::string& made, const std::string& target);

} // namespace jet::writer
