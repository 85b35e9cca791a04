#pragma once
// Records the entries the user looks at into the history: an entry counts
// once it has stayed the current one for a moment (kDwellMs), or at once
// when it is chosen (a pick in a list, Enter, a navigation button). A key
// stroke only restarts a timer: the database is written when the timer
// fires, never inside the key stroke. The same entry is counted once until
// another entry has been counted.

#include "userdata/EntryKey.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace dictionary {
class RecordCursor;
}
namespace userdata {
class History;
}

namespace ui::words {

class HistoryRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int kDwellMs = 1500;

    // code: the code of the dictionary the cursor is on.
    HistoryRecorder(dictionary::RecordCursor& cursor, userdata::History& history,
                    std::function<QString()> code, QObject* parent = nullptr);

    // The current entry was chosen: counted now (after the event that chose it).
    void chosen();
    // The entry the cursor shows now; empty when none.
    userdata::EntryKey currentEntry() const;

signals:
    // An entry was counted.
    void recorded(const userdata::EntryKey& key);

private:
    void recordCurrent();

    dictionary::RecordCursor& cursor_;
    userdata::History& history_;
    std::function<QString()> code_;
    QTimer dwell_;
    userdata::EntryKey last_;
};

} // namespace ui::words
