#include "ui/main/HintMessage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace ui {

HintMessage::HintMessage(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void HintMessage::setMessage(const QString& head, const QString& typed, const QString& tail)
{
    head_ = head;
    typed_ = typed;
    tail_ = tail;
    const QString whole = (head.contains(QLatin1String("%1")) ? head.arg(typed) : head) + tail;
    setText(whole);
    setAccessibleName(whole);
    fit();
}

void HintMessage::clearMessage()
{
    setMessage(QString(), QString(), QString());
}

QSize HintMessage::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void HintMessage::fit()
{
    const QString whole = text();
    const QFontMetrics metrics(font());
    const int room = contentsRect().width();
    QString shown = whole;
    if (metrics.horizontalAdvance(whole) > room) {
        shown.clear();
        if (head_.contains(QLatin1String("%1"))) {
            // The typed word gives way first: the rest of the message is the
            // part that says something.
            const int rest = metrics.horizontalAdvance(head_.arg(QString()) + tail_);
            const int typedRoom = room - rest;
            if (typedRoom >= metrics.horizontalAdvance(QStringLiteral("www\u2026")))
                shown = head_.arg(metrics.elidedText(typed_, Qt::ElideRight, typedRoom)) + tail_;
        }
        if (shown.isEmpty() || metrics.horizontalAdvance(shown) > room)
            shown = metrics.elidedText(whole, Qt::ElideRight, room);
    }
    setToolTip(shown == whole ? QString() : whole);
    if (shown != shown_) {
        shown_ = shown;
        update();
    }
}

void HintMessage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shown_);
}

void HintMessage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void HintMessage::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

} // namespace ui
