#include "ui/common/BoundLineEdit.h"

#include "dictionary/session/RecordCursor.h"

#include <QLineEdit>

#include <algorithm>

namespace ui {

BoundLineEdit::BoundLineEdit(QLineEdit* box, dictionary::RecordCursor& cursor, dictionary::Field field,
                             int maxTyped)
    : QObject(box), box_(box), cursor_(cursor), field_(field), maxTyped_(maxTyped)
{
    box_->setMaxLength(maxTyped_);
    connect(box_, &QLineEdit::textChanged, this, [this] {
        if (!loading_)
            changed_ = true;
    });
    cursor_.bind(this);
}

BoundLineEdit::~BoundLineEdit() { cursor_.unbind(this); }

void BoundLineEdit::loadFromRow(const QString& text)
{
    loading_ = true;
    // QLineEdit cuts text set from the program to its limit: let the limit
    // follow a longer stored value, and come back to the cap after it.
    const int limit = std::max<int>(maxTyped_, static_cast<int>(text.size()));
    if (limit > box_->maxLength())
        box_->setMaxLength(limit);
    if (box_->text() != text)
        box_->setText(text);
    if (limit < box_->maxLength())
        box_->setMaxLength(limit);
    box_->setCursorPosition(0);
    loading_ = false;
    changed_ = false;
}

QString BoundLineEdit::boundText() const { return box_->text(); }

} // namespace ui
