/*
 * Shows the history items as a flat table with five columns, one row per item. setItems() replaces
 * all rows inside a model reset. The headings come from a function given at construction, so they
 * follow whatever texts that function returns.
 */
#include "ui/words/HistoryModel.h"

#include <QDateTime>

namespace ui::words {

HistoryModel::HistoryModel(std::function<QString(int)> heading, QObject* parent)
    : QAbstractTableModel(parent), heading_(std::move(heading))
{
}

void HistoryModel::setItems(std::vector<userdata::HistoryItem> items)
{
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString HistoryModel::timeText(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond the items give nothing, so a view that is out of step with a reset cannot index
    // past the vector.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const userdata::HistoryItem& it = item(index.row());
    // Only the Count column is right-aligned, so the numbers line up.
    if (role == Qt::TextAlignmentRole && index.column() == Count)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // A tooltip shows the same text as the cell, so a cut-off word can still be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Foreign:
        return it.key.foreign;
    case Czech:
        return it.key.czech;
    case Dictionary:
        return it.key.dictionary;
    case Count:
        return it.count;
    case LastSeen:
        return timeText(it.lastSeen);
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Without a heading function, or for rows and other roles, the base class answers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !heading_)
        return QAbstractTableModel::headerData(section, orientation, role);
    return heading_(section);
}

} // namespace ui::words
