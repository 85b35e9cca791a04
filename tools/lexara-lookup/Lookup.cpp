/*
 * Works out what the main window shows for a typed word, running several searches one after
 * another on a single RecordCursor. lookUp first runs a begins-with search for the word and asks
 * the FormFinder for dictionary forms, passing it a test of whether the file holds a word. It
 * takes the closest words only when nothing begins with the typed word, then searches for each
 * form's translation. At the end it sets the cursor back onto the typed word before choosing the
 * kind. readableLine and tsvLine turn the Answer into text with tabs and line breaks replaced by
 * spaces, so each answer stays on one line.
 */
#include "Lookup.h"

#include "dictionary/forms/FormFinder.h"
#include "dictionary/session/RecordCursor.h"
#include "dictionary/search/TextFolding.h"

#include <algorithm>

namespace lookup {

using dictionary::Field;
using dictionary::RecordSource;

namespace {

constexpr std::size_t kMaxWords = 5; // as many as the hint line has buttons

Field otherField(Field field)
{
    return field == Field::Universal ? Field::Czech : Field::Universal;
}

// The first entry that a search of field for word makes current.
bool firstEntry(dictionary::RecordCursor& cursor, Field field, const QString& word, QString& current,
                QString& translation)
{
    cursor.setRecordSource(RecordSource::beginningWith(field, word.toStdString()));
    // A failed refresh or an empty result means nothing begins with the word, and the output
    // strings are left untouched.
    if (cursor.refresh() || cursor.rowCount() == 0)
        return false;
    // The entry the search makes current: the first one, or the first that
    // keeps the accents typed ("být" before "byt").
    const int at = std::max(cursor.position(), 0);
    current = cursor.text(at, field);
    translation = cursor.text(at, otherField(field));
    return true;
}

QString clean(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

QString kindName(Answer::Kind kind)
{
    switch (kind) {
    case Answer::Kind::Found:
        return QStringLiteral("found");
    case Answer::Kind::Form:
        return QStringLiteral("form");
    case Answer::Kind::Begins:
        return QStringLiteral("begins");
    case Answer::Kind::Closest:
        return QStringLiteral("closest");
    case Answer::Kind::Nothing:
        break;
    }
    return QStringLiteral("nothing");
}

Answer lookUp(dictionary::RecordCursor& cursor, const dictionary::FormFinder* forms, Field field,
              const QString& word)
{
    Answer a;
    // Surrounding spaces are trimmed. An empty word gives kind Nothing and leaves the cursor as it
    // was.
    a.typed = word.trimmed();
    if (a.typed.isEmpty())
        return a;
    const bool found = firstEntry(cursor, field, a.typed, a.current, a.translation);
    const std::string typed = a.typed.toStdString();
    if (forms) {
        // Forms are asked in Czech for the Czech column and in the dictionary's foreign language
        // otherwise.
        const auto language = field == Field::Universal ? cursor.foreignLanguage() : dictionary::Language::Czech;
        const auto known = [&](std::string_view w) { return cursor.hasWord(field, w); };
        for (const std::string& form : forms->forms(language, typed, known))
            a.forms.push_back({QString::fromStdString(form), {}});
    }
    if (!found) {
        // Closest words are taken only when nothing begins with the typed word, and forms and
        // closest words together stay within kMaxWords: 2 forms leave room for 3 closest words.
        // Words that differ only in case are kept once.
        for (const auto& s : cursor.closestWords(field, a.typed, kMaxWords)) {
            if (a.forms.size() + static_cast<std::size_t>(a.closest.size()) >= kMaxWords)
                break;
            if (!a.closest.contains(s.word, Qt::CaseInsensitive))
                a.closest << s.word;
        }
    }
    // Each form gets its own search, which moves the cursor; a form that finds nothing keeps an
    // empty translation.
    for (Offer& offer : a.forms) {
        QString current;
        firstEntry(cursor, field, offer.word, current, offer.translation);
    }
    // The search is left on the typed word, as the window leaves it.
    cursor.setRecordSource(RecordSource::beginningWith(field, typed));
    // Found needs both a matching entry and the exact typed word in the file. Forms come before a
    // mere prefix match, and closest words count only when nothing else applies.
    if (found && cursor.hasWord(field, typed))
        a.kind = Answer::Kind::Found;
    else if (!a.forms.empty())
        a.kind = Answer::Kind::Form;
    else if (found)
        a.kind = Answer::Kind::Begins;
    else if (!a.closest.isEmpty())
        a.kind = Answer::Kind::Closest;
    return a;
}

QString readableLine(const Answer& a)
{
    QString line = a.typed + QStringLiteral(": ");
    if (!a.current.isEmpty())
        line += a.current + QStringLiteral(" = ") + a.translation;
    else
        line += QStringLiteral("nothing begins with it");
    if (!a.forms.empty()) {
        QStringList parts;
        for (const Offer& o : a.forms)
            parts << o.word + QStringLiteral(" = ") + o.translation;
        line += QStringLiteral("; dictionary form: ") + parts.join(QStringLiteral("; "));
    }
    if (!a.closest.isEmpty())
        line += QStringLiteral("; closest: ") + a.closest.join(QStringLiteral(", "));
    // Tabs and line breaks become spaces, so the line stays one line.
    return clean(line);
}

QString tsvLine(const Answer& a)
{
    QStringList forms;
    for (const Offer& o : a.forms)
        forms << clean(o.word);
    // Seven fields in a fixed order, with empty ones kept so that the columns line up; list fields
    // join their parts with "|".
    const QStringList fields{clean(a.typed),
                             kindName(a.kind),
                             clean(a.current),
                             clean(a.translation),
                             forms.join(QLatin1Char('|')),
                             a.forms.empty() ? QString() : clean(a.forms.front().translation),
                             clean(a.closest.join(QLatin1Char('|')))};
    return fields.join(QLatin1Char('\t'));
}

} // namespace lookup
