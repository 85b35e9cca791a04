#pragma once
// Creates a new, empty database holding one user table: Access 2000 (Jet 4,
// .mdb) by default, or Access 2007, 2010 or 2016 (.accdb), which share its
// page layout. Every page is generated here: the header, the free-page map, the system
// tables MSysObjects, MSysACEs, MSysQueries and MSysRelationships with their
// usage maps, the catalogue rows (the Tables, Databases and Relationships
// containers, MSysDb and one row per table), and the user table.
// The file appears complete or not at all: it is built under a temporary
// name beside the target and linked into place only when flushed.

#include "jet/create/TableBuilder.h"

#include <optional>
#include <string>

namespace jet::writer {

// The file made: the version byte of its header and the General order its
// texts sort in (Access 2000 and 2007: the order of Access 2000; Access
// 2010 and 2016: that of Access 2010, version 1 in every text column).
enum class NewFileFormat { Access2000, Access2007, Access2010, Access2016 };

// The format a name gives ("2000", "2007", "2010", "2016"), or nothing.
std::optional<NewFileFormat> newFileFormatNamed(const std::string& name);

// Throws an Error for the user; never replaces an existing file. The file is
// built as PATH.creating-PID-N; what creators that died left so is removed
// first.
void createDatabase(const std::string& path, const NewTable& table,
                    NewFileFormat format = NewFileFormat::Access2000);

// Puts the finished database made at `made` in the place of `target`, under
// the old file's exclusive lock (waiting for it as LockWait.h says, then
// jet::Error of kind Busy): no writer of the old file is in the middle of a
// change meanwhile, and one that has it open is refused its next change
// (the file at its path is no longer the one it opened). The old file's
// journal, which no longer has a file to go with, is removed first. Throws
// an Error for the user, marked committed (Error::isCommitted) when the file
// is replaced but the folder could not be flushed afterwards.
void replaceDatabase(const std::string& made, const std::string& target);

} // namespace jet::writer
