#include "ui/about/LinkLabel.h"

#include <QMouseEvent>

namespace ui::about {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Movements reach the label without a pressed button, so the pointer
    // changes as soon as it moves over the link.
    setMouseTracking(true);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(mouseIcon_);
    QLabel::mouseMoveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace ui::about
