/*
 * Implements a record cursor whose rows are a span of row numbers from a shared in-memory table
 * index, plus overlay state. The overlay has three parts: extras_ for rows added behind the span,
 * changed_ for texts updated at a position, and deleted_ for positions removed. Refresh swaps in
 * the store's current table, clears the overlay and reruns the record source. Moves, setBookmark
 * and writes then work on positions, skipping deleted ones, and each change of the current row
 * reaches the bound boxes through loadBoxes. Writes go straight to the file through jetfile and
 * are copied into the overlay, so the rows show them without a Refresh.
 */
#include "dictionary/session/RecordCursor.h"

#include "dictionary/session/BoundField.h"
#include "dictionary/store/JetWordTable.h"
#include "dictionary/store/WordTableStore.h"

#include <algorithm>

namespace dictionary {
namespace {

CursorError noCurrentRow() { return {CursorError::NoCurrentRow, "No current record."}; }

// Turns a box's text into the stored value: an empty box becomes a null, which emptyEntry and the
// file both treat as no value.
std::optional<std::string> storedForm(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt; // an empty box stores no value
    return text.toStdString();
}

} // namespace

RecordCursor::RecordCursor(QObject* parent) : RecordCursor(WordTableStore::shared(), parent) {}

RecordCursor::RecordCursor(WordTableStore& store, QObject* parent)
    : QObject(parent), store_(store), retry_(new QTimer(this))
{
    // Single-shot: each busy Refresh starts it once more, so a retry runs every kRetryMs only
    // while the file stays locked.
    retry_->setSingleShot(true);
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &RecordCursor::retryRefresh);
}

RecordCursor::~RecordCursor() = default;

RecordCursor::Failure RecordCursor::requireFile() const
{
    if (!table_)
        return CursorError{CursorError::NoDatabase, "No database is open."};
    return std::nullopt;
}

RecordCursor::Failure RecordCursor::refresh()
{
    // With no file named, the cursor is left as it was and the store is not asked.
    if (databaseName_.isEmpty())
        return CursorError{CursorError::FileNotFound, "No database file is named."};
    std::shared_ptr<const LoadedTable> table;
    try {
        table = store_.current(databaseName_.toStdString(), language_);
    } catch (const CursorError& e) {
        // Only Busy starts the timer and sets busy. Other failures return at once and leave the
        // busy flag and any running timer as they were.
        if (e.number == CursorError::Busy) {
            setBusy(true);
            retry_->start();
        }
        return e; // the cursor stays as it was
    }
    // Success ends any wait: the timer stops, and busyChanged(false) is sent if the cursor was
    // busy.
    retry_->stop();
    setBusy(false);

    // aboutToRequery comes before table_ is replaced, so list models begin their reset while the
    // old rows are still readable. requeried ends the reset once rows_ and position_ are set.
    emit aboutToRequery();
    table_ = std::move(table);
    // extras_, changed_ and deleted_ refer to positions in the old span and are dropped with it.
    extras_.clear();
    changed_.clear();
    deleted_.clear();
    addNewPending_ = false;
    const WordIndex& index = table_->index;
    switch (recordSource_.kind) {
    case RecordSource::Kind::Table:
    case RecordSource::Kind::AllRows:
        // rows_ is a span, not a copy, so table_ is assigned first and keeps the memory it views
        // alive.
        rows_ = index.allRows();
        break;
    case RecordSource::Kind::BeginningWith:
        rows_ = index.rowsBeginningWith(recordSource_.field, recordSource_.searchText, scratch_);
        break;
    }
    // The first row, or the first that keeps the accents of the search text.
    position_ = rows_.empty() ? -1
                : recordSource_.kind == RecordSource::Kind::BeginningWith
                    ? static_cast<int>(index.firstKeepingAccents(rows_, recordSource_.field, recordSource_.searchText))
                    : 0;
    // Clearing lastTold_ lets tell report a failure again, even one it reported before this
    // successful Refresh.
    lastTold_.reset();
    emit requeried();
    // Runs after requeried, so any text typed in the boxes is overwritten by the new current row.
    loadBoxes();
    return std::nullopt;
}

void RecordCursor::close()
{
    // The retry is stopped first because, with no file named, a later retryRefresh would get
    // FileNotFound and tell it.
    stopRetrying();
    emit aboutToRequery();
    databaseName_.clear();
    table_.reset();
    rows_ = {};
    extras_.clear();
    changed_.clear();
    deleted_.clear();
    addNewPending_ = false;
    position_ = -1;
    lastTold_.reset();
    emit requeried();
    loadBoxes();
}

void RecordCursor::setBusy(bool busy)
{
    // Sends the signal only on a real change, so repeated Busy refreshes send busyChanged(true)
    // once.
    if (busy_ == busy)
        return;
    busy_ = busy;
    emit busyChanged(busy);
}

void RecordCursor::stopRetrying()
{
    retry_->stop();
    setBusy(false);
}

void RecordCursor::retryRefresh()
{
    // A Refresh would drop a pending AddNew or typed edit, so the retry waits another kRetryMs
    // instead.
    if (addNewPending_ || editsPending()) {
        retry_->start(); // not while something is being typed
        return;
    }
    const auto failure = refresh();
    // Inside refresh, a Busy result has already restarted the timer. Any other failure leaves busy
    // set, so the wait is ended here and the failure is told once.
    if (failure && failure->number != CursorError::Busy) {
        setBusy(false);
        tell(*failure);
    }
}

void RecordCursor::refreshOrTell()
{
    // hadFile is read before the Refresh, so a cursor that never had a table returns its failure
    // without telling it.
    const bool hadFile = hasFile();
    if (const auto failure = refresh(); failure && hadFile && failure->number != CursorError::Busy)
        tell(*failure);
}

bool RecordCursor::isDeletedAt(int position) const
{
    return !deleted_.empty() && deleted_.count(position) != 0;
}

// The first position from `position` on, going by step, that holds a row
// not removed; -1 or rowCount() when there is none.
int RecordCursor::liveFrom(int position, int step) const
{
    // With 5 rows and positions 2 and 3 deleted, liveFrom(2, 1) gives 4 and liveFrom(3, -1) gives
    // 1; with 3 and 4 deleted, liveFrom(3, 1) gives 5, which is rowCount().
    while (position >= 0 && position < rowCount() && isDeletedAt(position))
        position += step;
    return position;
}

// position_ is -1 before the first row and rowCount() after the last; moves can leave it at either
// end.
bool RecordCursor::bof() const { return rowCount() == 0 || position_ < 0; }

bool RecordCursor::eof() const { return rowCount() == 0 || position_ >= rowCount(); }

bool RecordCursor::hasCurrentRow() const
{
    // A position on a removed row is neither bof nor eof but has no current row, so bookmark,
    // deleteRow and an Update of edits refuse it.
    return table_ && position_ >= 0 && position_ < rowCount() && !isDeletedAt(position_);
}

RecordCursor::Failure RecordCursor::moveFirst()
{
    if (auto f = requireFile())
        return f;
    const int p = liveFrom(0, 1);
    // When every row is deleted, or there are none, position_ stays where it was.
    if (p >= rowCount())
        return noCurrentRow();
    position_ = p;
    // Clears only a pending AddNew; typed edits go away because loadBoxes reloads the boxes.
    dropPending();
    loadBoxes();
    return std::nullopt;
}

RecordCursor::Failure RecordCursor::moveLast()
{
    if (auto f = requireFile())
        return f;
    const int p = liveFrom(rowCount() - 1, -1);
    if (p < 0)
        return noCurrentRow();
    position_ = p;
    dropPending();
    loadBoxes();
    return std::nullopt;
}

RecordCursor::Failure RecordCursor::moveNext()
{
    if (auto f = requireFile())
        return f;
    if (eof())
        return noCurrentRow();
    // Passing the last live row lands on eof. For example, at position 3 of 5 rows with 4 deleted,
    // position_ becomes 5.
    position_ = std::min(liveFrom(position_ + 1, 1), rowCount());
    dropPending();
    loadBoxes();
    return std::nullopt;
}

RecordCursor::Failure RecordCursor::movePrevious()
{
    if (auto f = requireFile())
        return f;
    if (bof())
        return noCurrentRow();
    // Passing the first live row lands on -1, which is bof.
    position_ = std::max(liveFrom(position_ - 1, -1), -1);
    dropPending();
    loadBoxes();
    return std::nullopt;
}

std::optional<Bookmark> RecordCursor::bookmark() const
{
    if (!hasCurrentRow())
        return std::nullopt;
    return bookmarkAt(position_);
}

RecordCursor::Failure RecordCursor::setBookmark(Bookmark bookmark, int positionHint)
{
    if (auto f = requireFile())
        return f;
    int found = -1;
    bool deleted = false;
    // The hint is used only when it still names the same live row; otherwise every position is
    // scanned.
    if (positionHint >= 0 && positionHint < rowCount() && bookmarkAt(positionHint) == bookmark
        && !isDeletedAt(positionHint)) {
        found = positionHint;
    } else {
        // A live row first: a removed row's address may have gone to a new one.
        for (int p = 0; p < rowCount(); ++p) {
            if (bookmarkAt(p) == bookmark) {
                if (!isDeletedAt(p)) {
                    found = p;
                    break;
                }
                deleted = true;
            }
        }
    }
    // RowDeleted is returned only when the bookmark matched removed rows and no live one.
    if (found < 0 && deleted)
        return CursorError{CursorError::RowDeleted, "Record is deleted."};
    if (found < 0)
        return CursorError{CursorError::NotValidBookmark, "Not a valid bookmark."};
    position_ = found;
    dropPending();
    loadBoxes();
    return std::nullopt;
}

RecordCursor::Failure RecordCursor::addNew()
{
    if (auto f = requireFile())
        return f;
    // Nothing is written yet: the boxes are emptied for typing. The row is stored by update, or
    // dropped by a move, a Refresh or cancelUpdate.
    addNewPending_ = true;
    for (BoundField* box : boxes_)
        box->loadFromRow(QString());
    emit currentChanged();
    return std::nullopt;
}

bool RecordCursor::editsPending() const
{
    // Typed edits live only in the boxes; an edit is pending when a box reports that its text
    // changed since loadFromRow.
    return std::any_of(boxes_.begin(), boxes_.end(), [](BoundField* b) { return b->dataChanged(); });
}

// Gives the row's texts as the cursor shows them, with changed_ taking precedence over the index
// and null fields left as nullopt; checkShownRow compares these with the file.
RecordCursor::Texts RecordCursor::textsAt(int position) const
{
    Texts texts;
    for (int f = 0; f < kFieldCount; ++f) {
        bool isNull = false;
        const std::string_view t = textAt(position, Field(f), isNull);
        if (!isNull)
            texts[f] = std::string(t);
    }
    return texts;
}

namespace {

// A row with no text in any of its fields (blanks count as none).
bool emptyEntry(const std::array<std::optional<std::string>, kFieldCount>& texts)
{
    return std::all_of(texts.begin(), texts.end(), [](const std::optional<std::string>& t) {
        // For example, fields that are null or hold only spaces and tabs count as empty, but a
        // newline counts as text.
        return !t || t->find_first_not_of(" \t") == std::string::npos;
    });
}

CursorError emptyEntryError() { return {CursorError::EmptyEntry, "The entry has no text in any of its fields."}; }

} // namespace

RecordCursor::Failure RecordCursor::update()
{
    if (auto f = requireFile())
        return f;
    // Takes the path of the table the rows came from, not databaseName_, which may have been set
    // to another file since.
    const std::string path = table_->path;
    try {
        if (addNewPending_) {
            ExtraRow row;
            std::vector<jetfile::FieldValue> values;
            // Fields with no bound box stay null in the new row.
            for (BoundField* box : boxes_)
                row.texts[static_cast<int>(box->dataField())] = storedForm(box->boundText());
            if (emptyEntry(row.texts))
                return emptyEntryError(); // the new row stays pending, its boxes as typed
            for (int f = 0; f < kFieldCount; ++f)
                values.push_back({Field(f), row.texts[f]});
            // The new row is kept in extras_ behind the span instead of being reached by a
            // Refresh.
            row.bookmark = jetfile::insertRow(path, values);
            // A cursor at eof stays at eof behind the new row: with 5 rows at position 5, the new
            // row takes position 5 and position_ becomes 6.
            const bool wasEof = position_ >= rowCount();
            extras_.push_back(std::move(row));
            if (wasEof)
                position_ = rowCount();
            addNewPending_ = false;
            loadBoxes();
            return std::nullopt;
        }
        // Edits with no current row fall through to NothingPending.
        if (editsPending() && hasCurrentRow()) {
            const Bookmark b = bookmarkAt(position_);
            // shown is the row before the edits; fields whose box did not change keep their value
            // from it.
            const Texts shown = textsAt(position_);
            Texts texts = shown;
            std::vector<jetfile::FieldValue> values;
            for (BoundField* box : boxes_) {
                if (!box->dataChanged())
                    continue;
                const auto stored = storedForm(box->boundText());
                texts[static_cast<int>(box->dataField())] = stored;
                values.push_back({box->dataField(), stored});
            }
            if (emptyEntry(texts))
                return emptyEntryError();
            // Must come before updateRow, because it throws instead of writing when the stamp or
            // the row no longer match shown.
            jetfile::checkShownRow(path, table_->stamp, b, shown);
            jetfile::updateRow(path, b, values);
            // Rows past the span are edited in place in extras_; span rows get an entry in
            // changed_, which textAt reads before the index.
            if (position_ >= static_cast<int>(rows_.size()))
                extras_[position_ - rows_.size()].texts = texts;
            else
                changed_[position_] = texts;
            loadBoxes();
            return std::nullopt;
        }
    } catch (const CursorError& e) {
        return e; // the pending change stays
    }
    return CursorError{CursorError::NothingPending, "Update or CancelUpdate without AddNew or Edit."};
}

RecordCursor::Failure RecordCursor::cancelUpdate()
{
    if (auto f = requireFile())
        return f;
    if (!addNewPending_ && !editsPending())
        return CursorError{CursorError::NothingPending, "Update or CancelUpdate without AddNew or Edit."};
    // Typed edits go away because loadBoxes reloads the boxes from the current row.
    addNewPending_ = false;
    loadBoxes();
    return std::nullopt;
}

RecordCursor::Failure RecordCursor::deleteRow()
{
    if (auto f = requireFile())
        return f;
    if (!hasCurrentRow())
        return noCurrentRow();
    const Bookmark b = bookmarkAt(position_);
    try {
        jetfile::checkShownRow(table_->path, table_->stamp, b, textsAt(position_));
        jetfile::removeRow(table_->path, b);
    } catch (const CursorError& e) {
        return e;
    }
    // The row stays in rows_ and positions do not shift; position_ stays on it, so there is no
    // current row until a move.
    deleted_.insert(position_);
    addNewPending_ = false;
    loadBoxes();
    return std::nullopt;
}

void RecordCursor::bind(BoundField* box)
{
    // Binding the same box twice has no effect, so each box is loaded once per change.
    if (std::find(boxes_.begin(), boxes_.end(), box) == boxes_.end())
        boxes_.push_back(box);
}

void RecordCursor::unbind(BoundField* box) { std::erase(boxes_, box); }

// Expects 0 <= position < rowCount(): lower positions are index rows, the rest are extras_ in
// order.
Bookmark RecordCursor::bookmarkAt(int position) const
{
    const auto p = static_cast<std::size_t>(position);
    if (p < rows_.size())
        return table_->index.bookmark(rows_[p]);
    return extras_[p - rows_.size()].bookmark;
}

std::string_view RecordCursor::textAt(int position, Field field, bool& isNull) const
{
    const auto p = static_cast<std::size_t>(position);
    const int f = static_cast<int>(field);
    if (p < rows_.size()) {
        const WordIndex::RowNumber row = rows_[p];
        if (!changed_.empty()) {
            if (auto it = changed_.find(position); it != changed_.end()) {
                isNull = !it->second[f];
                return isNull ? std::string_view() : std::string_view(*it->second[f]);
            }
        }
        isNull = table_->index.isNull(row, field);
        return table_->index.text(row, field);
    }
    const auto& texts = extras_[p - rows_.size()].texts;
    isNull = !texts[f];
    return isNull ? std::string_view() : std::string_view(*texts[f]);
}

QString RecordCursor::text(int position, Field field) const
{
    // No table or an out-of-range position gives an empty string, and so does a null field.
    if (!table_ || position < 0 || position >= rowCount())
        return QString();
    bool isNull = false;
    const std::string_view t = textAt(position, field, isNull);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

void RecordCursor::loadBoxes()
{
    // With no current row (no rows, a removed row, or past either end), every box is emptied.
    const bool current = hasCurrentRow();
    for (BoundField* box : boxes_)
        box->loadFromRow(current ? text(position_, box->dataField()) : QString());
    emit currentChanged();
}

void RecordCursor::dropPending() { addNewPending_ = false; }

void RecordCursor::tell(const CursorError& failure)
{
    // A failure with the same number and description as the last one told is dropped, so a retry
    // that keeps failing reports it once.
    if (lastTold_ && lastTold_->number == failure.number && lastTold_->description == failure.description)
        return;
    lastTold_ = failure;
    emit failed(failure);
}

} // namespace dictionary

namespace dictionary {

// Reads the loaded index directly, so it shows the file as last read, without extras_, changed_ or
// deleted_.
std::vector<RecordCursor::Entry> RecordCursor::entriesContaining(const QString& word) const
{
    std::vector<Entry> out;
    if (!table_)
        return out;
    const WordIndex& index = table_->index;
    const auto q = [](std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); };
    for (const WordIndex::RowNumber row : index.rowsContaining(word.toStdString()))
        out.push_back({q(index.text(row, Field::Universal)), q(index.text(row, Field::Czech)), index.bookmark(row)});
    return out;
}

bool RecordCursor::hasWord(Field field, std::string_view word) const
{
    return table_ && table_->index.hasWord(field, word);
}

// Searches the whole index of table_, not the cursor's current rows.
std::vector<RecordCursor::Suggestion> RecordCursor::closestWords(Field field, const QString& typed,
                                                                 std::size_t maxCount) const
{
    std::vector<Suggestion> out;
    if (!table_)
        return out;
    const WordIndex& index = table_->index;
    for (const WordIndex::RowNumber row : index.closest(field, typed.toStdString(), maxCount)) {
        const std::string_view t = index.text(row, field);
        out.push_back({QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())), index.bookmark(row)});
    }
    return out;
}

} // namespace dictionary
