#pragma once
// Binds a multi-line text box to a field of a record cursor: the box shows
// the field of the current row, and the user's editing sets its changed
// flag, which a load from a row clears.

#include "dictionary/session/BoundField.h"

#include <QObject>

class QPlainTextEdit;

namespace dictionary {
class RecordCursor;
}

namespace ui {

class BoundTextBox : public QObject, public dictionary::BoundField {
    Q_OBJECT
public:
    // Binds box to field of cursor; the binding lives as long as the box.
    BoundTextBox(QPlainTextEdit* box, dictionary::RecordCursor& cursor, dictionary::Field field);
    ~BoundTextBox() override;

    dictionary::Field dataField() const override { return field_; }
    void loadFromRow(const QString& text) override;
    QString boundText() const override;
    bool dataChanged() const override { return changed_; }

private:
    QPlainTextEdit* box_;
    dictionary::RecordCursor& cursor_;
    dictionary::Field field_;
    bool changed_ = false;
    bool loading_ = false;
};

} // namespace ui
