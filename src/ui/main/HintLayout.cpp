#include "ui/main/HintLayout.h"

#include "ui/main/HintMessage.h"

#include <QPushButton>
#include <QWidgetItem>

#include <algorithm>
#include <numeric>

namespace ui {

namespace {

// The room a button needs besides its text (frame and padding).
int chrome(const QPushButton* button)
{
    return button->sizeHint().width() - button->fontMetrics().horizontalAdvance(button->text());
}

// The button's whole word, as its accessible name holds it.
QString wholeText(const QPushButton* button)
{
    return button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
}

// Shows the word at the width, shortened when it must be (the text is set
// only when it changes: a new text asks for this layout again).
void showWord(QPushButton* button, int width)
{
    const QString whole = wholeText(button);
    const QString shown = button->fontMetrics().elidedText(whole, Qt::ElideRight, width - chrome(button));
    QString label = shown;
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (button->text() != label)
        button->setText(label);
    button->setToolTip(shown == whole ? QString() : whole);
}

} // namespace

HintLayout::HintLayout(HintMessage* message, const std::vector<QPushButton*>& buttons, QWidget* parent)
    : QLayout(parent), message_(message), buttons_(buttons)
{
    addWidget(message);
    for (QPushButton* b : buttons)
        addWidget(b);
}

HintLayout::~HintLayout()
{
    for (QLayoutItem* item : items_)
        delete item;
}

void HintLayout::addItem(QLayoutItem* item)
{
    items_.push_back(item);
}

int HintLayout::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* HintLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* HintLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int HintLayout::rowHeight() const
{
    int height = message_->sizeHint().height();
    for (QPushButton* b : buttons_) {
        b->ensurePolished();
        height = std::max(height, b->sizeHint().height());
    }
    return height;
}

QSize HintLayout::sizeHint() const
{
    // As wide as the window makes it: the line never widens the window.
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right(), 2 * rowHeight() + m.top() + m.bottom());
}

QSize HintLayout::minimumSize() const
{
    return sizeHint();
}

void HintLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const int row = rowHeight();
    const int gap = spacing() >= 0 ? spacing() : 6;
    std::vector<QPushButton*> shown;
    for (QPushButton* b : buttons_)
        if (!b->isHidden())
            shown.push_back(b);
    // Each word at full length.
    std::vector<int> widths;
    for (QPushButton* b : shown)
        widths.push_back(b->fontMetrics().horizontalAdvance(wholeText(b)) + chrome(b));
    const int words = std::accumulate(widths.begin(), widths.end(), 0)
                      + gap * std::max(0, static_cast<int>(shown.size()) - 1);
    const bool hasMessage = !message_->text().isEmpty();
    const int messageWidth = hasMessage ? message_->fontMetrics().horizontalAdvance(message_->text()) + 2 : 0;
    const bool oneRow = shown.empty() || messageWidth + (hasMessage ? gap : 0) + words <= area.width();

    int x = area.left();
    int y = area.top();
    if (oneRow) {
        message_->setGeometry(x, y, shown.empty() ? area.width() : messageWidth, row);
        x += messageWidth + (hasMessage ? gap : 0);
    } else {
        message_->setGeometry(x, y, area.width(), row);
        y += row;
        // The room of the row shared out: the shorter words whole, what is
        // left split evenly among the longer ones.
        int room = area.width() - gap * std::max(0, static_cast<int>(shown.size()) - 1);
        std::vector<std::size_t> order(shown.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return widths[a] < widths[b]; });
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int share = room / static_cast<int>(order.size() - k);
            const int width = std::min(widths[order[k]], share);
            widths[order[k]] = width;
            room -= width;
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        showWord(shown[i], widths[i]);
        shown[i]->setGeometry(x, y, widths[i], row);
        x += widths[i] + gap;
    }
}

} // namespace ui
