#pragma once
// The three fields of the word table that the program shows, and the
// bookmark that names one row: the row's address in the file, which stays
// the same for the life of the row.

#include <cstdint>
#include <string_view>

namespace dictionary {

enum class Field { Universal = 0, Czech = 1, Note = 2 };
constexpr int kFieldCount = 3;

// The column name in the table Slovicka.
constexpr std::string_view fieldName(Field f)
{
    switch (f) {
    case Field::Universal:
        return "Universal";
    case Field::Czech:
        return "Czech";
    case Field::Note:
        return "Note";
    }
    return {};
}

struct Bookmark {
    std::uint32_t page = 0;
    std::uint16_t row = 0;
    bool operator==(const Bookmark& o) const { return page == o.page && row == o.row; }
    bool operator!=(const Bookmark& o) const { return !(*this == o); }
    bool operator<(const Bookmark& o) const { return page != o.page ? page < o.page : row < o.row; }
};

} // namespace dictionary
