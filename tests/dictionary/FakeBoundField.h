#pragma once
// A bound text box without a window, for the tests of the record cursor and
// the session: the text it shows and the changed flag that typing sets.

#include "dictionary/Field.h"
#include "dictionary/session/BoundField.h"

#include <QString>

namespace fixture {

class FakeBox : public dictionary::BoundField {
public:
    explicit FakeBox(dictionary::Field f) : field_(f) {}
    dictionary::Field dataField() const override { return field_; }
    void loadFromRow(const QString& text) override
    {
        text_ = text;
        changed_ = false;
    }
    QString boundText() const override { return text_; }
    bool dataChanged() const override { return changed_; }
    void type(const QString& text)
    {
        text_ = text;
        changed_ = true;
    }

private:
    dictionary::Field field_;
    QString text_;
    bool changed_ = false;
};

} // namespace fixture
