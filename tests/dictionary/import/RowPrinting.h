#pragma once

#include "dictionary/import/ImportTypes.h"
#include "dictionary/import/Importer.h"

#include <ostream>
#include <vector>

namespace lexara::import {
inline std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.universal << " | " << r.czech << " | " << r.note;
}
}  // namespace lexara::import

// Collects the rows of an import for a test to look at.
struct CollectRows : lexara::import::RowSink {
    void add(const lexara::import::Row& row) override { rows.push_back(row); }
    std::vector<lexara::import::Row> rows;
};

inline bool hasRow(const std::vector<lexara::import::Row>& rows, const lexara::import::Row& wanted) {
    for (const auto& r : rows)
        if (r == wanted)
            return true;
    return false;
}
