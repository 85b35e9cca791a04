#pragma once
// Small dictionary files made with our own engine, for the tests.

#include <optional>
#include <string>
#include <vector>

namespace fixture {

struct Entry {
    std::optional<std::string> universal;
    std::optional<std::string> czech;
    std::optional<std::string> note;
};

// Creates path with the table Slovicka holding the entries, in this order.
void makeDictionary(const std::string& path, const std::vector<Entry>& entries);

// Adds one entry through a separate handle, as another program would.
void addEntry(const std::string& path, const Entry& entry);

} // namespace fixture
