#pragma once
// A data-bound list's rows: one field of every row of a record cursor, in
// the cursor's order, read when a view paints the line (nothing is copied
// per row). It fills itself again after every Refresh of the cursor, and
// hands out each line's bookmark.

#include "dictionary/Field.h"

#include <QAbstractListModel>

namespace dictionary {

class RecordCursor;

class WordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The bookmark of a line, as a number (page << 16 | row).
    static constexpr int BookmarkRole = Qt::UserRole + 1;

    WordListModel(RecordCursor& cursor, Field field, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    Field field() const { return field_; }
    // The bookmark of a line; false when there is no such line.
    bool bookmarkOf(int line, Bookmark& out) const;

    static quint64 toNumber(Bookmark b) { return (quint64(b.page) << 16) | b.row; }
    static Bookmark fromNumber(quint64 n) { return Bookmark{quint32(n >> 16), quint16(n & 0xFFFF)}; }

private:
    RecordCursor& cursor_;
    Field field_;
};

} // namespace dictionary
