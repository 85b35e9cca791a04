#pragma once
// The main window frmDic: its layout, menus, check marks, option buttons, the
// Language commands, Exit, and closing (which writes the settings and ends the
// program).
//
// The dictionary itself (the one open, its two record cursors, the opening
// at start and the switches) is the session's; the window asks it to open
// or switch, tells what failed, and names the dictionary it says is open.
// The search boxes, word lists and detail boxes are reachable by accessor.

#include "platform/AppState.h"
#include "platform/Services.h"
#include "lang/TextId.h"

#include <QMainWindow>

#include <map>
#include <memory>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QAbstractItemView;
class QMenu;
class QPushButton;
class QPlainTextEdit;

namespace lang {
class Translator;
}

namespace dictionary {
class DictionarySession;
class RecordCursor;
class WordListModel;
} // namespace dictionary

namespace ui {

class ClickableImage;
class EditorHost;
class OptionGroup;
class FullTextWindow;
class RecordNavigation;
class SearchHints;
class WordSearch;
class WordSpeaker;
namespace words {
class WordsMenu;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The session (the two cursors over the open dictionary) is made by
    // start-up and outlives the window.
    MainWindow(const platform::Services& services, platform::AppState& state, lang::Translator& translator,
               dictionary::DictionarySession& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's load: the Language check mark, the translation (which ends
    // the program when the language file is missing), the "Database" setting,
    // then the dictionary at start. Gives false when the program has ended.
    bool load();

    // The language check and the translation of this window; false when the
    // program has ended.
    bool translateMainWindow();

    // Clear the check marks of the Language entries / the dictionary entries.
    void notLang();
    void notDatabase();

    // A Language menu command, by its row of lang::kInterfaceLanguages.
    void languageCommand(int entry);

    // Controls, by the names the rest of the program knows them by.
    QLineEdit* txtUniversal() const { return txtUniversal_; }
    QLineEdit* txtCzech() const { return txtCzech_; }
    QPlainTextEdit* txtUni() const { return txtUni_; }
    QPlainTextEdit* txtCz() const { return txtCz_; }
    QPlainTextEdit* txtNote() const { return txtNote_; }
    QAbstractItemView* dblUniversal() const { return dblUniversal_; }
    QAbstractItemView* dblCzech() const { return dblCzech_; }
    QLabel* lblUniL1() const { return lblUniL1_; }
    QLabel* lblUniL2() const { return lblUniL2_; }
    QLabel* lblErr1() const { return lblErr1_; }
    QLabel* lblErr2() const { return lblErr2_; }
    QLabel* lblErrL() const { return lblErrL_; }
    QLabel* lblErrD() const { return lblErrD_; }
    QLabel* lblBusy() const { return lblBusy_; }
    QPushButton* cmdFirst() const { return cmdFirst_; }
    QPushButton* cmdPrevious() const { return cmdPrevious_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdLast() const { return cmdLast_; }
    QPushButton* cmdEdit() const { return cmdEdit_; }
    ClickableImage* image3() const { return image3_; }
    OptionGroup& obLang() const { return *obLang_; }
    dictionary::RecordCursor& data1() const;
    // The dictionary open and its two cursors.
    dictionary::DictionarySession& session() const { return *session_; }
    WordSearch& wordSearch() const { return *wordSearch_; }
    // The line below the layout for searches that find nothing.
    SearchHints& searchHints() const { return *searchHints_; }
    // Find in text (Database menu, Ctrl+T).
    FullTextWindow& fullText() const { return *fullText_; }
    // Hear the word (Database menu, F5): speaks the current entry.
    void speakCommand();
    // The keeper of the record editor frmAdd.
    EditorHost& editorHost() const { return *editorHost_; }
    // What the user keeps: the Words menu, the history and its window.
    words::WordsMenu& words() const { return *words_; }
    // Shows word in the dictionary of code (one of the six; another code
    // keeps the dictionary open): the dictionary switched to, the word in
    // the foreign search box.
    void lookUp(const QString& code, const QString& word);
    // A menu entry by its index (its text identifier, 1000 to 1027).
    QAction* menuEntry(lang::TextId index) const;

protected:
    // The window's unload: writes the settings and ends the program.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const platform::Services& services_;
    platform::AppState& state_;
    lang::Translator& translator_;

    // The switch to the dictionary of a catalogue row (File menu, option
    // buttons): the window changes only when the session says it switched.
    void switchDictionary(int row);
    // Names the dictionary of catalogue row `row` as the one open.
    void showDictionary(int row);
    // Opens the dictionary at start (load steps 5 and 6). Gives false when
    // the program has ended.
    bool openDictionaryAtStart();
    // The edit command (cmdEdit, Edit Database, F2): opens the dictionary
    // again, names its foreign language in the editor and shows the editor
    // modally.
    void editCommand();
    // About: shows the About window modally.
    void aboutCommand();
    // Step 4 of the load: the "Database" setting, one of the six codes.
    void readDatabaseSetting();
    void showMissingDictionary(const QString& code);
    void showUnopenableDictionary(const QString& code, const QString& description);
    void markFocus(QWidget* client);
    void buildDictionaryParts();
    void buildControls(QWidget* client);
    void buildMenus();
    void buildWordsMenu();
    QMenu* addMenu(const char* name, lang::TextId id);
    QAction* addEntry(QMenu* menu, const char* name, lang::TextId id, const QKeySequence& key,
                      bool checkable);
    void setTabOrder();

    QLineEdit* txtUniversal_ = nullptr;
    QLineEdit* txtCzech_ = nullptr;
    QPlainTextEdit* txtUni_ = nullptr;
    QPlainTextEdit* txtCz_ = nullptr;
    QPlainTextEdit* txtNote_ = nullptr;
    QAbstractItemView* dblUniversal_ = nullptr;
    QAbstractItemView* dblCzech_ = nullptr;
    QLabel* lblUniL1_ = nullptr;
    QLabel* lblUniL2_ = nullptr;
    QLabel* lblErr1_ = nullptr;
    QLabel* lblErr2_ = nullptr;
    QLabel* lblErrL_ = nullptr;
    QLabel* lblErrD_ = nullptr;
    QLabel* lblBusy_ = nullptr;
    QPushButton* cmdFirst_ = nullptr;
    QPushButton* cmdPrevious_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    QPushButton* cmdLast_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    ClickableImage* image3_ = nullptr;
    OptionGroup* obLang_ = nullptr;
    std::map<lang::TextId, QAction*> menuEntries_;
    dictionary::DictionarySession* session_;
    dictionary::WordListModel* universalModel_ = nullptr;
    dictionary::WordListModel* czechModel_ = nullptr;
    WordSearch* wordSearch_ = nullptr;
    SearchHints* searchHints_ = nullptr;
    FullTextWindow* fullText_ = nullptr;
    WordSpeaker* speaker_ = nullptr;
    std::unique_ptr<RecordNavigation> navigation_;
    EditorHost* editorHost_ = nullptr;
    words::WordsMenu* words_ = nullptr;
    bool shownOnce_ = false;
    bool switching_ = false;
    bool starting_ = false;
};

} // namespace ui
