#include "dictionary/BoundTextBox.h"

#include "dictionary/RecordCursor.h"

#include <QPlainTextEdit>

namespace dictionary {

BoundTextBox::BoundTextBox(QPlainTextEdit* box, RecordCursor& cursor, Field field)
    : QObject(box), box_(box), cursor_(cursor), field_(field)
{
    connect(box_, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            changed_ = true;
    });
    cursor_.bind(this);
}

BoundTextBox::~BoundTextBox() { cursor_.unbind(this); }

void BoundTextBox::loadFromRow(const QString& text)
{
    loading_ = true;
    if (box_->toPlainText() != text)
        box_->setPlainText(text);
    loading_ = false;
    changed_ = false;
}

QString BoundTextBox::boundText() const { return box_->toPlainText(); }

} // namespace dictionary
