#pragma once
// A label that acts as a link: a click runs it, and the pointer over it turns
// into the hand from the first movement on.

#include <QCursor>
#include <QLabel>

namespace ui::about {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // The pointer that the label takes when the mouse moves over it.
    void setMouseIcon(const QCursor& cursor) { mouseIcon_ = cursor; }

signals:
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCursor mouseIcon_;
};

} // namespace ui::about
