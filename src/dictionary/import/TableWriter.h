// The database side of an import: what the importer needs from the engine
// that writes the dictionary files.
#pragma once

#include "ImportTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lexara::import {

class TableWriter {
public:
    virtual ~TableWriter() = default;
    // Makes a new database at path holding an empty word table Slovicka.
    virtual void createDictionary(const std::string& path) = 0;
    // The rows of Slovicka counted inside the append's own transaction,
    // before its first row and after its last.
    struct Count {
        std::size_t before = 0;
        std::size_t after = 0;
        // Rows not written because the table already held the same foreign
        // word, Czech and note.
        std::size_t alreadyPresent = 0;
        // Not empty when the rows are committed but the flush after the
        // commit failed: why (the change stands, a power cut may undo it).
        std::string unflushed;
    };
    // Appends to Slovicka of the database at path the rows it does not
    // already hold, all in one transaction, and counts the table inside it.
    // Throws on failure; the file is then as it was. Once it returns, the
    // rows are committed.
    virtual Count appendRows(const std::string& path, const std::vector<Row>& rows) = 0;
    // The number of rows in Slovicka, read back to check the work.
    virtual std::size_t countRows(const std::string& path) = 0;
};

}  // namespace lexara::import
