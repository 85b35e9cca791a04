#pragma once
// The line below the main window's fixed layout that helps find the word
// meant. A search that finds nothing is told at once. A moment later, once
// typing has paused, it offers as buttons the dictionary form of an
// inflected word ("ženy → žena") when the dictionary has it (also when the
// typed form is an entry of its own), and for a search that found nothing the closest words
// of the dictionary. Tab reaches the buttons, Enter in the search box takes
// the first; choosing one puts its word into the search box, which finds
// it and shows it.
//
// The words are looked for after a pause, never inside the key stroke, so
// a key stroke costs nothing but the message.

#include "lang/TextId.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace dictionary {
class FormFinder;
class RecordCursor;
} // namespace dictionary

namespace ui {

class HintLayout;
class HintMessage;

class SearchHints : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWords = 5;
    static constexpr int kPauseMs = 150;

    SearchHints(dictionary::RecordCursor& cursor, QWidget* parent = nullptr);

    // Where the dictionary forms of inflected words come from (none when unset).
    void setFormFinder(const dictionary::FormFinder* finder) { forms_ = finder; }

    // The search of box (0 foreign, 1 Czech) for typed (not blank) found
    // some entries or none.
    void searched(int box, const QString& typed, bool found);
    // The search found something, or both boxes are blank: nothing to say.
    void clear();
    // Looks for the closest words now instead of after the pause.
    void offerNow();

    // The whole message (what it draws may be shortened to its width).
    HintMessage* message() const { return message_; }
    // The offered words, best first (the dictionary forms before the others).
    QStringList offered() const;
    const std::vector<QPushButton*>& wordButtons() const { return buttons_; }
    // Takes the first offered word; false when there is none.
    bool chooseFirst();

signals:
    void chosen(int box, const QString& word);

protected:
    // A new font (the windows scaled larger or smaller) reaches the word
    // buttons too, and the line takes the height it needs.
    void changeEvent(QEvent* event) override;

private:
    void styleButtons();

    void choose(int index);

    dictionary::RecordCursor& cursor_;
    HintMessage* message_;
    HintLayout* layout_;
    QLabel* nothingText_; // translated texts, never shown
    QLabel* didYouMeanText_;
    QLabel* formText_;
    const dictionary::FormFinder* forms_ = nullptr;
    QStringList words_;
    bool found_ = false;
    std::vector<QPushButton*> buttons_;
    QTimer* pause_;
    int box_ = 0;
    QString typed_;
};

} // namespace ui
