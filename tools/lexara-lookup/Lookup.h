#pragma once
// What the main window shows for one word typed into a search box: the
// first entry that the search makes current and its translation, the
// dictionary forms that the hint line offers (each with the translation of
// the entry it leads to), and, when no entry begins with the word, the
// closest words.

#include "dictionary/Field.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dictionary {
class FormFinder;
class RecordCursor;
} // namespace dictionary

namespace lookup {

struct Offer {
    QString word;
    QString translation; // of the first entry that the word finds
};

struct Answer {
    enum class Kind { Found, Form, Begins, Closest, Nothing };
    QString typed;
    Kind kind = Kind::Nothing;
    QString current;     // the first entry's word in the searched column, empty for none
    QString translation; // its other column
    std::vector<Offer> forms;
    QStringList closest;
};

// The name of a kind: found, form, begins, closest, nothing.
QString kindName(Answer::Kind kind);

// Searches cursor's file in field (Universal: the foreign column) for word,
// as the main window does; the cursor's record source is left on the word.
Answer lookUp(dictionary::RecordCursor& cursor, const dictionary::FormFinder* forms, dictionary::Field field,
              const QString& word);

// One line for a reader: "ging: Ginger Ale = ...; dictionary form: gehen = jít".
QString readableLine(const Answer& answer);
// One line for scripts, Tab-separated: word, kind, current word, its
// translation, the forms offered ("|" between them), the translation of the
// first form, the closest words ("|" between them).
QString tsvLine(const Answer& answer);

} // namespace lookup
