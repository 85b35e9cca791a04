#include "ui/main/OptionButton.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ui {
namespace {

class OptionButtonAccessible : public QAccessibleWidget {
public:
    explicit OptionButtonAccessible(OptionButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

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
            // The caption without its access-key mark ("&&" is one "&").
            const QString caption = button()->text();
            QString name;
            for (qsizetype i = 0; i < caption.size(); ++i) {
                if (caption[i] == u'&' && i + 1 < caption.size())
                    ++i;
                name.append(caption[i]);
            }
            return name;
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
    OptionButton* button() const { return static_cast<OptionButton*>(widget()); }
};

// Asked with the most derived class name first, so it answers before Qt's
// own interface for a QToolButton.
QAccessibleInterface* optionButtonFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(OptionButton::staticMetaObject.className()))
        if (auto* button = qobject_cast<OptionButton*>(object))
            return new OptionButtonAccessible(button);
    return nullptr;
}

} // namespace

OptionButton::OptionButton(QWidget* parent) : QToolButton(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(optionButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ui
