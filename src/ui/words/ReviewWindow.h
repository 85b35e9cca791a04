#pragma once
// The Review window (Words menu, Ctrl+R): the entries of a list that are due,
// one at a time, from the foreign language to Czech or back. The user shows
// the answer, or types it (judged without case or accents), then grades it:
// again, hard, good, easy; the schedule (SM-2) says when it comes again, and
// one graded "again" is asked once more at the end of the round. F5 speaks
// the foreign word (once the answer is shown, when it is the answer).

#include "userdata/EntryKey.h"
#include "userdata/Review.h"

#include <QWidget>

#include <deque>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace userdata {
class UserDatabase;
class WordLists;
} // namespace userdata

namespace ui::words {

class ReviewWindow : public QWidget {
    Q_OBJECT
public:
    using Speak = std::function<void(const userdata::EntryKey& key)>;

    ReviewWindow(userdata::UserDatabase& database, userdata::WordLists& lists, Speak speak, QWidget* parent);

    // Shows the window on list (the one chosen before, or the first).
    void open(qint64 list = 0);
    // Starts a round over the list's due entries.
    void start();
    void reveal();
    // Judges the typed answer and shows the right one.
    void check();
    void grade(userdata::Grade grade);
    void speak();

    // The entry asked now; empty when none.
    userdata::EntryKey current() const;
    int remaining() const { return static_cast<int>(queue_.size()); }
    QComboBox* listBox() const { return lists_; }
    QComboBox* directionBox() const { return direction_; }
    QLabel* question() const { return question_; }
    QLabel* answer() const { return answer_; }
    QLabel* judged() const { return judged_; }
    QLabel* dueLabel() const { return due_; }
    QLineEdit* answerBox() const { return typed_; }
    QPushButton* button(const char* name) const;

signals:
    // A grade was stored: the number due has changed.
    void graded();

private:
    QLabel* hiddenText(const char* name, short id);
    void fillBoxes();
    void showCurrent();
    bool foreignAsked() const;

    userdata::UserDatabase& database_;
    userdata::WordLists& store_;
    userdata::Review review_;
    Speak speak_;
    qint64 list_ = 0;
    std::deque<userdata::EntryKey> queue_;
    bool revealed_ = false;
    QComboBox* lists_;
    QComboBox* direction_;
    QLabel* due_;
    QLabel* question_;
    QLabel* answer_;
    QLabel* judged_;
    QLineEdit* typed_;
    QPushButton* reveal_;
    std::vector<QPushButton*> grades_;
    QLabel* foreignToCzech_;
    QLabel* czechToForeign_;
    QLabel* dueText_;
    QLabel* rightText_;
    QLabel* wrongText_;
    QLabel* nothingText_;
};

} // namespace ui::words
