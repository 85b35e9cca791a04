#include "ui/editor/SaveRefusal.h"

#include <QRegularExpression>

namespace ui {
namespace {

using dictionary::CursorError;

QString fieldWords(const QString& column)
{
    if (column.compare(QLatin1String("Universal"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the foreign word");
    if (column.compare(QLatin1String("Czech"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the Czech word");
    if (column.compare(QLatin1String("Note"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the note");
    return QStringLiteral("the field ") + column;
}

// The engine's own text as a sentence: a capital first letter, a full stop.
QString asSentence(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return QStringLiteral("The dictionary file did not take the change.");
    text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString reason(const CursorError& failure)
{
    const QString engine = QString::fromStdString(failure.description);
    switch (failure.number) {
    case CursorError::ReadOnly:
        return QStringLiteral("The dictionary file or its folder is read-only, so nothing can be changed in it.");
    case CursorError::FileNotFound:
        return QStringLiteral("The dictionary file is no longer there.");
    case CursorError::NoDatabase:
        return QStringLiteral("No dictionary file is open in this window.");
    case CursorError::NothingPending:
        return QStringLiteral("There was nothing to save.");
    case CursorError::NoCurrentRow:
    case CursorError::RowDeleted:
        return QStringLiteral("The entry is no longer in the dictionary.");
    case CursorError::Busy:
        return QStringLiteral("Another program is using the dictionary file just now. Try again in a moment.");
    case CursorError::ChangedElsewhere:
        return QStringLiteral("Another program has replaced or changed the dictionary file since this entry "
                              "was shown, so the change could have landed on another entry. The dictionary "
                              "is shown afresh.");
    case CursorError::NotADatabase:
    case CursorError::CannotOpen:
        return QStringLiteral("The dictionary file is damaged or cannot be read: ") + engine;
    default:
        break;
    }

    static const QRegularExpression tooLong(
        QStringLiteral("text for column (\\w+) is (\\d+) characters long; the column holds at most (\\d+)"));
    if (const auto m = tooLong.match(engine); m.hasMatch()) {
        return QStringLiteral("The text of %1 has %2 characters; the dictionary keeps at most %3 there. "
                              "Shorten it and save again.")
            .arg(fieldWords(m.captured(1)), m.captured(2), m.captured(3));
    }
    if (engine.contains(QLatin1String("No space left"), Qt::CaseInsensitive)
        || engine.contains(QLatin1String("Disk quota"), Qt::CaseInsensitive))
        return QStringLiteral("The disk that holds the dictionary is full.");
    if (engine.contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive)
        || engine.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive))
        return QStringLiteral("The dictionary file or its folder is read-only, so nothing can be changed in it.");
    if (engine.contains(QLatin1String("index"), Qt::CaseInsensitive))
        return QStringLiteral("The dictionary's word table has an index that this program cannot keep up to "
                              "date, so it does not write to that table.");
    if (engine.contains(QLatin1String("relationship"), Qt::CaseInsensitive))
        return QStringLiteral("The dictionary's word table is linked to other tables, so this program does not "
                              "write to it.");
    if (engine.contains(QLatin1String("cannot lock"), Qt::CaseInsensitive))
        return QStringLiteral("Another program holds the dictionary file locked.");
    return asSentence(engine);
}

} // namespace

QString saveRefusedText(const CursorError& failure, RefusedChange change)
{
    const QString what = change == RefusedChange::Removal ? QStringLiteral("The entry was not removed")
                                                          : QStringLiteral("The entry was not saved");
    return what + QStringLiteral("; the dictionary is as it was.\r\n") + reason(failure);
}

} // namespace ui
