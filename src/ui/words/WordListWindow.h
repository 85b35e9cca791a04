#pragma once
// The Word lists window (Words menu): one list at a time, chosen at the top;
// a new list, renaming and removing one by the name typed beside them; the
// entries of the list with a mark on those since changed or removed in
// their dictionary; removing an entry, moving it to another list. A click
// on an entry shows it in the main window. A window of the main window's,
// translated with it.

#include "platform/Services.h"
#include "userdata/EntryKey.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace userdata {
class WordLists;
}

namespace ui::words {

class EntryPresence;
class ListEntriesModel;

class WordListWindow : public QWidget {
    Q_OBJECT
public:
    WordListWindow(const platform::Services& services, userdata::WordLists& lists, QWidget* parent);
    ~WordListWindow() override;

    // Shows the window on list (the first when none).
    void open(qint64 list = 0);
    // Reads the lists and the shown list's entries again.
    void reload();
    qint64 shownList() const { return shown_; }
    void showList(qint64 list);

    void createList();
    void renameList();
    void deleteList();
    void removeSelected();
    void moveSelected();
    // Export (the button): asks for the file, then exportList.
    void exportCommand();
    // Writes the shown list to path, in Anki's text format (with the sound
    // files in a folder beside it, where espeak-ng is installed) or as CSV,
    // and says so. False when the file could not be written.
    bool exportList(const QString& path, bool anki);

    QComboBox* listBox() const { return lists_; }
    QLineEdit* nameBox() const { return name_; }
    QComboBox* moveToBox() const { return moveTo_; }
    QTreeView* view() const { return view_; }
    ListEntriesModel& model() const { return *model_; }
    QPushButton* button(const char* name) const;

signals:
    void picked(const userdata::EntryKey& key);

private:
    QLabel* hiddenText(const char* name, short id);
    void fillListBoxes();
    const userdata::EntryKey* selected() const;

    const platform::Services& services_;
    userdata::WordLists& store_;
    qint64 shown_ = 0;
    QComboBox* lists_;
    QLineEdit* name_;
    QComboBox* moveTo_;
    QTreeView* view_;
    ListEntriesModel* model_;
    // Holds the dictionaries read for the marks until the next reload, so
    // that opening the window again reads none that has not changed.
    std::unique_ptr<EntryPresence> presence_;
    // Translated, never shown; watched, as the view asks for its headings
    // while the window is taken down too.
    std::vector<QPointer<QLabel>> headings_;
    QPointer<QLabel> mark_;
    QLabel* deleteQuestion_;
    QLabel* exported_;
    QLabel* exportFailed_;
    QLabel* soundFiles_;
    QLabel* ankiFilter_;
    QLabel* csvFilter_;
};

} // namespace ui::words
