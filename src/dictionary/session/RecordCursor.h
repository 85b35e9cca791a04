#pragma once
// Data1, a window's record cursor over the word table of one dictionary
// file. It holds the file's path, a record source, the rows that the record
// source yielded at the last Refresh, a position among them and at most one
// pending change; bound text boxes show the current row, data-bound lists
// draw their rows from it.
//
// Reading goes through the in-memory index of the file (WordTableStore), so
// a Refresh costs a look at the file's stamp and a search of the index; the
// file is read again only when it has changed. Each writing member is one
// transaction of the engine.
//
// Members that can fail give back the failure (nullopt when they succeed);
// a failed member changes nothing. A failure to be told to the user goes out
// through one signal, failed(): those of the cursor's own work (a Refresh
// tried again) and those its users pass on (tell, refreshOrTell). Edits typed into bound boxes and not
// stored by Update are dropped by a move, a Bookmark set or a Refresh.
//
// Update and Delete write to a row by its address in the file. Before they
// do, the cursor checks that the file is still the one it read and that the
// row still holds what the cursor shows of it; otherwise the write is
// refused (ChangedElsewhere) and nothing is written, so a file replaced or
// changed by another program never takes a change meant for another row.
//
// A Refresh that meets the file locked by another program (Busy) changes
// nothing, says so through busyChanged(true) and is tried again by a timer
// until the file is free (busyChanged(false)); the retry waits while a
// change is pending, so that it never drops what is being typed.

#include "dictionary/search/Collation.h"
#include "dictionary/store/CursorError.h"
#include "dictionary/Field.h"
#include "dictionary/session/RecordSource.h"
#include "dictionary/search/WordIndex.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace dictionary {

class BoundField;
class WordTableStore;
struct LoadedTable;

class RecordCursor : public QObject {
    Q_OBJECT
public:
    using Failure = std::optional<CursorError>;

    explicit RecordCursor(QObject* parent = nullptr);
    RecordCursor(WordTableStore& store, QObject* parent = nullptr);
    ~RecordCursor() override;

    // Settings; each takes effect at the next Refresh.
    void setDatabaseName(const QString& path) { databaseName_ = path; }
    const QString& databaseName() const { return databaseName_; }
    void setRecordSource(const RecordSource& source) { recordSource_ = source; }
    const RecordSource& recordSource() const { return recordSource_; }
    // The language whose alphabet orders the foreign words (Czech words
    // always follow the Czech one).
    void setForeignLanguage(Language language) { language_ = language; }
    Language foreignLanguage() const { return language_; }

    // Opens the file, runs the record source and makes the first row current
    // (for a search text with accents, the first row that begins with it
    // accents and all).
    Failure refresh();
    // A Refresh for a new search, or to show changes made elsewhere: a
    // failure is told (not for a cursor that never had a file, nor for a
    // file held by another program, which is tried again); the rows stay.
    void refreshOrTell();
    // Lets go of the file: no rows, no current row, nothing pending, no
    // file named (hasFile() is false until a Refresh opens one).
    void close();
    Failure moveFirst();
    Failure moveLast();
    Failure moveNext();
    Failure movePrevious();
    // With no rows, or no file, both are true.
    bool bof() const;
    bool eof() const;
    // The current row's bookmark, or the failure when there is none.
    std::optional<Bookmark> bookmark() const;
    // Makes the row named by the bookmark current. positionHint, when known
    // (a list's line), spares a search of the rows.
    Failure setBookmark(Bookmark bookmark, int positionHint = -1);
    Failure addNew();
    Failure update();
    Failure cancelUpdate();
    Failure deleteRow();

    // The words of the field closest to typed in the file the cursor read
    // last (for a search that found nothing), best first.
    struct Suggestion {
        QString word;
        Bookmark bookmark;
    };
    std::vector<Suggestion> closestWords(Field field, const QString& typed, std::size_t maxCount) const;

    // Full text: the entries of the file read last whose foreign word, Czech
    // word or note holds word (WordIndex::rowsContaining).
    struct Entry {
        QString universal;
        QString czech;
        Bookmark bookmark;
    };
    std::vector<Entry> entriesContaining(const QString& word) const;

    // Some entry's field is word (letter case and accents ignored).
    bool hasWord(Field field, std::string_view word) const;

    bool hasFile() const { return table_ != nullptr; }
    // A Refresh met the file locked and is waiting to be tried again.
    bool busy() const { return busy_; }
    // Gives up a Refresh waiting to be tried again (its file is no longer wanted).
    void stopRetrying();
    static constexpr int kRetryMs = 300;
    bool hasCurrentRow() const;
    bool addNewPending() const { return addNewPending_; }

    // Bound text boxes: loaded from the current row whenever it changes.
    void bind(BoundField* box);
    void unbind(BoundField* box);

    // The rows, for data-bound lists.
    int rowCount() const { return static_cast<int>(rows_.size() + extras_.size()); }
    QString text(int position, Field field) const;
    Bookmark bookmarkAt(int position) const;
    int position() const { return position_; }

    // Tells a failure through failed(); the same failure again is not told
    // twice until a Refresh has succeeded.
    void tell(const CursorError& failure);

signals:
    // Around every change of the rows (Refresh): lists fill themselves again.
    void aboutToRequery();
    void requeried();
    // The current row changed (or its texts did).
    void currentChanged();
    // A Refresh met the file locked (true) / the file is free again (false).
    void busyChanged(bool busy);
    // A failure to be told to the user.
    void failed(const dictionary::CursorError& failure);

private:
    using Texts = std::array<std::optional<std::string>, kFieldCount>;
    struct ExtraRow {
        Bookmark bookmark;
        Texts texts;
    };

    Failure requireFile() const;
    bool isDeletedAt(int position) const;
    std::string_view textAt(int position, Field field, bool& isNull) const;
    void loadBoxes();
    void dropPending();
    bool editsPending() const;
    int liveFrom(int position, int step) const;
    Texts textsAt(int position) const;
    void setBusy(bool busy);
    void retryRefresh();

    WordTableStore& store_;
    QString databaseName_;
    RecordSource recordSource_;
    Language language_ = Language::English;

    std::shared_ptr<const LoadedTable> table_;
    std::span<const WordIndex::RowNumber> rows_;
    SearchScratch scratch_;
    std::vector<ExtraRow> extras_;                 // stored by Update after AddNew: behind the last row
    // By position: an address freed by Delete may be given to a row added
    // later, so rows are told apart by their place, not their bookmark.
    std::map<int, Texts> changed_; // stored by Update
    std::set<int> deleted_;
    int position_ = -1;
    bool addNewPending_ = false;

    std::vector<BoundField*> boxes_;
    std::optional<CursorError> lastTold_;
    QTimer* retry_ = nullptr;
    bool busy_ = false;
};

} // namespace dictionary
