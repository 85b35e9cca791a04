#pragma once
// The Access file engine as the rest of the program sees it: everything
// outside src/jet includes this header and nothing else of the engine (the
// inspection commands of lexara-mdb and the reading benchmark name the few
// inner headers they need; tools/check-layers.py holds the list).
//
//   jet::Database                  reading a file: tables, their definitions, rows
//   jet::writer::WritableDatabase  inserts, updates and deletes, each one transaction
//   jet::writer::ReadPass          several reads that see one state of the file
//   jet::writer::createDatabase    making a new file and its tables (NewTable)
//   jet::Error                     the engine's one error type
//   jet::setLockWait               how long to wait for another program's lock
//   jet::os::resolveLink, syncFolderOf, removeLeftoversOfDeadProcesses
//                                  for a program that replaces a file whole

#include "jet/base/Error.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/create/TableBuilder.h"
#include "jet/os/Leftovers.h"
#include "jet/os/LockWait.h"
#include "jet/os/OsFile.h"
#include "jet/read/Database.h"
#include "jet/storage/ReadPass.h"
#include "jet/write/WritableDatabase.h"
