#include "jet/WritableDatabase.h"

#include "jet/LockAndRecover.h"
#include "jet/PageTransaction.h"
#include "jet/Relationships.h"
#include "jet/RowImage.h"
#include "jet/TableFinder.h"
#include "jet/TextEncoder.h"
#include "jet/WriteCheck.h"
#include "jet/WriteError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace jet::writer {

struct WriteBatch::State {
    WritableDatabase& db;
    std::unique_lock<std::mutex> handleLock;
    os::Unlocker fileLock;
    PageTransaction tx;
    RowWriter writer;
    std::map<std::string, TableLayout> tables;
    RelationshipKeeper relationships; // every change goes through it

    explicit State(WritableDatabase& d)
        : db(d), handleLock(lockHandle(d)), fileLock(lockForWriting(d)), tx(*d.file_, d.format_.pageSize),
          writer(tx, d.format_),
          relationships(tx, d.format_, writer, [this](const std::string& name) -> TableLayout& { return layout(name); })
    {
        d.batchThread_ = std::this_thread::get_id();
    }

    TableLayout& layout(const std::string& name, SystemTables system = SystemTables::Refuse)
    {
        for (auto& [key, found] : tables)
            if (equalNamesIgnoringCase(key, name))
                return found;
        CheckedTable e = checkTableForWriting(tx, db.path_, name, system);
        TableLayout t = TableLayout::read(tx, db.format_, e.tdefPage);
        t.name = e.name;
        return tables.emplace(e.name, std::move(t)).first->second;
    }
    ~State() { db.batchThread_ = std::thread::id(); }

    // The exclusive lock, with any journal a dead writer left rolled back.
    static os::File& lockForWriting(WritableDatabase& d)
    {
        LockOutcome o = lockAndRecover(*d.file_, os::LockKind::Exclusive);
        d.journalNote_ = o.note;
        if (o.recovery == journal::Recovery::Foreign) {
            d.file_->unlock();
            throw WriteError("cannot write " + d.path_ + ": " + o.note);
        }
        if (o.recovery != journal::Recovery::Nothing)
            d.recovery_ = o.recovery;
        return *d.file_;
    }

    // A second transaction from the thread that holds one would wait for itself.
    static std::unique_lock<std::mutex> lockHandle(WritableDatabase& d)
    {
        if (d.batchThread_.load() == std::this_thread::get_id())
            throw WriteError("a batch is open on this database; write through the batch or commit it first");
        return std::unique_lock<std::mutex>(d.mutex_);
    }
};

WriteBatch::WriteBatch(WritableDatabase& db)
{
    if (db.readOnly_)
        throw WriteError(db.path_ + " is open read-only (the file or its folder cannot be written)");
    s_ = std::make_unique<State>(db);
}

WriteBatch::WriteBatch(WriteBatch&&) noexcept = default;
WriteBatch::~WriteBatch() = default;

void WriteBatch::requireOpen() const
{
    if (!s_)
        throw WriteError("the batch has already been committed or has failed");
}

// A failed change may have left the batch's pages half changed: the batch
// then drops them, releases the lock and refuses further work.
template <typename F>
decltype(auto) WriteBatch::guarded(F&& f)
{
    try {
        return f();
    } catch (...) {
        s_.reset();
        throw;
    }
}

TableLayout& WriteBatch::table(const std::string& name, SystemTables system)
{
    requireOpen();
    return guarded([&]() -> TableLayout& { return s_->layout(name, system); });
}

InsertResult WriteBatch::insert(const std::string& t, const RowValues& values)
{
    TableLayout& layout = table(t);
    return guarded([&] { return s_->relationships.insert(layout, values); });
}

InsertResult WriteBatch::insertIntoNewCatalogue(const RowValues& values)
{
    TableLayout& layout = table("MSysObjects", SystemTables::AllowForNewFile);
    return guarded([&] { return s_->writer.insert(layout, values); });
}

void WriteBatch::update(const std::string& t, RowId id, const RowValues& values)
{
    TableLayout& layout = table(t);
    guarded([&] { s_->relationships.update(layout, id, values); });
}

void WriteBatch::remove(const std::string& t, RowId id)
{
    TableLayout& layout = table(t);
    guarded([&] { s_->relationships.remove(layout, id); });
}

std::size_t WriteBatch::countRows(const std::string& t)
{
    TableLayout& layout = table(t);
    return guarded([&] {
        std::size_t rows = 0;
        forEachRow(s_->tx, s_->db.format_, layout, [&](const LiveRow&) {
            ++rows;
            return true;
        });
        return rows;
    });
}

void WriteBatch::commit()
{
    requireOpen();
    std::unique_ptr<State> state = std::move(s_);
    state->writer.finish();
    state->tx.commit(); // on failure the file is as it was, and the batch is finished
}

std::unique_ptr<WritableDatabase> WritableDatabase::open(const std::string& path, OpenMode mode)
{
    std::unique_ptr<WritableDatabase> db(new WritableDatabase);
    db->path_ = path;
    // Without a writable folder no journal can be made beside the file.
    bool wantWrite = mode == OpenMode::ReadWrite && os::folderWritable(path);
    int error = 0;
    if (wantWrite)
        db->file_ = os::File::open(path, os::File::Mode::ReadWrite, error);
    if (!db->file_) {
        if (wantWrite && error != EACCES && error != EROFS && error != EPERM)
            throw WriteError("cannot open " + path + ": " + std::strerror(error));
        db->file_ = os::File::open(path, os::File::Mode::Read, error);
        if (!db->file_)
            throw WriteError("cannot open " + path + ": " + std::strerror(error));
        wantWrite = false;
    }
    db->readOnly_ = !wantWrite;

    const LockOutcome o = lockAndRecover(*db->file_, os::LockKind::Shared, !db->readOnly_);
    os::Unlocker unlock(*db->file_);
    db->recovery_ = o.recovery;
    db->journalNote_ = o.note;
    std::uint8_t head[4096] = {};
    std::uint64_t size = 0;
    db->file_->size(size);
    if (size < 2048 || db->file_->read(0, {head, std::size_t(std::min<std::uint64_t>(size, sizeof head))}) != 0)
        throw WriteError(path + " is not an Access database (too short)");
    db->format_ = readWriteFormat(head, std::size_t(std::min<std::uint64_t>(size, sizeof head)));
    return db;
}

WritableDatabase::~WritableDatabase() = default;

void WritableDatabase::readLock()
{
    const LockOutcome o = lockAndRecover(*file_, os::LockKind::Shared, !readOnly_);
    if (o.recovery != journal::Recovery::Nothing)
        recovery_ = o.recovery;
    journalNote_ = o.note;
}

WriteBatch WritableDatabase::beginBatch() { return WriteBatch(*this); }

InsertResult WritableDatabase::insert(const std::string& table, const RowValues& values)
{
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

std::vector<RowId> WritableDatabase::findRows(const std::string& table, const std::string& column, std::int64_t value)
{
    auto guard = WriteBatch::State::lockHandle(*this);
    readLock();
    os::Unlocker unlock(*file_);
    PageTransaction tx(*file_, format_.pageSize);
    TableEntry e = findTable(tx, format_, table);
    TableLayout t = TableLayout::read(tx, format_, e.tdefPage);
    t.name = e.name;
    const ColumnLayout* c = t.column(column);
    if (!c)
        throw WriteError("table " + t.name + " has no column named " + column);
    std::size_t width = c->type == coltype::Byte ? 1 : c->type == coltype::Int ? 2 : c->type == coltype::Long ? 4 : 0;
    if (width == 0)
        throw WriteError("column " + c->name + " does not hold whole numbers");
    std::size_t index = std::size_t(c - t.columns.data());
    std::vector<RowId> out;
    forEachRow(tx, format_, t, [&](const LiveRow& row) {
        auto cells = splitRow(t, format_, row.bytes);
        const Cell& cell = cells[index];
        if (!cell.present || cell.bytes.size() != width)
            return true;
        std::uint64_t raw = 0;
        for (std::size_t i = 0; i < width; ++i)
            raw |= std::uint64_t(cell.bytes[i]) << (8 * i);
        std::int64_t v = width == 1 ? std::int64_t(raw) : width == 2 ? std::int64_t(std::int16_t(raw)) : std::int64_t(std::int32_t(raw));
        if (v == value)
            out.push_back(RowId{row.home.page, std::uint16_t(row.home.row)});
        return true;
    });
    return out;
}

std::vector<std::string> WritableDatabase::tableNames(bool includeSystem)
{
    auto guard = WriteBatch::State::lockHandle(*this);
    readLock();
    os::Unlocker unlock(*file_);
    PageTransaction tx(*file_, format_.pageSize);
    std::vector<std::string> out;
    for (auto& e : listTables(tx, format_))
        if (includeSystem || !e.system)
            out.push_back(e.name);
    return out;
}

} // namespace jet::writer

namespace jet::writer {

std::optional<std::string> WritableDatabase::autonumberColumn(const std::string& table)
{
    auto guard = WriteBatch::State::lockHandle(*this);
    readLock();
    os::Unlocker unlock(*file_);
    PageTransaction tx(*file_, format_.pageSize);
    TableLayout t = TableLayout::read(tx, format_, findTable(tx, format_, table).tdefPage);
    for (const auto& c : t.columns)
        if (c.autonumber())
            return c.name;
    return std::nullopt;
}

} // namespace jet::writer
