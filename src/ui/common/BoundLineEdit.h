#pragma once
// Binds a single-line text box to a field of a record cursor: the box shows
// the field of the current row, and any change of its text after the last
// load from a row sets its changed flag.
//
// Typing is capped at maxTyped characters. A stored value that is longer
// than the cap is shown whole (the box's limit grows to fit it), so that
// editing such an entry never cuts off its end unasked.

#include "dictionary/session/BoundField.h"

#include <QObject>

class QLineEdit;

namespace dictionary {
class RecordCursor;
}

namespace ui {

class BoundLineEdit : public QObject, public dictionary::BoundField {
    Q_OBJECT
public:
    // Binds box to field of cursor; the binding lives as long as the box.
    BoundLineEdit(QLineEdit* box, dictionary::RecordCursor& cursor, dictionary::Field field, int maxTyped);
    ~BoundLineEdit() override;

    dictionary::Field dataField() const override { return field_; }
    void loadFromRow(const QString& text) override;
    QString boundText() const override;
    bool dataChanged() const override { return changed_; }

private:
    QLineEdit* box_;
    dictionary::RecordCursor& cursor_;
    dictionary::Field field_;
    int maxTyped_;
    bool changed_ = false;
    bool loading_ = false;
};

} // namespace ui
