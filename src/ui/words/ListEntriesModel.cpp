/*
 * Serves a word list's entries to a view as a flat table, one row per entry and one column per
 * Column value. Rows whose entry is not kept in its dictionary come in italics and in the disabled
 * text colour, and only they show the mark text in the Mark column. Headings and the mark text
 * come from the two functions given at construction, called anew on each request, so they show
 * whatever those return at that time.
 */
#include "ui/words/ListEntriesModel.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

namespace ui::words {

ListEntriesModel::ListEntriesModel(std::function<QString(int)> heading, std::function<QString()> mark,
                                   QObject* parent)
    : QAbstractTableModel(parent), heading_(std::move(heading)), mark_(std::move(mark))
{
}

void ListEntriesModel::setEntries(std::vector<userdata::ListEntry> entries, std::vector<bool> present)
{
    beginResetModel();
    entries_ = std::move(entries);
    present_ = std::move(present);
    // Pads present_ with true, or cuts it, to one flag per entry: three entries with present
    // {false} give {false, true, true}.
    present_.resize(entries_.size(), true);
    endResetModel();
}

int ListEntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int ListEntriesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ListEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const userdata::EntryKey& key = entry(index.row()).key;
    const bool kept = present(index.row());
    if (role == Qt::FontRole && !kept) {
        QFont italic;
        italic.setItalic(true);
        return italic;
    }
    if (role == Qt::ForegroundRole && !kept)
        return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
    // Tooltips give the same text as the cell.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Foreign:
        return key.foreign;
    case Czech:
        return key.czech;
    case Note:
        return key.note;
    case Dictionary:
        return key.dictionary;
    case Mark:
        return kept ? QString() : mark_();
    default:
        return {};
    }
}

QVariant ListEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headings, roles other than display, and a model built without a heading function go
    // to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !heading_)
        return QAbstractTableModel::headerData(section, orientation, role);
    return heading_(section);
}

} // namespace ui::words
