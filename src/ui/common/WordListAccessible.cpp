/*
 * Shows a word list to screen readers. A factory, installed once, makes a WordListAccessible for
 * each WordListView, which answers questions about its children by row. WordListLines makes one
 * WordListLine per row asked for, registers it with QAccessible and keeps its id, so the same row
 * gets the same interface until forget() deletes them all. Each line reads its word, place and
 * state live from the view and model.
 */
#include "ui/common/WordListAccessible.h"

#include "ui/common/WordListView.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace ui {

WordListLines::WordListLines(QAbstractItemView* view) : QObject(view), view_(view)
{
    setObjectName(QStringLiteral("qt_accessible_lines"));
}

WordListLines::~WordListLines()
{
    // Unregisters and deletes every line made, so none outlives the list.
    forget();
}

QAccessibleInterface* WordListLines::line(int row)
{
    // No model, or a row outside it, gives no line.
    if (!view_->model() || row < 0 || row >= view_->model()->rowCount())
        return nullptr;
    const auto kept = lines_.constFind(row);
    if (kept != lines_.constEnd())
        return QAccessible::accessibleInterface(*kept);
    auto* line = new WordListLine(view_, row);
    // Once registered, QAccessible owns the line; the hash keeps only its id.
    lines_.insert(row, QAccessible::registerAccessibleInterface(line));
    return line;
}

void WordListLines::forget()
{
    for (const QAccessible::Id id : std::as_const(lines_))
        QAccessible::deleteAccessibleInterface(id);
    lines_.clear();
}

WordListAccessible::WordListAccessible(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::List) {}

void WordListAccessible::install()
{
    // A static set up once installs the factory once, however many lists are made.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            // The class name comes with its namespace; any other class falls through to other
            // factories and to Qt's own.
            if (className != QLatin1String("ui::WordListView"))
                return nullptr;
            return new WordListAccessible(static_cast<QAbstractItemView*>(object));
        });
        return true;
    }();
    Q_UNUSED(installed);
}

QAbstractItemView* WordListAccessible::view() const
{
    return static_cast<QAbstractItemView*>(widget());
}

WordListLines* WordListAccessible::lines() const
{
    // The factory makes this for a WordListView only.
    return static_cast<WordListView*>(view())->accessibleLines();
}

int WordListAccessible::childCount() const
{
    return view()->model() ? view()->model()->rowCount() : 0;
}

QAccessibleInterface* WordListAccessible::child(int index) const
{
    WordListLines* kept = lines();
    return kept ? kept->line(index) : nullptr;
}

int WordListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A child counts as ours only if it is a list item whose parent is this list; the cast to
    // WordListLine relies on that.
    if (!child || child->role() != QAccessible::ListItem || child->parent() == nullptr
        || child->parent()->object() != view())
        return -1;
    return static_cast<const WordListLine*>(child)->row();
}

QAccessibleInterface* WordListAccessible::childAt(int x, int y) const
{
    // x and y are screen coordinates, mapped into the viewport where indexAt works.
    const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(at);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* WordListAccessible::focusChild() const
{
    // Only the current row of a focused list counts as the focused child.
    if (!view()->hasFocus() || !view()->currentIndex().isValid())
        return nullptr;
    return child(view()->currentIndex().row());
}

bool WordListLine::isValid() const
{
    return view_ && view_->model() && row_ >= 0 && row_ < view_->model()->rowCount();
}

QWindow* WordListLine::window() const
{
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* WordListLine::parent() const
{
    // The view's own interface, which the factory makes as a WordListAccessible.
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QString WordListLine::text(QAccessible::Text t) const
{
    // Only the name is given: the text in column 0 of the row.
    if (t != QAccessible::Name || !isValid())
        return QString();
    return view_->model()->index(row_, 0).data().toString();
}

QRect WordListLine::rect() const
{
    if (!isValid())
        return QRect();
    const QRect r = view_->visualRect(view_->model()->index(row_, 0));
    // visualRect is in viewport coordinates; screen readers take screen coordinates.
    return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State WordListLine::state() const
{
    QAccessible::State s;
    if (!isValid())
        return s;
    const QModelIndex index = view_->model()->index(row_, 0);
    s.selectable = true;
    s.focusable = true;
    s.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index);
    s.focused = view_->hasFocus() && view_->currentIndex() == index;
    const QRect r = view_->visualRect(index);
    s.invisible = !view_->isVisible();
    // A row scrolled out of the viewport is offscreen even while the list is shown.
    s.offscreen = !view_->viewport()->rect().intersects(r);
    return s;
}

} // namespace ui
