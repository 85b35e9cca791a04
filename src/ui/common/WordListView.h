#pragma once
// A list of words, one a line, for lists of any length. QListView lays out
// every row of its model again whenever the model is reset (it walks all of
// them to place each one, uniform sizes or not), which makes a key stroke
// over a list of a million rows cost milliseconds. This view is a table of
// one column with its headers hidden and rows of one fixed height: a reset
// costs next to nothing per row, and painting touches the visible rows only.
// To a screen reader it is a list of words (WordListAccessible).

#include <QTableView>

namespace ui {

class WordListView : public QTableView {
    Q_OBJECT
public:
    explicit WordListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The lines a screen reader has asked for.
    class WordListLines* accessibleLines() const { return lines_; }

protected:
    void changeEvent(QEvent* event) override;
    // A screen reader is told of the line by its row in the list (the
    // table's own events count its hidden header cells).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // Home and End go to the first and last line, as in any list.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class WordListLines* lines_;
    // The height of one line of text in an item, as the style draws it.
    void fitRowHeight();
};

} // namespace ui
