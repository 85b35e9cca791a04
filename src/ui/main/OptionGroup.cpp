#include "ui/main/OptionGroup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QRegularExpression>

namespace ui {
namespace {

constexpr char kOptionProperty[] = "ExclusiveOption";

// A button of the group as a radio button.
class OptionButtonAccessible : public QAccessibleWidget {
public:
    explicit OptionButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString name = button()->text();
            return name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* optionButtonFactory(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button && button->property(kOptionProperty).toBool())
        return new OptionButtonAccessible(button);
    return nullptr;
}

} // namespace

OptionGroup::OptionGroup(QObject* parent) : QObject(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(optionButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

int OptionGroup::addButton(QAbstractButton* button)
{
    const int index = count();
    buttons_.push_back(button);
    button->setProperty(kOptionProperty, true);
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

void OptionGroup::userPressed(int index)
{
    if (index == selected_) {
        show(selected_); // a press on the selected button leaves it pressed
        return;
    }
    select(index);
}

} // namespace ui
