#include "ui/common/FocusFrameStyle.h"

#include "ui/common/Look.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace ui::look {
namespace {

class FocusFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_PanelLineEdit && (option->state & State_HasFocus))
            drawMark(painter, option->rect);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // The frame of a scroll area (a list, a box of several lines).
        if (element == CE_ShapedFrame && widget && widget->hasFocus())
            drawMark(painter, option->rect);
    }

private:
    static void drawMark(QPainter* painter, const QRect& r)
    {
        const int w = kBorderWidth;
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(kBorder);
        painter->drawRect(QRect(r.left(), r.top(), r.width(), w));
        painter->drawRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w));
        painter->drawRect(QRect(r.left(), r.top(), w, r.height()));
        painter->drawRect(QRect(r.right() - w + 1, r.top(), w, r.height()));
        painter->restore();
    }
};

// A list repaints only its inside when it gains or loses the focus; the frame
// around it is painted again here so that the mark comes and goes with it.
class FrameRepainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            static_cast<QWidget*>(watched)->update();
        return false;
    }
};

QStyle* sharedStyle()
{
    // One for the whole program, made after the application and gone with it.
    static QPointer<FocusFrameStyle> style;
    if (!style) {
        style = new FocusFrameStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void useFocusFrame(QWidget* w)
{
    w->setStyle(sharedStyle());
    static QPointer<FrameRepainter> repainter;
    if (!repainter)
        repainter = new FrameRepainter(qApp);
    w->installEventFilter(repainter);
}

} // namespace ui::look
