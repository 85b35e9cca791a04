#pragma once
// Lays out the hints line in two rows of its own height: the message, then
// the offered words as buttons. The buttons follow the message on its row
// when they all fit there at full length, else they take the second row,
// where words that do not all fit share it, the longest shortened first
// (a shortened word keeps its whole text as tool tip and accessible name).
// Nothing is ever drawn over anything else.

#include <QLayout>

#include <vector>

class QPushButton;

namespace ui {

class HintMessage;

class HintLayout : public QLayout {
public:
    HintLayout(HintMessage* message, const std::vector<QPushButton*>& buttons, QWidget* parent);
    ~HintLayout() override;

    // The height of one row: the message's or a button's, the taller.
    int rowHeight() const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QLayoutItem*> items_; // the message first, then the buttons
    HintMessage* message_;
    std::vector<QPushButton*> buttons_;
};

} // namespace ui
