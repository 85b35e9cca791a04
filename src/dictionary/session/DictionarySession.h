#pragma once
// The dictionary the windows work on: the current one of the six, its file
// open in two record cursors (the main window's and the record editor's),
// the opening at start and the switch to another dictionary.
//
// A dictionary becomes current only once its file has opened in both
// cursors; when either cannot open it, both stay on the file they had and
// the current dictionary stays the one they hold. What went wrong is told by
// signal (the windows put it into words); what was opened, too.

#include "dictionary/session/RecordCursor.h"

#include <QObject>
#include <QString>

namespace dictionary {

class WordTableStore;

class DictionarySession : public QObject {
    Q_OBJECT
public:
    // dataFolder holds data/<code>.mdb.
    explicit DictionarySession(const QString& dataFolder, QObject* parent = nullptr);
    DictionarySession(const QString& dataFolder, WordTableStore& store, QObject* parent = nullptr);
    ~DictionarySession() override;

    RecordCursor& mainCursor() const { return *main_; }
    RecordCursor& editorCursor() const { return *editor_; }

    // The code of the dictionary open in both cursors (empty before the start).
    const QString& code() const { return code_; }
    // Its catalogue row, -1 for none.
    int row() const;

    // Opens the dictionary named by code in both cursors at start. A file
    // that another program holds is read as soon as it is free (the main
    // cursor waits for it); a missing or unreadable file gives false, after
    // fileMissing or fileUnopenable.
    bool openAtStart(const QString& code);
    // Makes the dictionary of catalogue row `row` current: its file opens in
    // both cursors, then switched(row). False (after fileMissing or
    // fileUnopenable) when either cursor cannot open it: nothing changed.
    bool switchTo(int row);
    // Opens the current dictionary's file again in both cursors, the
    // editor's on every row of its table, as the editor is about to be
    // shown. When that fails the editor's cursor lets go of its file, so
    // that the editor shows nothing of a file it could not open.
    bool reopen();
    // The main cursor shows what the editor changed (a file held elsewhere
    // as soon as it is free); a failure of any other kind is told by the
    // main cursor.
    void showEditorChanges();

signals:
    // The file of the dictionary code is not in the data folder.
    void fileMissing(const QString& code);
    // The file of the dictionary code is there but cannot be opened.
    void fileUnopenable(const QString& code, const QString& description);
    // The dictionary of this catalogue row is open in both cursors now.
    void switched(int row);

private:
    bool filePresent(const QString& path) const;
    // Opens path in cursor with the language of code; on failure the cursor
    // keeps what it had and the failure is told.
    bool openIn(RecordCursor& cursor, const QString& path, const QString& code, const RecordSource& source);
    // Both cursors on code's file, or neither.
    bool openBoth(const QString& code);

    QString dataFolder_;
    RecordCursor* main_ = nullptr;
    RecordCursor* editor_ = nullptr;
    QString code_;
};

} // namespace dictionary
