#pragma once
// Helpers of the writing tests: scratch folders, copies of the shared
// databases, and mdb-export (mdbtools) as the independent judge of a file.

#include <cstdint>
#include <string>
#include <vector>

#include "jet/create/TableBuilder.h"
#include "jet/write/Relationships.h"

namespace wfix {

// A fresh folder under the system's temporary folder, removed at exit.
// A table shaped as the dictionaries' Slovicka: an autonumber ID and three texts.
jet::writer::NewTable wordsTable();

std::string scratchDir();
// A writable copy of a shared test database in a scratch folder: a file
// name in the folder of .mdb files, or a path.
std::string copyOf(const std::string& sharedFile);

std::vector<std::uint8_t> fileBytes(const std::string& path);

// A journal beside db, as a writer that died would leave it while changing
// db from `before` to `after` (whole files of 4096-byte pages; after no
// shorter): made for db itself, whatever db holds now.
void writeJournal(const std::string& db, const std::vector<std::uint8_t>& before,
                  const std::vector<std::uint8_t>& after);
// `bytes` with `part` written over it at `at` (the file grows to hold it).
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                  const std::vector<std::uint8_t>& part);

// Gives a text column of a copy the Czech sort order (0x0405), one the
// engine does not encode: its indexes cannot be kept. The definition's
// first page must hold the column.
void giveForeignSortOrder(const std::string& path, const std::string& table, const std::string& column);
// Sets the flags (grbit) of a relationship in MSysRelationships of a copy:
// a fixture for rules the shared files do not hold.
void setRelationshipFlags(const std::string& path, const std::string& relationship, std::uint32_t flags);
// Adds an enforced relationship of these column pairs (flags as grbit) to
// MSysRelationships of a copy, without an index on either side: a fixture
// for keys of several columns, which the shared files do not hold.
void addRelationship(const std::string& path, const jet::writer::Relationship& r);
// The relationships MSysRelationships lists.
std::vector<jet::writer::Relationship> relationships(const std::string& path);
bool exists(const std::string& path);

struct Export {
    bool ok = false;                // mdb-export ran and exited with 0
    std::vector<std::string> lines; // the header line first
};
Export mdbExport(const std::string& file, const std::string& table);
// What mdb-export says on its error output while reading a table (a sound
// table gives nothing).
std::string mdbExportWarnings(const std::string& file, const std::string& table);
std::vector<std::string> mdbTables(const std::string& file); // system tables included

// The fields of one mdb-export line, as written (quotes kept).
std::vector<std::string> splitLine(const std::string& line);
std::string joinLine(const std::vector<std::string>& fields);
// A text as mdb-export writes it: in double quotes, quotes doubled.
std::string quoted(const std::string& text);

} // namespace wfix
