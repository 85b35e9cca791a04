#pragma once
// The record editor frmAdd: a fixed tool window, shown modally by the main
// window, in which the user finds entries of the current dictionary by the
// beginning of their foreign or Czech word, walks them, adds, changes and
// removes them. It works on the session's editor cursor, Data1, with three
// bound single-line boxes; the main window shows the changes when the editor
// closes through its Close button (or Esc), not by F4 or the close box.
//
// Every close destroys the window (it deletes itself); the next use makes a
// new one, so it takes the interface language of that moment.

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
struct Services;
}
namespace lang {
class Translator;
}
namespace dictionary {
class DictionarySession;
class RecordCursor;
struct CursorError;
}

namespace ui {

class BoundLineEdit;
class RecordNavigation;

class EditorWindow : public QDialog {
    Q_OBJECT
public:
    // session holds the cursor the editor works on, and the main window's,
    // which shows the changes when the Close button closes the editor.
    EditorWindow(const platform::Services& services, lang::Translator& translator,
                 dictionary::DictionarySession& session, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // The window's client area, 6150 x 6405 twips.
    static constexpr QSize kClientSize{410, 427};
    // Typing in each of the four text boxes stops at this many characters.
    static constexpr int kMaxTyped = 70;

    // The window's load: the language check and translation (which ends the
    // program when the language file is missing), then the browsing state.
    // Gives false when the program has ended.
    bool load();

    // Puts the buttons into the browsing state.
    void showButtons();
    // Offers to store changes typed into the bound boxes (before a move).
    // False when the move must not go on: the save was refused, and what was
    // typed stays in the boxes.
    bool dataValidate();

    dictionary::RecordCursor& data1() const { return *data1_; }
    QLabel* lblUni() const { return lblUni_; }
    QLabel* lblReply() const { return lblReply_; }
    QLabel* lblRemove() const { return lblRemove_; }
    QLabel* lblEmpty() const { return lblEmpty_; }
    QLabel* lblBusy() const { return lblBusy_; }
    QLineEdit* txtFind() const { return txtFind_; }
    QLineEdit* txtEn() const { return txtEn_; }
    QLineEdit* txtCz() const { return txtCz_; }
    QLineEdit* txtNote() const { return txtNote_; }
    QPushButton* cmdUni() const { return cmdUni_; }
    QPushButton* cmdCz() const { return cmdCz_; }
    QPushButton* cmdFirst() const { return cmdFirst_; }
    QPushButton* cmdPrevious() const { return cmdPrevious_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdLast() const { return cmdLast_; }
    QPushButton* cmdAdd() const { return cmdAdd_; }
    QPushButton* cmdRemove() const { return cmdRemove_; }
    QPushButton* cmdUpdate() const { return cmdUpdate_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdExit() const { return cmdExit_; }

protected:
    // Esc presses cmdExit and F4 closes, wherever the focus is in the window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Every way of closing asks first to save what was typed (see
    // offerSaveBeforeClose); a refused save keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void setTabOrder();
    // True when the key was the window's own (Esc, F4) and has been handled.
    bool windowKey(QKeyEvent* event);
    // The two button states; the order is that of ShowButtons.
    void setBrowsing(bool browsing);

    void find(bool byCzech);
    void cmdAddClick();
    void cmdUpdateClick();
    void cmdCancelClick();
    void cmdRemoveClick();
    void cmdExitClick();
    // The save question before a close, when a bound box was changed (a new
    // entry typed, or a shown one edited): Yes stores it. False when the
    // close must not go on (the save was refused; what was typed stays).
    bool offerSaveBeforeClose();
    // A failure the cursor tells: said in a plain box, and a new entry
    // being typed is dropped.
    void data1Error(const dictionary::CursorError& failure);
    int ask(const QString& text) const;
    void tell(const QString& text) const;
    // Tells why a save or removal was refused; false when the cursor was
    // shown afresh because the file changed under it.
    bool tellRefusal(const dictionary::CursorError& failure, bool removal);

    const platform::Services& services_;
    lang::Translator& translator_;
    dictionary::DictionarySession& session_;
    dictionary::RecordCursor* data1_ = nullptr;
    std::unique_ptr<RecordNavigation> navigation_;
    std::array<BoundLineEdit*, 3> bound_{}; // txtEn, txtCz, txtNote
    bool closeOffered_ = false; // the save question of this close is behind

    QLabel* lblUni_ = nullptr;
    QLabel* lblReply_ = nullptr;
    QLabel* lblRemove_ = nullptr;
    QLabel* lblEmpty_ = nullptr;
    QLabel* lblBusy_ = nullptr;
    QLineEdit* txtFind_ = nullptr;
    QLineEdit* txtEn_ = nullptr;
    QLineEdit* txtCz_ = nullptr;
    QLineEdit* txtNote_ = nullptr;
    QPushButton* cmdUni_ = nullptr;
    QPushButton* cmdCz_ = nullptr;
    QPushButton* cmdFirst_ = nullptr;
    QPushButton* cmdPrevious_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    QPushButton* cmdLast_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdRemove_ = nullptr;
    QPushButton* cmdUpdate_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

} // namespace ui
