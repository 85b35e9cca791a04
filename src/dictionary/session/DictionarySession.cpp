/*
 * Keeps the current dictionary open in two record cursors, the main one and the editor's, both
 * built on the same word-table store. openAtStart loads a file into both cursors at launch.
 * switchTo and reopen both go through openBoth, which opens the file in the main cursor first and
 * then in the editor's, each through openIn. openIn saves a cursor's path, language and record
 * source, sets the new ones and puts the old ones back if the Refresh fails. code_ changes only
 * after both cursors have succeeded, and row() maps it back to the catalogue row sent with
 * switched.
 */
#include "dictionary/session/DictionarySession.h"

#include "dictionary/session/Catalogue.h"
#include "dictionary/store/WordTableStore.h"

#include <QFileInfo>

namespace dictionary {

DictionarySession::DictionarySession(const QString& dataFolder, QObject* parent)
    : DictionarySession(dataFolder, WordTableStore::shared(), parent)
{
}

// Both cursors are children of the session, so they are deleted with it.
DictionarySession::DictionarySession(const QString& dataFolder, WordTableStore& store, QObject* parent)
    : QObject(parent), dataFolder_(dataFolder), main_(new RecordCursor(store, this)),
      editor_(new RecordCursor(store, this))
{
    main_->setObjectName(QStringLiteral("Data1"));
    editor_->setObjectName(QStringLiteral("EditorData1"));
}

DictionarySession::~DictionarySession() = default;

// Looks code_ up in the catalogue on each call, so it is -1 until a start or switch has set a code
// the catalogue knows.
int DictionarySession::row() const { return catalogueRowOf(code_); }

bool DictionarySession::filePresent(const QString& path) const
{
    const QFileInfo info(path);
    // A folder or a hidden file at the dictionary's path counts as missing, so callers send
    // fileMissing rather than fileUnopenable.
    return info.exists() && info.isFile() && !info.isHidden();
}

bool DictionarySession::openAtStart(const QString& code)
{
    const QString path = dictionaryPath(dataFolder_, code);
    if (!filePresent(path)) {
        emit fileMissing(code);
        return false;
    }
    main_->setDatabaseName(path);
    main_->setForeignLanguage(foreignLanguageOf(code));
    // A file held by another program is read as soon as it is free (the
    // cursor tries again and says it is busy meanwhile).
    if (const auto failure = main_->refresh(); failure && failure->number != CursorError::Busy) {
        // A Busy result is not a failure here: the main cursor keeps retrying on its timer, and
        // the start goes on to the editor with the file not yet read.
        emit fileUnopenable(code, QString::fromStdString(failure->description));
        return false;
    }
    // The editor takes the language already set on the main cursor; its own Refresh result is not
    // checked, so a busy or failing editor cursor does not stop the start.
    editor_->setDatabaseName(path);
    editor_->setForeignLanguage(main_->foreignLanguage());
    editor_->refresh();
    code_ = code;
    // switched is sent only when code_ is in the catalogue; a code from elsewhere still opens, but
    // no row is announced.
    if (const int r = row(); r >= 0)
        emit switched(r);
    return true;
}

bool DictionarySession::openIn(RecordCursor& cursor, const QString& path, const QString& code,
                               const RecordSource& source)
{
    const QString before = cursor.databaseName();
    const Language languageBefore = cursor.foreignLanguage();
    const RecordSource sourceBefore = cursor.recordSource();
    // Settings only take effect at the next Refresh, so they are restored after a failure. The
    // retry timer is stopped only when the cursor was not already waiting, so an earlier wait
    // keeps going and retries the restored old file.
    const bool wasBusy = cursor.busy();
    cursor.setDatabaseName(path);
    cursor.setForeignLanguage(foreignLanguageOf(code));
    cursor.setRecordSource(source);
    if (const auto failure = cursor.refresh()) {
        // The cursor stays on the file it had (and waits on for it when that
        // was busy).
        if (!wasBusy)
            cursor.stopRetrying();
        cursor.setDatabaseName(before);
        cursor.setForeignLanguage(languageBefore);
        cursor.setRecordSource(sourceBefore);
        emit fileUnopenable(code, QString::fromStdString(failure->description));
        return false;
    }
    return true;
}

bool DictionarySession::openBoth(const QString& code)
{
    const QString path = dictionaryPath(dataFolder_, code);
    if (!filePresent(path)) {
        emit fileMissing(code);
        return false;
    }
    // Saved because openIn on the main cursor commits the new file; undoing it after the editor
    // fails needs these values, while the main record source was left unchanged.
    const QString before = main_->databaseName();
    const Language languageBefore = main_->foreignLanguage();
    if (!openIn(*main_, path, code, main_->recordSource()))
        return false;
    // The editor starts on every row of the table each time it is shown.
    if (!openIn(*editor_, path, code, RecordSource::table())) {
        // Both cursors stay on the one file they had.
        main_->setDatabaseName(before);
        main_->setForeignLanguage(languageBefore);
        // Reads the old file again; the result of this Refresh is not checked.
        main_->refresh();
        return false;
    }
    return true;
}

bool DictionarySession::switchTo(int row)
{
    // For example, row -1 or a row equal to kCatalogue.size() returns false without sending any
    // signal.
    if (row < 0 || row >= static_cast<int>(kCatalogue.size()))
        return false;
    const QString code = QLatin1String(kCatalogue[static_cast<std::size_t>(row)].code);
    if (!openBoth(code))
        return false;
    code_ = code;
    emit switched(row);
    return true;
}

bool DictionarySession::reopen()
{
    if (openBoth(code_))
        return true;
    // openBoth has already put the main cursor back on its old file; close empties the editor's
    // rows and boxes.
    editor_->close();
    return false;
}

// Refreshes the main cursor so that rows the editor wrote show up; refreshOrTell reports failures
// itself and leaves a busy file to its timer.
void DictionarySession::showEditorChanges() { main_->refreshOrTell(); }

} // namespace dictionary
