#pragma once
// Keeps the one record editor of the program: made (with its load) by the
// main window's edit command and shown modally, and gone after each close,
// so that the next use makes a new one.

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
class DictionarySession;
}

namespace ui {

class EditorWindow;

class EditorHost : public QObject {
    Q_OBJECT
public:
    // mainWindow is the editor's owner; the editor works on the session's
    // editor cursor.
    EditorHost(const platform::Services& services, lang::Translator& translator,
               dictionary::DictionarySession& session, QWidget* mainWindow);
    ~EditorHost() override;

    // The editor, made hidden when there is none; nullptr when its load has
    // ended the program (a missing language file).
    EditorWindow* window();
    // The editor if one exists now, without making one.
    EditorWindow* existing() const { return window_.data(); }
    // Shows the editor modally; returns when it has been closed (and so
    // destroyed).
    void showModal();

private:
    const platform::Services& services_;
    lang::Translator& translator_;
    dictionary::DictionarySession& session_;
    QWidget* mainWindow_;
    QPointer<EditorWindow> window_;
};

} // namespace ui
