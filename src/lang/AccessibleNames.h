#pragma once
// The names a screen reader gives a window's controls, in the interface
// language. They come from texts the window shows anyway, so they change with
// every translation:
//
//  - a control headed by labels is named by their texts (without access-key
//    marks and without the heading's closing colon), several joined by ": ";
//    the first heading given becomes the label's buddy, so that Alt plus the
//    heading's access key reaches the control where the heading has one;
//  - a button that shows only a picture is named by its tool tip.
//
// Translator::translateWindow renames a window's controls after every
// translation; a window that changes a heading's text itself calls
// nameControls again.

#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace lang {

// Records the heading labels of `control`, in reading order of the name
// (e.g. the "Find:" heading, then the column's "English:" heading). The last
// one, the control's own heading, gets `control` as its buddy unless `buddy`
// is false (a second control under a heading that already has its buddy).
void setHeadings(QWidget* control, const QList<QLabel*>& headings, bool buddy = true);

// A heading's text as a name: access-key marks taken out ("&&" stays one
// "&"), blanks at both ends and one closing colon dropped.
QString headingName(const QString& labelText);

// Sets the accessible name of every headed control and every picture-only
// button inside `window` (not inside windows it owns) from the texts they
// show now.
void nameControls(QWidget* window);

} // namespace lang
