#pragma once
// The splash window frmSplash: the product name, the flags and the logo, shown
// while the main window loads. Only its title is translated.

#include <QWidget>

namespace ui {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();

    // The window's client area, 4245 x 2460 twips.
    static constexpr QSize kClientSize{283, 164};
    // Outer top-left corner on the screen.
    static constexpr QPoint kScreenPlace{300, 200};

    // Lets the next close go through; until then the user cannot close the
    // window while the start-up runs.
    void allowClose() { closeAllowed_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closeAllowed_ = false;
};

} // namespace ui
