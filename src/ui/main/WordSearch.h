#pragma once
// The word search of the main window: the two search boxes, their KeyPress
// and Change handlers, and the pick of an entry from either word list.
//
// KeyPress (a printable key or Backspace) empties the other box; Backspace
// empties this box too. Change sets the cursor's record source (every row
// when both boxes are blank, else this box's field beginning with its text,
// blanks at either end left out) and refreshes it; a search that finds
// nothing is told to the hints line, whose first word Enter takes. A pick (a click, or moving the highlighted
// line with the keyboard) makes the line's entry current. The Down arrow in
// a search box moves the focus to the first line of its list.
//
// The two lists move as one: a scroll of either (wheel, scroll bar, keys)
// scrolls the other to the same first line, and a pick in one selects the
// same entry in the other.

#include <QObject>

class QLineEdit;
class QAbstractItemView;
class QModelIndex;

namespace dictionary {
class RecordCursor;
class WordListModel;
} // namespace dictionary

namespace ui {

class SearchHints;

class WordSearch : public QObject {
    Q_OBJECT
public:
    // The lists' models must be set already.
    WordSearch(dictionary::RecordCursor& cursor, QLineEdit* txtUniversal, QLineEdit* txtCzech,
               QAbstractItemView* dblUniversal, QAbstractItemView* dblCzech, QObject* parent = nullptr);

    // The Change of a search box: 0 txtUniversal, 1 txtCzech.
    void change(int box);
    // The line that tells of a search that found nothing and offers words.
    void setHints(SearchHints* hints);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPress(int box, int characterCode);
    void pick(QAbstractItemView* list, const QModelIndex& index);
    void linkScrolling();

    dictionary::RecordCursor& cursor_;
    QLineEdit* boxes_[2];
    QAbstractItemView* lists_[2];
    bool mirroring_ = false;
    SearchHints* hints_ = nullptr;
};

} // namespace ui
