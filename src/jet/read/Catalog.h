#pragma once
// The catalogue of database objects: the system table MSysObjects, whose
// definition always starts on page 2.

#include <cstdint>
#include <string>
#include <vector>

#include "text/CodePage.h"
#include "jet/format/Format.h"

namespace jet {

class Pager;

inline constexpr std::uint32_t kCatalogPage = 2;
inline constexpr std::int16_t kObjectTable = 1;
inline constexpr std::int16_t kObjectLinkedOdbc = 4;
inline constexpr std::int16_t kObjectLinkedTable = 6;
inline constexpr std::uint32_t kObjectSystemFlags = 0x80000002u;

struct CatalogEntry {
    std::string name;
    std::int32_t id = 0;
    std::int32_t parentId = 0;
    std::int16_t type = 0;
    std::uint32_t flags = 0;

    // A table's definition page is in the low 24 bits of its id.
    std::uint32_t tableDefPage() const { return static_cast<std::uint32_t>(id) & 0x00FFFFFFu; }
    bool isTable() const { return type == kObjectTable; }
    bool isSystem() const { return (flags & kObjectSystemFlags) != 0; }
    bool isUserTable() const { return isTable() && !isSystem(); }
};

// Every object in the catalogue, in the order of its rows.
std::vector<CatalogEntry> readCatalog(Pager& pager, const Format& format, text::CodePage codePage);

} // namespace jet
