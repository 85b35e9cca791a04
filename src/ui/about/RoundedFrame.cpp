#include "ui/about/RoundedFrame.h"

#include <QPainter>

namespace ui::about {

RoundedFrame::RoundedFrame(const QColor& border, QWidget* parent) : QWidget(parent), border_(border)
{
    // Only the border is drawn: clicks go to what lies behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border_, 1));
    painter.setBrush(Qt::NoBrush);
    const int radius = qMin(width(), height()) / 10;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace ui::about
