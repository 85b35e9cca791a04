#pragma once
// What a cursor's rows are: the table, every row, or the rows whose field
// begins with a search text. The search text is kept as data, never put
// into a query that is parsed, so quotes, "*", "?", "#" and "[" in it are
// looked for as themselves.

#include "dictionary/Field.h"

#include <string>

namespace dictionary {

struct RecordSource {
    enum class Kind { Table, AllRows, BeginningWith };

    Kind kind = Kind::Table;
    Field field = Field::Universal;
    std::string searchText; // UTF-8, exactly as typed

    static RecordSource table() { return {}; }
    static RecordSource allRows() { return {Kind::AllRows, Field::Universal, {}}; }
    static RecordSource beginningWith(Field f, std::string text) { return {Kind::BeginningWith, f, std::move(text)}; }

    bool operator==(const RecordSource&) const = default;
};

} // namespace dictionary
