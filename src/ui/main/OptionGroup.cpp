#include "ui/main/OptionGroup.h"

#include <QAbstractButton>

namespace ui {

OptionGroup::OptionGroup(QObject* parent) : QObject(parent) {}

int OptionGroup::addButton(QAbstractButton* button)
{
    const int index = count();
    buttons_.push_back(button);
    button->setCheckable(true);
    button->setAutoExclusive(false);
    button->setChecked(false);
    // The button's own toggling is undone here; the group alone decides the
    // checked state.
    connect(button, &QAbstractButton::clicked, this, [this, index] { userPressed(index); });
    return index;
}

QAbstractButton* OptionGroup::button(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void OptionGroup::show(int index)
{
    for (int i = 0; i < count(); ++i)
        buttons_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void OptionGroup::select(int index)
{
    if (index < 0 || index >= count() || index == selected_)
        return;
    selected_ = index;
    show(index);
    emit clicked(index);
}

void OptionGroup::restore(int index)
{
    if (index < -1 || index >= count())
        return;
    selected_ = index;
    show(index);
}

void OptionGroup::userPressed(int index)
{
    if (index == selected_) {
        show(selected_); // a press on the selected button leaves it pressed
        return;
    }
    select(index);
}

} // namespace ui
