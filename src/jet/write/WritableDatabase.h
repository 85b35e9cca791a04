#pragma once
// An Access database (Jet 3 or Jet 4) opened shared for writing.
//
// Every insert, update or delete is one transaction: under an exclusive
// lock on the file, the pages it touches are read fresh, changed in memory,
// their originals journalled and flushed, then written and flushed, and the
// journal removed. A crash at any moment leaves either the old or the new
// state; the next reader or writer to take the lock rolls a leftover journal
// back (see LockAndRecover.h). A batch does the same for many changes with
// one journal and one flush.
//
//   auto db = WritableDatabase::open("EnCz.mdb");
//   auto r = db->insert("Slovicka", {{"Universal", "house"}, {"Czech", "dům"}});
//   db->update("Slovicka", r.id, {{"Note", "haus"}});
//   auto batch = db->beginBatch(); batch.insert(...); ...; batch.commit();

#include "jet/storage/Journal.h"
#include "jet/os/OsFile.h"
#include "jet/write/RowWriter.h"
#include "jet/format/Value.h"
#include "jet/write/WriteCheck.h"
#include "jet/format/WriteFormat.h"

#include <functional>
#include <map>
#include <memory>
#include <atomic>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <vector>

namespace jet::writer {

enum class OpenMode { ReadOnly, ReadWrite };

class PageTransaction;
class WritableDatabase;
struct NewTable;
enum class NewFileFormat;

// Must not outlive its database. After any error the batch is finished:
// nothing of it reaches the file and its lock is released.
class WriteBatch {
public:
    WriteBatch(WriteBatch&&) noexcept;
    ~WriteBatch(); // without commit() nothing reaches the file

    InsertResult insert(const std::string& table, const RowValues& values);
    void update(const std::string& table, RowId id, const RowValues& values);
    void remove(const std::string& table, RowId id);
    // The live rows of the table as this batch sees them, its own changes
    // included: a check of the batch's work under its lock, before commit.
    std::size_t countRows(const std::string& table);
    // The address and the values of the named columns of every live row of
    // the table as this batch sees them, in the order named (under the
    // batch's lock: no other writer adds or removes a row meanwhile).
    void forEachRow(const std::string& table, const std::vector<std::string>& columns,
                    const std::function<void(RowId, const std::vector<Value>&)>& visit);
    // Journal, write, flush. The batch is finished afterwards.
    void commit();

private:
    friend class WritableDatabase;
    // The one path that writes a system table: the catalogue rows of a file
    // being made anew. Every other write to a system table is refused.
    friend void createDatabase(const std::string& path, const NewTable& table, NewFileFormat format);
    InsertResult insertIntoNewCatalogue(const RowValues& values);

    explicit WriteBatch(WritableDatabase& db);
    TableDef& table(const std::string& name, SystemTables system = SystemTables::Refuse);
    void requireOpen() const;
    template <typename F>
    decltype(auto) guarded(F&& f);

    struct State;
    std::unique_ptr<State> s_;
};

class WritableDatabase {
public:
    // Takes the lock once to roll back a journal left by a writer that died
    // (recovery() tells) and to read the header. Every transaction takes the
    // lock again and rolls back whatever another writer left meanwhile before
    // it reads a page. A file or folder that cannot be written opens read-only;
    // writes then fail with an Error for the user. Writes are refused while a
    // journal that belongs to another file lies beside this one
    // (journalNote()). A symbolic link is followed: its journal lies beside the
    // file itself. A file with several hard links opens read-only: a journal
    // beside one name would be missed by a writer that came through another.
    static std::unique_ptr<WritableDatabase> open(const std::string& path, OpenMode mode = OpenMode::ReadWrite);
    ~WritableDatabase();

    const std::string& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    // Why the file opened read-only: its folder or the file cannot be
    // written, or the file has more than one name (hard links). "" when writable.
    const std::string& readOnlyReason() const { return readOnlyReason_; }
    const WriteFormat& format() const { return format_; }
    // The last rollback this handle made or saw (at opening or before a transaction).
    journal::Recovery recovery() const { return recovery_; }
    // Why a journal beside the file was left alone, or "".
    const std::string& journalNote() const { return journalNote_; }

    InsertResult insert(const std::string& table, const RowValues& values);
    void update(const std::string& table, RowId id, const RowValues& values);
    void remove(const std::string& table, RowId id);
    WriteBatch beginBatch();

    // The rows whose whole-number column holds value (read under a shared lock).
    std::vector<RowId> findRows(const std::string& table, const std::string& column, std::int64_t value);
    std::vector<std::string> tableNames(bool includeSystem = false);
    // The table's autonumber column, if it has one.
    std::optional<std::string> autonumberColumn(const std::string& table);

private:
    friend class WriteBatch;
    WritableDatabase() = default;
    // The shared lock for a read, after rolling back what a dead writer left.
    void readLock();

    std::string path_;
    std::unique_ptr<os::File> file_;
    std::string journalNote_;
    bool readOnly_ = false;
    std::string readOnlyReason_;
    bool mayRollBack_ = false; // a leftover journal may be rolled back (written) through this handle
    WriteFormat format_;
    journal::Recovery recovery_ = journal::Recovery::Nothing;
    std::mutex mutex_; // one transaction at a time through this handle
    std::atomic<std::thread::id> batchThread_{}; // the thread with an open batch, if any
};

} // namespace jet::writer
