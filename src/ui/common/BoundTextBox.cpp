/*
 * Ties a QPlainTextEdit to a cursor field: the constructor binds it to the cursor and the
 * destructor unbinds it, and loading_ stops a load's own textChanged from setting changed_.
 */
#include "ui/common/BoundTextBox.h"

#include "dictionary/session/RecordCursor.h"

#include <QPlainTextEdit>

namespace ui {

BoundTextBox::BoundTextBox(QPlainTextEdit* box, dictionary::RecordCursor& cursor, dictionary::Field field)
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
    // A text equal to the one shown is not set again, so the box's caret and undo history stay as
    // they were.
    loading_ = true;
    if (box_->toPlainText() != text)
        box_->setPlainText(text);
    loading_ = false;
    changed_ = false;
}

QString BoundTextBox::boundText() const { return box_->toPlainText(); }

} // namespace ui
