#pragma once
// The message of the hints line. Its text is the whole message; what it
// draws fits its width: a message too long for it shortens the word the
// user typed first ("Nothing begins with "beschäftigungs…". Did you mean:"),
// and only when that is not enough the end of the message. The whole
// message stays its tool tip and its accessible name.

#include <QLabel>

namespace ui {

class HintMessage : public QLabel {
    Q_OBJECT
public:
    explicit HintMessage(QWidget* parent = nullptr);

    // head holds %1 where the typed word goes (or no %1), tail follows it.
    void setMessage(const QString& head, const QString& typed, const QString& tail);
    void clearMessage();

    // What is drawn at the present width.
    QString shownText() const { return shown_; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString head_;
    QString typed_;
    QString tail_;
    QString shown_;
};

} // namespace ui
