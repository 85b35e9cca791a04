#pragma once
// The look the windows share: the orange of titles and buttons, the green
// framed areas, the size of the button pictures and the small sans-serif
// font of the forms.

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

namespace ui::look {

inline const QColor kOrange(255, 192, 128);
inline const QColor kGreen(0, 128, 0);
inline const QColor kBorder(0, 0, 0);
inline constexpr int kBorderWidth = 2;
inline constexpr QSize kButtonPicture(32, 24);

// "MS Sans Serif" where the system has it, else the system's sans-serif.
QFont sansSerif(double points, bool bold = false);

// The mark of the keyboard focus, the same on every control of the windows
// and drawn over the normal and the pressed look alike: a dotted black frame
// on buttons, a solid black frame on text boxes and lists. Set on a window
// (it reaches every control in it); a button with a style of its own adds
// focusButtonRule() at its end.
QString focusMarkStyle();
QString focusButtonRule();

// A flat button of the given face colour, raised, pressed and disabled,
// with the focus mark.
QString faceButtonStyle(const QColor& face);

// The font of the main window and the editor.
inline QFont windowFont() { return sansSerif(8.25); }

} // namespace ui::look
