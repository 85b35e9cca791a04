#pragma once
// A list of words, one a line, for lists of any length. QListView lays out
// every row of its model again whenever the model is reset (it walks all of
// them to place each one, uniform sizes or not), which makes a key stroke
// over a list of a million rows cost milliseconds. This view is a table of
// one column with its headers hidden and rows of one fixed height: a reset
// costs next to nothing per row, and painting touches the visible rows only.

#include <QTableView>

namespace ui {

class WordListView : public QTableView {
    Q_OBJECT
public:
    explicit WordListView(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    // Home and End go to the first and last line, as in any list.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // The height of one line of text in an item, as the style draws it.
    void fitRowHeight();
};

} // namespace ui
