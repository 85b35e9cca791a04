#pragma once
// The History window (Words menu, Ctrl+H): the entries looked at, newest
// first, with how often and when last. A click shows the entry in the main
// window; Remove takes out the entry selected, Clear all the whole history
// (after a question); "Keep no history" stops the recording. A window of
// the main window's, translated with it.

#include "platform/Services.h"
#include "userdata/EntryKey.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace userdata {
class History;
}

namespace ui::words {

class HistoryModel;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(const platform::Services& services, userdata::History& history, QWidget* parent);
    ~HistoryWindow() override;

    // Reads the history and shows the window.
    void open();
    // Reads the history again (when shown).
    void reload();
    void removeSelected();
    void clearAll();

    QTreeView* view() const { return view_; }
    HistoryModel& model() const { return *model_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* clearButton() const { return clear_; }
    QCheckBox* keepNoneBox() const { return keepNone_; }

signals:
    void picked(const userdata::EntryKey& key);

private:
    QLabel* hiddenText(const char* name, short id);

    const platform::Services& services_;
    userdata::History& history_;
    HistoryModel* model_;
    QTreeView* view_;
    QPushButton* remove_;
    QPushButton* clear_;
    QCheckBox* keepNone_;
    // Translated, never shown; watched, as the view asks for its headings
    // while the window is taken down too.
    std::vector<QPointer<QLabel>> headings_;
    QLabel* clearQuestion_;         // translated, never shown
};

} // namespace ui::words
