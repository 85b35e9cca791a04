#pragma once
// The history as a table for a view: foreign word, Czech word, dictionary,
// times, last looked up; the headings come from the window's translated
// texts.

#include "userdata/History.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace ui::words {

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Foreign, Czech, Dictionary, Count, LastSeen, ColumnCount };

    explicit HistoryModel(std::function<QString(int column)> heading, QObject* parent = nullptr);

    void setItems(std::vector<userdata::HistoryItem> items);
    const userdata::HistoryItem& item(int row) const { return items_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // How a time is shown: local date and time to the minute.
    static QString timeText(qint64 secondsSinceEpoch);

private:
    std::function<QString(int)> heading_;
    std::vector<userdata::HistoryItem> items_;
};

} // namespace ui::words
