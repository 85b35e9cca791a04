/*
 * Builds a control's accessible name from the current text of its heading labels, which are kept
 * on the control as a property list of guarded pointers. setHeadings stores that list and can make
 * the last label the control's buddy. nameControls walks the window's descendants, skipping those
 * inside nested windows. It names headed controls from their headings and picture-only buttons
 * from their tool tips. A heading label that has been destroyed reads as null and is skipped.
 */
#include "lang/AccessibleNames.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace lang {
namespace {

constexpr char kHeadingsProperty[] = "Headings";

using Headings = QList<QPointer<QLabel>>;

// Whether a widget lies inside `window` itself rather than inside another
// window that it owns.
bool insideWindow(const QWidget* widget, const QWidget* window)
{
    // The widget belongs to another window if it, or any ancestor below the window, is itself a
    // window.
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (w->isWindow())
            return false;
    }
    return true;
}

} // namespace

void setHeadings(QWidget* control, const QList<QLabel*>& headings, bool buddy)
{
    Headings kept;
    for (QLabel* label : headings)
        kept.append(label);
    control->setProperty(kHeadingsProperty, QVariant::fromValue(kept));
    if (buddy && !headings.isEmpty())
        headings.last()->setBuddy(control);
}

QString headingName(const QString& labelText)
{
    QString name;
    name.reserve(labelText.size());
    for (qsizetype i = 0; i < labelText.size(); ++i) {
        // An '&' in the last position is kept, since no character follows it. For example "A&&B"
        // becomes "A&B", and "&Find:" becomes "Find:".
        if (labelText[i] == u'&' && i + 1 < labelText.size())
            ++i; // the marked letter (or the second '&' of "&&") is kept
        name.append(labelText[i]);
    }
    // Trimming both before and after the chop turns "Find : " into "Find".
    name = name.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

void nameControls(QWidget* window)
{
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!insideWindow(widget, window))
            continue;
        const QVariant headings = widget->property(kHeadingsProperty);
        if (headings.isValid()) {
            QStringList parts;
            for (const QPointer<QLabel>& label : headings.value<Headings>()) {
                // Empty names are left out, so the ": " separators never double up.
                if (label && !headingName(label->text()).isEmpty())
                    parts.append(headingName(label->text()));
            }
            widget->setAccessibleName(parts.join(QStringLiteral(": ")));
            // A headed button is never renamed from its tool tip, even when every heading ends up
            // empty.
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button && button->text().isEmpty() && !button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
}

} // namespace lang
