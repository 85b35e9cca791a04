#include "dictionary/RecordSource.h"

namespace dictionary {

std::string RecordSource::text() const
{
    switch (kind) {
    case Kind::Table:
        return "Slovicka";
    case Kind::AllRows:
        return "SELECT * FROM Slovicka";
    case Kind::BeginningWith:
        return "SELECT * FROM Slovicka WHERE " + std::string(fieldName(field)) + " Like '" + searchText + "*'";
    }
    return {};
}

} // namespace dictionary
