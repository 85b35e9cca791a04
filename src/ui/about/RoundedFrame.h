#pragma once
// An unfilled rectangle with rounded corners that frames an area of a window.

#include <QColor>
#include <QWidget>

namespace ui::about {

class RoundedFrame : public QWidget {
    Q_OBJECT
public:
    RoundedFrame(const QColor& border, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor border_;
};

} // namespace ui::about
