#pragma once
// A group of graphical option buttons (push buttons that stay pressed while
// selected), numbered by index, of which at most one is selected.
//
// The group raises clicked(index) when the selection changes: when the user
// presses a button that is not selected, and when the program selects one that
// is not selected. Selecting the button that is already selected raises
// nothing, from the program or from the user. When clicked runs, the button is
// already selected.

#include <QObject>

#include <vector>

class QAbstractButton;

namespace ui {

class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr);

    // Adds a checkable button; its index is its position in the group.
    int addButton(QAbstractButton* button);
    QAbstractButton* button(int index) const;
    int count() const { return static_cast<int>(buttons_.size()); }

    // The selected button's index, or -1.
    int selectedIndex() const { return selected_; }
    void select(int index);
    // Selects the button without raising clicked: for putting back a
    // selection that a failed command had changed.
    void restore(int index);

signals:
    void clicked(int index);

private:
    void userPressed(int index);
    void show(int index);

    std::vector<QAbstractButton*> buttons_;
    int selected_ = -1;
};

} // namespace ui
