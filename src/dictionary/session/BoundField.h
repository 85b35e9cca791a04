#pragma once
// A control bound to one field of a record cursor: it shows that field of
// the current row, and keeps a changed flag that the user's editing sets and
// every load from a row clears.

#include "dictionary/Field.h"

#include <QString>

namespace dictionary {

class BoundField {
public:
    virtual ~BoundField() = default;
    virtual Field dataField() const = 0;
    // Shows the text of the current row (empty for none) and clears the flag.
    virtual void loadFromRow(const QString& text) = 0;
    virtual QString boundText() const = 0;
    virtual bool dataChanged() const = 0;
};

} // namespace dictionary
