#include "ui/editor/EditorHost.h"

#include "ui/editor/EditorWindow.h"

namespace ui {

EditorHost::EditorHost(const platform::Services& services, lang::Translator& translator,
                       dictionary::DictionarySession& session, QWidget* mainWindow)
    : QObject(mainWindow), services_(services), translator_(translator), session_(session),
      mainWindow_(mainWindow)
{
}

EditorHost::~EditorHost() { delete window_.data(); }

EditorWindow* EditorHost::window()
{
    if (window_)
        return window_;
    auto* editor = new EditorWindow(services_, translator_, session_, mainWindow_);
    window_ = editor;
    if (!editor->load()) {
        delete editor; // the program has ended
        return nullptr;
    }
    return editor;
}

void EditorHost::showModal()
{
    if (EditorWindow* editor = window())
        editor->exec(); // the window deletes itself when it closes
}

} // namespace ui
