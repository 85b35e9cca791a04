#pragma once
// Keeps the one record editor of the program: made, hidden, at its first use
// (with its load), shown modally by the main window's edit command, and gone
// after each close, so that the next use makes a new one.

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {
struct Services;
}
namespace lang {
class Translator;
}
namespace dictionary {
class RecordCursor;
}

namespace ui {

class EditorWindow;

class EditorHost : public QObject {
    Q_OBJECT
public:
    // mainWindow is the editor's owner; mainCursor its Data1.
    EditorHost(const platform::Services& services, lang::Translator& translator,
               dictionary::RecordCursor& mainCursor, QWidget* mainWindow);
    ~EditorHost() override;

    // The editor, made hidden when there is none; nullptr when its load has
    // ended the program (a missing language file).
    EditorWindow* window();
    // The editor if one exists now, without making one.
    EditorWindow* existing() const { return window_.data(); }
    // The editor's cursor, made with its window when there is none.
    dictionary::RecordCursor* cursor();
    // Shows the editor modally; returns when it has been closed (and so
    // destroyed).
    void showModal();

private:
    const platform::Services& services_;
    lang::Translator& translator_;
    dictionary::RecordCursor& mainCursor_;
    QWidget* mainWindow_;
    QPointer<EditorWindow> window_;
};

} // namespace ui
