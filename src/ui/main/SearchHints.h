#pragma once
// The line below the main window's fixed layout that helps when a search
// finds nothing: it says so at once, and a moment later, once typing has
// paused, offers the closest words of the dictionary as buttons (Tab
// reaches them, Enter in the search box takes the first). Choosing one
// puts it into the search box, which finds it and shows it.
//
// The words are looked for after a pause, never inside the key stroke, so
// a miss costs the key stroke nothing but the message.

#include "lang/TextId.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace dictionary {
class RecordCursor;
}

namespace ui {

class SearchHints : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWords = 5;
    static constexpr int kPauseMs = 150;

    SearchHints(dictionary::RecordCursor& cursor, QWidget* parent = nullptr);

    // The search of box (0 foreign, 1 Czech) for typed found nothing.
    void missed(int box, const QString& typed);
    // The search found something, or both boxes are blank: nothing to say.
    void clear();
    // Looks for the closest words now instead of after the pause.
    void offerNow();

    QLabel* message() const { return message_; }
    // The offered words, best first.
    QStringList offered() const;
    const std::vector<QPushButton*>& wordButtons() const { return buttons_; }
    // Takes the first offered word; false when there is none.
    bool chooseFirst();

signals:
    void chosen(int box, const QString& word);

private:
    void choose(int index);

    dictionary::RecordCursor& cursor_;
    QLabel* message_;
    QLabel* nothingText_; // translated texts, never shown
    QLabel* didYouMeanText_;
    std::vector<QPushButton*> buttons_;
    QTimer* pause_;
    int box_ = 0;
    QString typed_;
};

} // namespace ui
