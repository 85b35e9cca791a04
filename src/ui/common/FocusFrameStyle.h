#pragma once
// The focus mark of text boxes and lists, drawn by a style of our own: a
// solid black frame two pixels wide around the control that has the focus.
// A style sheet draws the same, but it sends every paint of every control
// under it through Qt's style-sheet machinery, which doubled the cost of a
// key stroke in the main window (its lists and word boxes are painted again
// after each one).

class QWidget;

namespace ui::look {

// Gives w the focus frame; w keeps the application's style otherwise.
void useFocusFrame(QWidget* w);

} // namespace ui::look
