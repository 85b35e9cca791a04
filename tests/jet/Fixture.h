#pragma once
// Test databases: the shared real files, copies of them in memory, and small
// patches to those copies.

#include <cstdint>
#include <string>
#include <vector>

#include "jet/read/Database.h"

namespace fixture {

std::string testDataDir(); // the folder of the shared .mdb files
std::string mdbPath(const std::string& file);
std::vector<std::string> allMdbFiles();
std::vector<std::string> allAccdbFiles(); // the shared Access 2007-2019 files
std::string accdbPath(const std::string& file);
std::vector<std::uint8_t> readBytes(const std::string& path);

// Where the bytes of one field of a row lie in the file.
struct FieldLocation {
    std::size_t offset = 0;
    std::size_t length = 0;
};
// The n-th row (walk order) of a table, column by name.
FieldLocation locateField(jet::Database& db, const std::string& table, std::size_t n, const std::string& column);
jet::RowId rowIdAt(jet::Database& db, const std::string& table, std::size_t n);

// Byte offset in the file of a table's definition field (relative to the start of its first page).
std::size_t tableDefOffset(jet::Database& db, const std::string& table);

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v);
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v);

// Sets a field of the masked area of page 0 (unmasking and masking around it).
void patchHeader(std::vector<std::uint8_t>& file, std::size_t offset, const std::vector<std::uint8_t>& bytes);

// Reads every row of every table (system tables included); gives the row count.
std::size_t readEverything(jet::Database& db);

} // namespace fixture
