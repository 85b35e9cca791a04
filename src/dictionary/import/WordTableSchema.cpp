#include "WordTableSchema.h"

namespace lexara::import {

jet::writer::NewTable wordTable()
{
    using jet::writer::NewColumn;
    using jet::ColumnType;
    return {kWordTableName,
            {NewColumn{"ID", ColumnType::Long, 0, true}, NewColumn{"Universal", ColumnType::Text, 255, false},
             NewColumn{"Czech", ColumnType::Text, 255, false}, NewColumn{"Note", ColumnType::Text, 255, false}}};
}

} // namespace lexara::import
