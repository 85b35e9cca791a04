#include "ui/main/WordSearch.h"

#include "dictionary/session/RecordCursor.h"
#include "dictionary/session/WordListModel.h"
#include "ui/main/SearchHints.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QAbstractItemView>
#include <QScrollBar>

namespace ui {

using dictionary::Field;
using dictionary::RecordSource;

WordSearch::WordSearch(dictionary::RecordCursor& cursor, QLineEdit* txtUniversal, QLineEdit* txtCzech,
                       QAbstractItemView* dblUniversal, QAbstractItemView* dblCzech, QObject* parent)
    : QObject(parent), cursor_(cursor), boxes_{txtUniversal, txtCzech}, lists_{dblUniversal, dblCzech}
{
    for (int box = 0; box < 2; ++box) {
        boxes_[box]->installEventFilter(this);
        connect(boxes_[box], &QLineEdit::textChanged, this, [this, box] { change(box); });
    }
    for (QAbstractItemView* list : lists_) {
        connect(list, &QAbstractItemView::clicked, this, [this, list](const QModelIndex& i) { pick(list, i); });
        // Moving the highlighted line with the keyboard is a pick too.
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, list](const QModelIndex& i) { pick(list, i); });
    }
    linkScrolling();
}

void WordSearch::linkScrolling()
{
    // The two lists read as one table of two columns: whatever scrolls one
    // (the wheel, its scroll bar, the keys, a new search) scrolls the other
    // to the same first line.
    for (int side = 0; side < 2; ++side) {
        QScrollBar* from = lists_[side]->verticalScrollBar();
        QScrollBar* to = lists_[1 - side]->verticalScrollBar();
        connect(from, &QScrollBar::valueChanged, to, [to](int value) {
            if (to->value() != value)
                to->setValue(value);
        });
        // A range that grows (rows come in after a search) lets the other
        // list's first line be taken again.
        connect(from, &QScrollBar::rangeChanged, to, [from, to] {
            if (to->value() != from->value())
                to->setValue(from->value());
        });
    }
    // A horizontal scroll bar takes a line's height from its list: both
    // lists show one when either needs it, so that they show as many lines.
    for (int side = 0; side < 2; ++side) {
        connect(lists_[side]->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
            const bool wide = lists_[0]->horizontalScrollBar()->maximum() > 0
                              || lists_[1]->horizontalScrollBar()->maximum() > 0;
            for (QAbstractItemView* list : lists_)
                list->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        });
    }
}

bool WordSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int box = watched == boxes_[0] ? 0 : watched == boxes_[1] ? 1 : -1;
    if (box < 0)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
        QAbstractItemView* list = lists_[box];
        list->setFocus(Qt::OtherFocusReason);
        if (list->model() && list->model()->rowCount() > 0)
            list->setCurrentIndex(list->model()->index(0, 0));
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && hints_ && hints_->chooseFirst())
        return true;
    if (key->key() == Qt::Key_Backspace) {
        keyPress(box, 8);
        return false;
    }
    const QString text = key->text();
    if (text.size() == 1 && text[0].isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        keyPress(box, text[0].unicode());
    return false; // the box takes the key as usual
}

void WordSearch::keyPress(int box, int characterCode)
{
    boxes_[1 - box]->setText(QString()); // its Change runs at once
    if (characterCode == 8)
        boxes_[box]->setText(QString());
}

void WordSearch::change(int box)
{
    const bool blank = boxes_[0]->text().trimmed().isEmpty() && boxes_[1]->text().trimmed().isEmpty();
    // Blanks before or after the word are left out: " house " finds house.
    const QString typed = boxes_[box]->text().trimmed();
    const RecordSource source =
        blank ? RecordSource::allRows()
              : RecordSource::beginningWith(box == 0 ? Field::Universal : Field::Czech, typed.toStdString());
    cursor_.setRecordSource(source);
    // A file that fails meanwhile (removed, damaged): the lists keep what they
    // showed and the cursor tells why, once. A file held by another program
    // is searched again as soon as it is free (the window says it is busy).
    cursor_.refreshOrTell();
    if (hints_) {
        if (!blank && !typed.isEmpty() && cursor_.hasFile())
            hints_->searched(box, typed, cursor_.rowCount() > 0);
        else
            hints_->clear();
    }
}

void WordSearch::setHints(SearchHints* hints)
{
    hints_ = hints;
    connect(hints, &SearchHints::chosen, this, [this](int box, const QString& word) {
        boxes_[box]->setText(word); // its Change finds the word
        boxes_[box]->setFocus(Qt::OtherFocusReason);
    });
}

void WordSearch::pick(QAbstractItemView* list, const QModelIndex& index)
{
    auto* model = qobject_cast<dictionary::WordListModel*>(list->model());
    dictionary::Bookmark bookmark;
    if (!model || !index.isValid() || !model->bookmarkOf(index.row(), bookmark))
        return;
    if (mirroring_)
        return; // the other list follows a pick already made
    cursor_.setBookmark(bookmark, index.row()); // a pick that fails does nothing
    // The same entry is picked in the other list.
    QAbstractItemView* other = list == lists_[0] ? lists_[1] : lists_[0];
    if (!other->model() || index.row() >= other->model()->rowCount())
        return;
    const QModelIndex same = other->model()->index(index.row(), 0);
    if (other->currentIndex() != same || !other->selectionModel()->isSelected(same)) {
        mirroring_ = true;
        other->selectionModel()->setCurrentIndex(same, QItemSelectionModel::ClearAndSelect);
        mirroring_ = false;
    }
}

} // namespace ui
