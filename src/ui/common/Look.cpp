/*
 * Builds the shared font and the style-sheet strings for the focus mark and the coloured buttons.
 * Both style strings end with focusButtonRule(), so its focus border comes after their own borders
 * and wins over them.
 */
#include "ui/common/Look.h"

namespace ui::look {

QFont sansSerif(double points, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString focusButtonRule()
{
    // Last, so that it wins over the pressed and checked looks' frame.
    return QStringLiteral("QPushButton:focus, QToolButton:focus { border: 2px dotted black; }");
}

QString focusMarkStyle()
{
    return QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTableView:focus { border: 2px solid black; }")
           + focusButtonRule();
}

QString faceButtonStyle(const QColor& face)
{
    const QString colour = face.name();
    // %1 is the face colour, %2 a lighter edge for the raised look, %3 a darker face while pressed
    // and %4 a darker pressed edge; lighter(140) gives a colour 40 % brighter.
    return QStringLiteral("QPushButton { background-color: %1; color: black; border: 2px outset %2; }"
                          "QPushButton:pressed { background-color: %3; border: 2px inset %4; }")
               .arg(colour, face.lighter(140).name(), face.darker(115).name(), face.darker(160).name())
           + focusButtonRule();
}

} // namespace ui::look
