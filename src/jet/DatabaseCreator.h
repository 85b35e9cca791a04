#pragma once
// Creates a new, empty Access 2000 (Jet 4) database holding one user table.
// Every page is generated here: the header, the free-page map, the system
// tables MSysObjects, MSysACEs, MSysQueries and MSysRelationships with their
// usage maps, the catalogue rows (the Tables, Databases and Relationships
// containers, MSysDb and one row per table), and the user table.
// The file appears complete or not at all: it is built under a temporary
// name beside the target and linked into place only when flushed.

#include "jet/TableBuilder.h"

#include <string>

namespace jet::writer {

// The dictionary table: Slovicka with an autonumber ID and three texts.
NewTable dictionaryTable();

// Throws WriteError; never replaces an existing file.
void createDatabase(const std::string& path, const NewTable& table);

// Puts the finished database made at `made` in the place of `target`. The
// exclusive lock on the old file is held meanwhile, so no writer of it is in
// the middle of a change, and the old file's journal (which no longer has a
// file to go with) is removed first. Throws WriteError.
void replaceDatabase(const std::string& made, const std::string& target);

} // namespace jet::writer
