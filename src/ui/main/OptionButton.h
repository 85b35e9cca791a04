#pragma once
// A picture button of an OptionGroup (see OptionGroup.h). Screen readers take
// it for a radio button: named by its text, checked while it is the group's
// selected button; pressing it through the accessibility interface is a click.

#include <QToolButton>

namespace ui {

class OptionButton : public QToolButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
};

} // namespace ui
