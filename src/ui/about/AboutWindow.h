#pragma once
// The About window frmAbout: the program's name, version and maker, with the
// maker's web and mail links. It is made when the main window shows it and
// destroyed when it closes, so it always speaks the current language.

#include <QDialog>

namespace platform {
struct Services;
}

namespace lang {
class Translator;
}

class QLabel;
class QPushButton;

namespace ui {

namespace about {
class LinkLabel;
}

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const platform::Services& services, lang::Translator& translator,
                QWidget* parent = nullptr);

    // The window's client area, 7230 x 6585 twips.
    static constexpr QSize kClientSize{482, 439};

    // The window's load: the language check and translation (which ends the
    // program when the language file is missing), then the version text.
    // Gives false when the program has ended.
    bool load();

    QLabel* lblVersion() const { return lblVersion_; }
    about::LinkLabel* mailLink() const { return label12_; }
    about::LinkLabel* webLink() const { return label13_; }
    QPushButton* cmdExit() const { return cmdExit_; }

protected:
    // Esc presses the Close button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void label12Click();
    void label13Click();

    const platform::Services& services_;
    lang::Translator& translator_;
    QLabel* lblVersion_ = nullptr;
    QLabel* imgHand_ = nullptr;
    about::LinkLabel* label12_ = nullptr;
    about::LinkLabel* label13_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

} // namespace ui
