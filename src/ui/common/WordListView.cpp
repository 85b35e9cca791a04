/*
 * A table view set up to look and act as a list of lines: headers and grid are hidden, whole rows
 * are selected one at a time, nothing is edited, and the row height fits the font. It reports
 * focus and selection moves to screen readers by row. It also holds the WordListLines cache that
 * WordListAccessible reads, and drops the cached lines whenever the model is replaced or its rows
 * change.
 */
#include "ui/common/WordListView.h"

#include "ui/common/WordListAccessible.h"

#include <QAccessible>

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace ui {

// lines_ is a child of the view and is deleted with it.
WordListView::WordListView(QWidget* parent) : QTableView(parent), lines_(new WordListLines(this))
{
    // The factory is installed before any interface for this list can be asked for.
    WordListAccessible::install();
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The last column takes the rest of the width, so a single column fills the list.
    horizontalHeader()->setStretchLastSection(true);
    // Rows keep the height fitRowHeight() sets; a minimum of 1 lets a small font give short rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false); // Tab leaves the list, as it leaves any other box
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    fitRowHeight();
}

void WordListView::setModel(QAbstractItemModel* model)
{
    // The lines of the old model are dropped before it is replaced.
    lines_->forget();
    QTableView::setModel(model);
    if (model) {
        // Lines of a list filled again are other lines.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, lines_, &WordListLines::forget);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, lines_, &WordListLines::forget);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, lines_, &WordListLines::forget);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, lines_, &WordListLines::forget);
    }
}

void WordListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Tells the screen reader which row now has the focus, but only while the list itself has the
    // focus.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void WordListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive() && !selected.indexes().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::SelectionAdd);
        // Only the first selected row is reported; with single selection there is only one.
        event.setChild(selected.indexes().first().row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

void WordListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // A new font or style changes the row height, for instance when WindowScale scales the font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowHeight();
}

QModelIndex WordListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier; // a table's Ctrl+Home and Ctrl+End: the first and last row
    return QTableView::moveCursor(action, modifiers);
}

void WordListView::fitRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    // A capital with an accent and a letter with a descender span the full height of a line of
    // text.
    option.text = QStringLiteral("Ég");
    const int height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    // The height is at least 1, so a style that reports no height still leaves rows.
    verticalHeader()->setDefaultSectionSize(qMax(1, height));
}

} // namespace ui
