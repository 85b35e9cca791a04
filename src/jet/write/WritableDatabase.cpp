/*
 * Opens an Access file for writing, or for reading when it cannot or should not be written, and
 * groups changes into WriteBatch transactions. A batch's State takes the handle mutex and then an
 * exclusive file lock, rolling back any leftover journal. It refuses a file that was replaced,
 * hard-linked or held open by Access, and then builds the page transaction, the RowWriter and the
 * RelationshipKeeper on top. Every change runs through guarded, which destroys the State on any
 * exception. commit lays out the indexes and commits. The read helpers take the same mutex and a
 * shared lock, and read through a fresh reader.
 */
#include "jet/write/WritableDatabase.h"
#include "text/Names.h"

#include "jet/read/Database.h"
#include "jet/os/AccessLockFile.h"
#include "jet/os/Leftovers.h"
#include "jet/storage/LockAndRecover.h"
#include "jet/storage/PageTransaction.h"
#include "jet/write/Relationships.h"
#include "jet/format/RowImage.h"
#include "jet/format/TableDefWriter.h"
#include "jet/write/LiveRows.h"
#include "jet/format/TextEncoder.h"
#include "jet/storage/TransactionSource.h"
#include "jet/write/WriteCheck.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet::writer {
namespace {

// Why a file may not be written for having several names, or "".
std::string hardLinked(const os::File& file)
{
    // If the link count cannot be read, links is treated as unknown and nothing is refused.
    std::uint64_t links = 1;
    if (file.links(links) != 0 || links <= 1)
        return {};
    return "it has " + std::to_string(links) +
           " names (hard links): a change made through one could not be rolled back by a program that opens "
           "another; give it one name to write it, or write a copy";
}

// Why Microsoft Access may have the file open, or "" (see AccessLockFile.h).
std::string openInAccess(const os::File& file)
{
    const os::AccessLock lock = os::findAccessLock(file.resolvedPath());
    if (lock.state != os::AccessLock::State::Held)
        return {};
    return "Microsoft Access has it open (its lock file " + lock.path +
           " is held); close it in Access, or write a copy";
}

// Whether the file open here is still the one its path names: a file made
// anew and moved into its place (lexara-import --rebuild) leaves the old one
// without a name, and a change written there would be lost.
bool stillAtItsPath(const os::File& file)
{
    // Compares the device and inode of the open file with those the path names now. A failed stamp
    // or stat counts as not at its path.
    os::Stamp held;
    struct stat named {};
    if (file.stamp(held) != 0 || ::stat(file.path().c_str(), &named) != 0)
        return false;
    return held.identity == os::Identity{std::uint64_t(named.st_dev), std::uint64_t(named.st_ino)};
}

} // namespace

// Members are built in declaration order: mutex, file lock, transaction, checks, writer, keeper.
// They are destroyed in reverse, so the transaction goes before the file lock is released, and the
// mutex is released last.
struct WriteBatch::State {
    WritableDatabase& db;
    std::unique_lock<std::mutex> handleLock;
    os::Unlocker fileLock;
    PageTransaction tx;
    WriteCheck check;
    RowWriter writer;
    std::map<std::string, TableDef> tables;
    // Its table lookup goes through layout, so the keeper and direct changes share one cached
    // TableDef per table.
    RelationshipKeeper relationships; // every change goes through it

    explicit State(WritableDatabase& d)
        : db(d), handleLock(lockHandle(d)), fileLock(lockForWriting(d)), tx(*d.file_, d.format_.pageSize),
          check(tx, d.path_), writer(tx, d.format_),
          relationships(tx, d.format_, writer, [this](const std::string& name) -> TableDef& { return layout(name); })
    {
        // Recorded so that lockHandle can detect a second batch from the same thread. It is
        // cleared in the destructor.
        d.batchThread_ = std::this_thread::get_id();
    }

    // Layouts are cached for the batch, so changes made to a TableDef, such as row count or
    // autonumber, carry over to later changes in the same batch.
    TableDef& layout(const std::string& name, SystemTables system = SystemTables::Refuse)
    {
        // Names are matched with text::sameName, so a second spelling of the same table finds the
        // cached layout.
        for (auto& [key, found] : tables)
            if (text::sameName(key, name))
                return found;
        // check.table validates the name against the catalogue under the given system-table rule
        // before the definition is read.
        CheckedTable e = check.table(name, system);
        TableDef t = readTable(tx, db.format_, e.tdefPage);
        t.name = e.name;
        check.calculatedColumns(t);
        check.structures(t);
        return tables.emplace(e.name, std::move(t)).first->second;
    }
    ~State() { db.batchThread_ = std::thread::id(); }

    // The exclusive lock, with any journal a dead writer left rolled back.
    static os::File& lockForWriting(WritableDatabase& d)
    {
        LockOutcome o = lockAndRecover(*d.file_, os::LockKind::Exclusive);
        // Each refusal unlocks explicitly, because when this throws the fileLock member that would
        // unlock is never constructed.
        if (!stillAtItsPath(*d.file_)) {
            d.file_->unlock();
            throw Error::forUser("cannot write " + d.path_ +
                                 ": the file was replaced or removed by another program after it was opened here; "
                                 "nothing was written, open it again");
        }
        if (const std::string why = hardLinked(*d.file_); !why.empty()) {
            d.file_->unlock();
            throw Error::forUser("cannot write " + d.path_ + ": " + why);
        }
        if (const std::string why = openInAccess(*d.file_); !why.empty()) {
            d.file_->unlock();
            throw Error::forUser("cannot write " + d.path_ + ": " + why + "; nothing was written");
        }
        // The journal note is kept even when the refusal below follows.
        d.journalNote_ = o.note;
        if (o.recovery == journal::Recovery::Foreign) {
            d.file_->unlock();
            throw Error::forUser("cannot write " + d.path_ + ": " + o.note);
        }
        // recovery_ is overwritten only when something was actually recovered.
        if (o.recovery != journal::Recovery::Nothing)
            d.recovery_ = o.recovery;
        return *d.file_;
    }

    // A second transaction from the thread that holds one would wait for itself.
    static std::unique_lock<std::mutex> lockHandle(WritableDatabase& d)
    {
        // This thread's own open batch already holds the mutex, so locking it again would wait
        // forever.
        if (d.batchThread_.load() == std::this_thread::get_id())
            throw Error::forUser("a batch is open on this database; write through the batch or commit it first");
        return std::unique_lock<std::mutex>(d.mutex_);
    }
};

WriteBatch::WriteBatch(WritableDatabase& db)
{
    if (db.readOnly_)
        throw Error::forUser(db.path_ + " is open read-only (" + db.readOnlyReason_ + ")");
    s_ = std::make_unique<State>(db);
}

WriteBatch::WriteBatch(WriteBatch&&) noexcept = default;
WriteBatch::~WriteBatch() = default;

void WriteBatch::requireOpen() const
{
    // s_ is null after commit or after any failed change.
    if (!s_)
        throw Error::forUser("the batch has already been committed or has failed");
}

// A failed change may have left the batch's pages half changed: the batch
// then drops them, releases the lock and refuses further work.
template <typename F>
decltype(auto) WriteBatch::guarded(F&& f)
{
    // Any exception, not only Error, destroys the State before it is rethrown.
    try {
        return f();
    } catch (...) {
        s_.reset();
        throw;
    }
}

TableDef& WriteBatch::table(const std::string& name, SystemTables system)
{
    requireOpen();
    return guarded([&]() -> TableDef& { return s_->layout(name, system); });
}

InsertResult WriteBatch::insert(const std::string& t, const RowValues& values)
{
    TableDef& layout = table(t);
    return guarded([&] { return s_->relationships.insert(layout, values); });
}

InsertResult WriteBatch::insertIntoNewCatalogue(const RowValues& values)
{
    // Bypasses the relationship keeper and allows the catalogue table when the file is being
    // created.
    TableDef& layout = table("MSysObjects", SystemTables::AllowForNewFile);
    return guarded([&] { return s_->writer.insert(layout, values); });
}

void WriteBatch::update(const std::string& t, RowId id, const RowValues& values)
{
    TableDef& layout = table(t);
    guarded([&] { s_->relationships.update(layout, id, values); });
}

void WriteBatch::remove(const std::string& t, RowId id)
{
    TableDef& layout = table(t);
    guarded([&] { s_->relationships.remove(layout, id); });
}

std::size_t WriteBatch::countRows(const std::string& t)
{
    TableDef& layout = table(t);
    // Counts the live rows as this transaction has them, including uncommitted changes.
    return guarded([&] {
        std::size_t rows = 0;
        writer::forEachRow(s_->tx, s_->db.format_, layout, [&](const LiveRow&) {
            ++rows;
            return true;
        });
        return rows;
    });
}

void WriteBatch::forEachRow(const std::string& t, const std::vector<std::string>& columns,
                            const std::function<void(RowId, const std::vector<Value>&)>& visit)
{
    TableDef& layout = table(t);
    guarded([&] {
        try {
            // A reader over the batch's transaction sees the batch's own uncommitted rows.
            Database reader(std::make_unique<TransactionSource>(s_->tx, s_->db.path_));
            const TableDef def = reader.tableDef(layout.name);
            std::vector<std::size_t> at;
            for (const auto& name : columns) {
                const int index = def.columnIndex(name);
                if (index < 0)
                    throw Error::forUser("table " + def.name + " has no column named " + name);
                at.push_back(std::size_t(index));
            }
            // One buffer is reused for every row; visit must copy what it keeps.
            std::vector<Value> picked(columns.size());
            reader.forEachRow(def, [&](RowId id, const std::vector<Value>& values) {
                for (std::size_t k = 0; k < at.size(); ++k)
                    picked[k] = values[at[k]];
                visit(id, picked);
            });
        } catch (const Error& e) {
            // Reader errors are rethrown as user errors.
            throw Error::forUser(e);
        }
    });
}

void WriteBatch::commit()
{
    requireOpen();
    // s_ is moved out first, so the batch counts as finished even if finish or commit throws.
    std::unique_ptr<State> state = std::move(s_);
    state->writer.finish();
    state->tx.commit(); // on failure the file is as it was, and the batch is finished
}

std::unique_ptr<WritableDatabase> WritableDatabase::open(const std::string& path, OpenMode mode)
{
    std::unique_ptr<WritableDatabase> db(new WritableDatabase);
    db->path_ = path;
    // Without a writable folder no journal can be made beside the file.
    bool wantWrite = mode == OpenMode::ReadWrite && os::folderWritable(os::resolveLink(path));
    int error = 0;
    if (wantWrite)
        db->file_ = os::File::open(path, os::File::Mode::ReadWrite, error);
    if (!db->file_) {
        // Only permission and read-only-filesystem errors fall back to reading; any other failure
        // is reported.
        if (wantWrite && error != EACCES && error != EROFS && error != EPERM)
            throw Error::forUser("cannot open " + path + ": " + std::strerror(error));
        db->file_ = os::File::open(path, os::File::Mode::Read, error);
        if (!db->file_)
            throw Error::forUser("cannot open " + path + ": " + std::strerror(error));
        wantWrite = false;
    }
    // A hard-linked file is not written, but what a dead writer left in it
    // (a journal made for this very file) is still rolled back.
    db->mayRollBack_ = wantWrite;
    if (wantWrite) {
        // A second name left by a creator killed between its link and its unlink goes first.
        if (!hardLinked(*db->file_).empty())
            os::removeLeftoversOfDeadCreators(db->file_->resolvedPath());
        // A hard-link reason takes precedence over an Access lock.
        db->readOnlyReason_ = hardLinked(*db->file_);
        if (db->readOnlyReason_.empty())
            db->readOnlyReason_ = openInAccess(*db->file_);
        if (!db->readOnlyReason_.empty()) {
            // The writable handle is replaced with a read-only one.
            db->file_ = os::File::open(path, os::File::Mode::Read, error);
            if (!db->file_)
                throw Error::forUser("cannot open " + path + ": " + std::strerror(error));
            wantWrite = false;
        }
    } else if (mode == OpenMode::ReadWrite) {
        db->readOnlyReason_ = "the file or its folder cannot be written";
    } else {
        db->readOnlyReason_ = "opened for reading only";
    }
    db->readOnly_ = !wantWrite;

    // Rollback is allowed only when the file was opened writable.
    const LockOutcome o = lockAndRecover(*db->file_, os::LockKind::Shared, db->mayRollBack_);
    // The shared lock is held until the header has been read.
    os::Unlocker unlock(*db->file_);
    db->recovery_ = o.recovery;
    db->journalNote_ = o.note;
    std::uint8_t head[4096] = {};
    std::uint64_t size = 0;
    db->file_->size(size);
    // Files under 2048 bytes are rejected. At most 4096 bytes are read for the format.
    if (size < 2048 || db->file_->read(0, {head, std::size_t(std::min<std::uint64_t>(size, sizeof head))}) != 0)
        throw Error::forUser(path + " is not an Access database (too short)");
    db->format_ = readWriteFormat(head, std::size_t(std::min<std::uint64_t>(size, sizeof head)));
    return db;
}

WritableDatabase::~WritableDatabase() = default;

void WritableDatabase::readLock()
{
    const LockOutcome o = lockAndRecover(*file_, os::LockKind::Shared, mayRollBack_);
    // recovery_ keeps an earlier outcome unless this lock recovered something.
    if (o.recovery != journal::Recovery::Nothing)
        recovery_ = o.recovery;
    journalNote_ = o.note;
}

WriteBatch WritableDatabase::beginBatch() { return WriteBatch(*this); }

InsertResult WritableDatabase::insert(const std::string& table, const RowValues& values)
{
    // A one-change batch. If the change throws, the batch is destroyed without a commit.
    WriteBatch b = beginBatch();
    InsertResult r = b.insert(table, values);
    b.commit();
    return r;
}

void WritableDatabase::update(const std::string& table, RowId id, const RowValues& values)
{
    WriteBatch b = beginBatch();
    b.update(table, id, values);
    b.commit();
}

void WritableDatabase::remove(const std::string& table, RowId id)
{
    WriteBatch b = beginBatch();
    b.remove(table, id);
    b.commit();
}

namespace {

// Runs f with the reader over the file's pages as they are now (the caller
// holds the lock); the reader's failures become the writer's.
template <typename F>
auto withReader(os::File& file, std::uint32_t pageSize, const std::string& path, F&& f)
{
    // A fresh transaction is used only for reading the committed pages.
    PageTransaction tx(file, pageSize);
    try {
        Database reader(std::make_unique<TransactionSource>(tx, path));
        return f(reader);
    } catch (const Error& e) {
        throw Error::forUser(e);
    }
}

TableDef tableNamed(Database& reader, const std::string& table)
{
    std::optional<CatalogEntry> entry = reader.findTable(table);
    if (entry)
        return reader.tableDefAt(entry->tableDefPage(), entry->name);
    // The catalogue is defined on page 2 even before it lists itself.
    if (text::sameName(table, "MSysObjects"))
        return reader.tableDefAt(kCatalogPage, "MSysObjects");
    throw Error::forUser("the database has no table named " + table);
}

} // namespace

std::vector<RowId> WritableDatabase::findRows(const std::string& table, const std::string& column, std::int64_t value)
{
    // First the mutex, then the shared lock. The Unlocker is destroyed before the guard, so the
    // file is unlocked before the mutex is freed.
    auto guard = WriteBatch::State::lockHandle(*this);
    readLock();
    os::Unlocker unlock(*file_);
    return withReader(*file_, format_.pageSize, path_, [&](Database& reader) {
        const TableDef def = tableNamed(reader, table);
        const int index = def.columnIndex(column);
        if (index < 0)
            throw Error::forUser("table " + def.name + " has no column named " + column);
        const Column& c = def.columns[std::size_t(index)];
        if (c.type != ColumnType::Byte && c.type != ColumnType::Integer && c.type != ColumnType::Long)
            throw Error::forUser("column " + c.name + " does not hold whole numbers");
        std::vector<RowId> out;
        RowScanner rows = reader.scan(def);
        while (rows.next()) {
            const Value& v = rows.value(std::size_t(index));
            // n stays nullopt for a null cell, and a nullopt never equals value, so null rows
            // never match.
            std::optional<std::int64_t> n;
            if (auto p = std::get_if<std::uint8_t>(&v))
                n = *p;
            else if (auto p = std::get_if<std::int16_t>(&v))
                n = *p;
            else if (auto p = std::get_if<std::int32_t>(&v))
                n = *p;
            if (n == value)
                out.push_back(rows.rowId());
        }
        return out;
    });
}

std::vector<std::string> WritableDatabase::tableNames(bool includeSystem)
{
    auto guard = WriteBatch::State::lockHandle(*this);
    readLock();
    os::Unlocker unlock(*file_);
    return withReader(*file_, format_.pageSize, path_, [&](Database& reader) {
        std::vector<std::string> out;
        for (const CatalogEntry& e : reader.catalog())
            if (e.isTable() && (includeSystem || !e.isSystem()))
                out.push_back(e.name);
        return out;
    });
}

std::optional<std::string> WritableDatabase::autonumberColumn(const std::string& table)
{
    auto guard = WriteBatch::State::lockHandle(*this);
    readLock();
    os::Unlocker unlock(*file_);
    return withReader(*file_, format_.pageSize, path_, [&](Database& reader) -> std::optional<std::string> {
        // Only columns for which isAutoNumber is true are considered, and the first one wins.
        for (const Column& c : tableNamed(reader, table).columns)
            if (c.isAutoNumber())
                return c.name;
        return std::nullopt;
    });
}

} // namespace jet::writer
