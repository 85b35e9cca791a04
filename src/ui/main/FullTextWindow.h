#pragma once
// Find in text (Database menu, Ctrl+T): every entry whose foreign word,
// Czech word or note holds a word, accent-blind, the entries that are the
// word itself first. A small window of the main window, translated with it;
// picking a result (Enter, a double click) makes it the main window's
// current entry. From the keyboard: Enter in the box searches, Down moves
// into the results, Enter shows one, Esc closes the window.

#include "dictionary/Field.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace dictionary {
class RecordCursor;
}

namespace ui {

class FullTextWindow : public QWidget {
    Q_OBJECT
public:
    FullTextWindow(dictionary::RecordCursor& cursor, QWidget* parent);

    // Shows the window with the focus in its box.
    void open();
    void search(const QString& word);
    QLineEdit* box() const { return box_; }
    QListWidget* results() const { return results_; }
    QLabel* status() const { return status_; }
    void pick(int row);
    // The dictionary changed: the last search is run again over it (results
    // of the old one would name entries it does not have).
    void searchAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void picked(dictionary::Bookmark bookmark);

private:
    dictionary::RecordCursor& cursor_;
    QLabel* heading_;
    QLabel* noEntryText_; // translated, never shown
    QLineEdit* box_;
    QListWidget* results_;
    QLabel* status_;
    std::vector<dictionary::Bookmark> bookmarks_;
    QString searched_; // the word of the last search, empty when none
};

} // namespace ui
