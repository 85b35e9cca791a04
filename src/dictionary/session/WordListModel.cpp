/*
 * Presents one field of a RecordCursor's rows as a Qt list model: rowCount and data read from the
 * cursor when asked, with no copy kept. The cursor's aboutToRequery and requeried signals drive
 * beginResetModel and endResetModel, so views drop their lines before the cursor swaps its rows.
 */
#include "dictionary/session/WordListModel.h"

#include "dictionary/session/RecordCursor.h"

namespace dictionary {

WordListModel::WordListModel(RecordCursor& cursor, Field field, QObject* parent)
    : QAbstractListModel(parent), cursor_(cursor), field_(field)
{
    connect(&cursor_, &RecordCursor::aboutToRequery, this, &WordListModel::beginResetModel);
    connect(&cursor_, &RecordCursor::requeried, this, &WordListModel::endResetModel);
}

int WordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cursor_.rowCount(); }

QVariant WordListModel::data(const QModelIndex& index, int role) const
{
    // A line at or past the cursor's current rowCount gives an empty value.
    if (!index.isValid() || index.row() >= cursor_.rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return cursor_.text(index.row(), field_);
    // The bookmark goes out as one integer: page 3, row 5 gives (3 << 16) | 5 = 196613.
    if (role == BookmarkRole)
        return toNumber(cursor_.bookmarkAt(index.row()));
    return {};
}

bool WordListModel::bookmarkOf(int line, Bookmark& out) const
{
    if (line < 0 || line >= cursor_.rowCount())
        return false;
    out = cursor_.bookmarkAt(line);
    return true;
}

} // namespace dictionary
