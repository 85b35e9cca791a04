/*
 * Decides when the current entry counts as looked at, and writes it to the history. Each
 * currentChanged of the cursor restarts a single-shot timer, and recordCurrent runs when it fires;
 * chosen() runs it on the next pass of the event loop. last_ stops the same entry from being
 * written twice in a row.
 */
#include "ui/words/HistoryRecorder.h"

#include "dictionary/session/RecordCursor.h"
#include "userdata/History.h"

namespace ui::words {

HistoryRecorder::HistoryRecorder(dictionary::RecordCursor& cursor, userdata::History& history,
                                 std::function<QString()> code, QObject* parent)
    : QObject(parent), cursor_(cursor), history_(history), code_(std::move(code))
{
    dwell_.setSingleShot(true);
    dwell_.setInterval(kDwellMs);
    connect(&dwell_, &QTimer::timeout, this, &HistoryRecorder::recordCurrent);
    // All a key stroke pays: the timer starts again.
    connect(&cursor_, &dictionary::RecordCursor::currentChanged, &dwell_, qOverload<>(&QTimer::start));
}

userdata::EntryKey HistoryRecorder::currentEntry() const
{
    using dictionary::Field;
    if (!cursor_.hasCurrentRow())
        return {};
    const int row = cursor_.position();
    // The key is the dictionary code, the foreign word, the Czech word and the note of the
    // cursor's current row.
    return {code_(), cursor_.text(row, Field::Universal), cursor_.text(row, Field::Czech),
            cursor_.text(row, Field::Note)};
}

void HistoryRecorder::chosen()
{
    // After the pick or move has made its entry current.
    QTimer::singleShot(0, this, &HistoryRecorder::recordCurrent);
}

void HistoryRecorder::recordCurrent()
{
    // Stopped first, so a dwell still pending for the same entry does not record it a second time.
    dwell_.stop();
    const userdata::EntryKey key = currentEntry();
    if (key.isEmpty() || key == last_)
        return;
    last_ = key;
    // The recorded signal is sent only when the history accepted the key.
    if (history_.record(key))
        emit recorded(key);
}

} // namespace ui::words
