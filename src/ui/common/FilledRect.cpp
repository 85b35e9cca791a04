/*
 * Paints the whole widget in the border colour, then its inside, borderWidth in from each edge, in
 * the fill colour.
 */
#include "ui/common/FilledRect.h"

#include <QPainter>

namespace ui {

FilledRect::FilledRect(const QColor& fill, const QColor& border, int borderWidth, QWidget* parent)
    : QWidget(parent), fill_(fill), border_(border), borderWidth_(borderWidth)
{
    // Mouse events pass through it to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FilledRect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), border_);
    painter.fillRect(rect().adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_), fill_);
}

} // namespace ui
