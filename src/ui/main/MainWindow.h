#pragma once
// The main window frmDic: its layout, menus, check marks, option buttons, the
// Language commands, Exit, and closing (which writes the settings and ends the
// program).
//
// The opening at start, the six dictionary switch procedures, the navigation
// buttons, the edit command (which shows the record editor), Help, About and
// the logo's web link are protected virtual hooks wired to the menus and
// buttons, so that tests may replace them.
// The search boxes, word lists and detail boxes are reachable by accessor.

#include "platform/AppState.h"
#include "platform/Services.h"
#include "lang/TextId.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QPlainTextEdit;

namespace lang {
class Translator;
}

namespace dictionary {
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

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const platform::Services& services, platform::AppState& state, lang::Translator& translator,
               QWidget* parent = nullptr);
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

    // A Language menu command: 0 Czech, 1 English, 2 France, 3 Germany,
    // 4 Italy, 5 Spain, 6 Universal.
    void languageCommand(int entry);

    // The language names of the seven Language entries, in menu order.
    static const std::array<QString, 7>& languageNames();

    // Controls, by the names the rest of the program knows them by.
    QLineEdit* txtUniversal() const { return txtUniversal_; }
    QLineEdit* txtCzech() const { return txtCzech_; }
    QPlainTextEdit* txtUni() const { return txtUni_; }
    QPlainTextEdit* txtCz() const { return txtCz_; }
    QPlainTextEdit* txtNote() const { return txtNote_; }
    QListView* dblUniversal() const { return dblUniversal_; }
    QListView* dblCzech() const { return dblCzech_; }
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
    dictionary::RecordCursor& data1() const { return *data1_; }
    WordSearch& wordSearch() const { return *wordSearch_; }
    // The line below the layout for searches that find nothing.
    SearchHints& searchHints() const { return *searchHints_; }
    // Find in text (Database menu, Ctrl+T).
    FullTextWindow& fullText() const { return *fullText_; }
    // Hear the word (Database menu, F5): speaks the current entry.
    void speakCommand();
    // The keeper of the record editor frmAdd.
    EditorHost& editorHost() const { return *editorHost_; }
    // A menu entry by its index (its text identifier, 1000 to 1027).
    QAction* menuEntry(lang::TextId index) const;

    // The editor window's record cursor, made with its window (hidden) when
    // there is none; OpenDictionary opens the dictionary in it too. The
    // window sets it to its editor's cursor; an empty hook opens only this
    // window's cursor.
    using EditorCursorHook = std::function<dictionary::RecordCursor*()>;
    void setEditorCursorHook(EditorCursorHook hook) { editorCursor_ = std::move(hook); }

    // OpenDictionary: opens the file of the current dictionary in both
    // windows' cursors, or tells that it is missing or cannot be opened (then
    // both cursors stay on the file they had, and it gives false).
    bool openDictionary();

public slots:
    // The dictionary switch procedures, by catalogue row.
    virtual void loadEnCz() { switchDictionary(0); }
    virtual void loadFrCz() { switchDictionary(1); }
    virtual void loadGeCz() { switchDictionary(2); }
    virtual void loadItCz() { switchDictionary(3); }
    virtual void loadSpCz() { switchDictionary(4); }
    virtual void loadUnCz() { switchDictionary(5); }

protected:
    // Opens the dictionary at start and selects it (load steps 5 and 6). Gives
    // false when the program has ended.
    virtual bool openDictionaryAtStart();
    // The navigation buttons' Click; the Database menu calls them too.
    virtual void cmdFirstClick();
    virtual void cmdPreviousClick();
    virtual void cmdNextClick();
    virtual void cmdLastClick();
    // The edit command (cmdEdit, Edit Database, F2): opens the dictionary
    // again, names its foreign language in the editor and shows the editor
    // modally.
    virtual void editCommand();
    // Help (F1): opens the help file or says that it is missing.
    virtual void helpCommand();
    // About: shows the About window modally.
    virtual void aboutCommand();
    // The logo opens the maker's web address.
    virtual void image3Click();

    // The Click of obLang: calls the switch procedure of that row.
    void obLangClick(int index);

    // The window's unload: writes the settings and ends the program.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    const platform::Services& services_;
    platform::AppState& state_;
    lang::Translator& translator_;

private:
    // What names the current dictionary on screen, and CurrentDictionary.
    struct ShownDictionary {
        QString code;
        std::array<bool, 6> checked{};
        int selected = -1;
        QString heading1, heading2;
    };
    ShownDictionary shownDictionary() const;
    // Puts back what named the dictionary before a switch that failed, so
    // that the window names the dictionary still open.
    void showDictionary(const ShownDictionary& shown);
    void switchDictionary(int row);
    // Step 4 of the load: the "Database" setting, one of the six codes.
    void readDatabaseSetting();
    // Opens the file in a cursor; false (after the message) when it cannot.
    bool openIn(dictionary::RecordCursor& cursor, const QString& path);
    bool dictionaryFilePresent(const QString& path) const;
    void showMissingDictionary();
    void showUnopenableDictionary(const QString& description);
    void buildDictionaryParts();
    void buildControls(QWidget* client);
    void buildMenus();
    QMenu* addMenu(const char* name, lang::TextId id);
    QAction* addEntry(QMenu* menu, const char* name, lang::TextId id, const QKeySequence& key,
                      bool checkable);
    void setTabOrder();

    QLineEdit* txtUniversal_ = nullptr;
    QLineEdit* txtCzech_ = nullptr;
    QPlainTextEdit* txtUni_ = nullptr;
    QPlainTextEdit* txtCz_ = nullptr;
    QPlainTextEdit* txtNote_ = nullptr;
    QListView* dblUniversal_ = nullptr;
    QListView* dblCzech_ = nullptr;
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
    dictionary::RecordCursor* data1_ = nullptr;
    dictionary::WordListModel* universalModel_ = nullptr;
    dictionary::WordListModel* czechModel_ = nullptr;
    WordSearch* wordSearch_ = nullptr;
    SearchHints* searchHints_ = nullptr;
    FullTextWindow* fullText_ = nullptr;
    WordSpeaker* speaker_ = nullptr;
    std::unique_ptr<RecordNavigation> navigation_;
    EditorHost* editorHost_ = nullptr;
    EditorCursorHook editorCursor_;
    bool shownOnce_ = false;
    bool switching_ = false;
};

} // namespace ui
