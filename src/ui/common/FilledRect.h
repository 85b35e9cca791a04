#pragma once
// A rectangle filled with one colour and drawn with a border, lying behind the
// controls of the area it frames.

#include <QColor>
#include <QWidget>

namespace ui {

class FilledRect : public QWidget {
    Q_OBJECT
public:
    FilledRect(const QColor& fill, const QColor& border, int borderWidth, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor border_;
    int borderWidth_;
};

} // namespace ui
