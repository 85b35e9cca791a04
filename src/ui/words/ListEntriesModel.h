#pragma once
// A word list as a table for a view: foreign word, Czech word, note,
// dictionary, and a mark for an entry since changed or removed in its
// dictionary (its row in grey italics too).

#include "userdata/WordLists.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace ui::words {

class ListEntriesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Foreign, Czech, Note, Dictionary, Mark, ColumnCount };

    // heading(column): the column's heading; mark: the text of the mark.
    ListEntriesModel(std::function<QString(int column)> heading, std::function<QString()> mark,
                     QObject* parent = nullptr);

    // present[i]: entry i is in its dictionary as kept.
    void setEntries(std::vector<userdata::ListEntry> entries, std::vector<bool> present);
    const userdata::ListEntry& entry(int row) const { return entries_[static_cast<std::size_t>(row)]; }
    bool present(int row) const { return present_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::function<QString(int)> heading_;
    std::function<QString()> mark_;
    std::vector<userdata::ListEntry> entries_;
    std::vector<bool> present_;
};

} // namespace ui::words
