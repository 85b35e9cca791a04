#pragma once
// What the user keeps, as the main window offers it: the Words menu (a menu
// of its own before Help), the history recorded from the main window's
// cursor and its History window. Owns the user database; when that cannot
// be used the menu stays and its windows show nothing.
//
// The main window hands over the parts this needs and, to show an entry,
// a look-up: the dictionary by code, the word in the foreign search box.

#include "platform/Services.h"
#include "userdata/EntryKey.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QLabel;
class QStatusBar;
class QWidget;

namespace dictionary {
class DictionarySession;
}
namespace lang {
class Translator;
}
namespace userdata {
class History;
class UserDatabase;
class WordLists;
} // namespace userdata

namespace ui::words {

class HistoryRecorder;
class HistoryWindow;
class ReviewWindow;
class WordListWindow;

struct MainParts {
    QWidget* window = nullptr;
    // The area of the window's fixed layout, where the add button goes, and
    // the look of its buttons.
    QWidget* client = nullptr;
    QString buttonStyle;
    QMenuBar* menuBar = nullptr;
    QAction* before = nullptr; // the menu goes in front of this one
    dictionary::DictionarySession* session = nullptr;
    // Choosing an entry in these counts it at once.
    std::vector<QAbstractItemView*> lists;
    std::vector<QAbstractButton*> navigation;
    std::vector<QLineEdit*> searchBoxes;
    // Shows word in the dictionary of code (its foreign search box).
    std::function<void(const QString& code, const QString& word)> lookUp;
    // Where the number of entries due for review is shown.
    QStatusBar* statusBar = nullptr;
    // Speaks an entry's foreign word (the review's F5).
    std::function<void(const userdata::EntryKey& key)> speak;
};

class WordsMenu : public QObject {
    Q_OBJECT
public:
    WordsMenu(const platform::Services& services, MainParts parts);
    ~WordsMenu() override;

    // Tells the user, once, what opening the database found (a damaged
    // file kept aside, or a database that cannot be used): after the main
    // window's translation, so in the interface language.
    void tellOpening();

    // Translates the windows of the menu (windows of their own, which the
    // main window's translation leaves to their owner) into the language
    // of the day.
    void translate(const lang::Translator& translator);

    // Shows key in the main window: its dictionary, the word searched, the
    // entry itself current when it is still there.
    void showEntry(const userdata::EntryKey& key);

    // The add command (Ctrl+D, the star button): the current entry into
    // the default list, "My words" in the interface language when it is
    // made. False when there is no entry or the database failed.
    bool addCurrent();

    userdata::UserDatabase& database() const { return *database_; }
    userdata::History& history() const { return *history_; }
    userdata::WordLists& lists() const { return *lists_; }
    WordListWindow& listWindow() const { return *listWindow_; }
    ReviewWindow& reviewWindow() const { return *reviewWindow_; }
    // The number due, as the main window shows it.
    QLabel* dueLabel() const { return dueLabel_; }
    void showDueCount();
    QAbstractButton* addButton() const { return addButton_; }
    HistoryRecorder& recorder() const { return *recorder_; }
    HistoryWindow& historyWindow() const { return *historyWindow_; }
    QMenu* menu() const { return menu_; }

private:
    void buildMenu();
    void buildAddButton();
    QAction* addEntry(const char* name, short id, const QKeySequence& key);
    QString text(const char* name) const;

    const platform::Services& services_;
    MainParts parts_;
    std::unique_ptr<userdata::UserDatabase> database_;
    std::unique_ptr<userdata::History> history_;
    std::unique_ptr<userdata::WordLists> lists_;
    int opened_ = 0;
    QMenu* menu_ = nullptr;
    HistoryRecorder* recorder_ = nullptr;
    HistoryWindow* historyWindow_ = nullptr;
    WordListWindow* listWindow_ = nullptr;
    ReviewWindow* reviewWindow_ = nullptr;
    QLabel* dueLabel_ = nullptr;
    QAbstractButton* addButton_ = nullptr;
    QWidget* texts_ = nullptr; // the translated messages, never shown
};

} // namespace ui::words
