// An import into a dictionary file, done so that the file is never left
// half written. The source is read in full first, so a malformed input stops
// before any file is touched. A new dictionary (or one made anew) is written
// into a temporary file beside the target, checked, and only then put in its
// place. Rows added to an existing dictionary go into the file itself in one
// transaction of the engine, under its lock and journal: the file may be open
// in the program at the same time, and a replaced copy would lose what the
// program writes meanwhile.
#pragma once

#include "Importer.h"
#include "TableWriter.h"

#include <string>

namespace lexara::import {

struct DatabaseImportOptions {
    std::string input;
    Format format = Format::Tsv;
    std::string database;
    bool rebuild = false;   // make the file anew even when it exists
    bool createIfMissing = false;   // make the file when there is none (else that is an error)
};

// Reads the input and writes its rows into the database: a new file when
// there is none and createIfMissing allows it (or with rebuild), else the
// rows are added to the existing one, leaving out those it already holds.
// Throws ImportError for malformed input and for any failure of the
// writing; the database file is then exactly as before, unless the error's
// `committed` says that the rows are in and only a later step failed.
ImportReport importIntoDatabase(const DatabaseImportOptions& options, TableWriter& writer);

}  // namespace lexara::import
