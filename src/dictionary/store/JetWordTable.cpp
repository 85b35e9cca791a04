#include "dictionary/store/JetWordTable.h"

#include "jet/read/Database.h"
#include "jet/base/Error.h"
#include "jet/os/LockWait.h"
#include "jet/storage/ReadPass.h"
#include "jet/write/WritableDatabase.h"

#include <array>
#include <cerrno>
#include <strings.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dictionary::jetfile {
namespace {

[[noreturn]] void fail(CursorError::Number number, std::string description)
{
    throw CursorError{number, std::move(description)};
}

void requireFile(const std::string& path)
{
    if (!FileStamp::of(path))
        fail(CursorError::FileNotFound, "Could not find file '" + path + "'.");
}

jet::RowId rowId(Bookmark b) { return jet::RowId{b.page, b.row}; }

// An engine failure as ours: a lock held past the wait is Busy, whatever
// the step that met it.
[[noreturn]] void failFrom(const jet::Error& e, CursorError::Number otherwise)
{
    if (e.kind() == jet::ErrorKind::Busy)
        fail(CursorError::Busy, e.what());
    fail(otherwise, e.what());
}

constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

// The table's columns of the three fields, by name, letter case ignored.
std::array<std::size_t, kFieldCount> fieldColumns(const std::string& path, const jet::TableDef& def)
{
    std::array<std::size_t, kFieldCount> columns{kMissing, kMissing, kMissing};
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
        for (int f = 0; f < kFieldCount; ++f) {
            if (strcasecmp(def.columns[c].name.c_str(), std::string(fieldName(Field(f))).c_str()) == 0)
                columns[f] = c;
        }
    }
    for (int f = 0; f < kFieldCount; ++f) {
        if (columns[f] == kMissing)
            fail(CursorError::NoSuchTable,
                 path + ": the table " + kTable + " has no column " + std::string(fieldName(Field(f))) + ".");
    }
    return columns;
}

std::vector<jet::writer::ColumnValue> columnValues(const std::vector<FieldValue>& values)
{
    std::vector<jet::writer::ColumnValue> out;
    for (const FieldValue& v : values)
        out.push_back({std::string(fieldName(v.field)), v.value});
    return out;
}

// Runs a write, turning the engine's failures into ours.
template <typename F>
auto writing(const std::string& path, F&& f)
{
    requireFile(path);
    try {
        auto db = jet::writer::WritableDatabase::open(path);
        if (db->readOnly())
            fail(CursorError::ReadOnly, path + ": " +
                                            (db->readOnlyReason().empty() ? std::string("the file or its folder cannot be written")
                                                                          : db->readOnlyReason()) +
                                            ".");
        return f(*db);
    } catch (const jet::Error& e) {
        failFrom(e, e.isForUser() ? CursorError::WriteRefused : CursorError::NotADatabase);
    }
}

} // namespace

TableRead readWordTable(const std::string& path, Language foreignLanguage)
{
    requireFile(path);
    try {
        jet::writer::ReadPass pass(path); // no writer commits while it lives
        auto stamp = FileStamp::of(path);
        if (!stamp)
            fail(CursorError::FileNotFound, "Could not find file '" + path + "'.");
        // A database opened anew: nothing read before this pass is used.
        jet::Database db = jet::Database::open(path);
        const auto entry = db.findTable(kTable);
        if (!entry)
            fail(CursorError::NoSuchTable, path + ": the file has no table " + kTable + ".");
        const jet::TableDef def = db.tableDef(kTable);
        const auto columns = fieldColumns(path, def);

        WordIndex::Builder builder;
        builder.reserve(def.rowCount);
        std::string texts[kFieldCount];
        jet::RowScanner scanner = db.scan(def);
        db.named([&] {
            while (scanner.next()) {
                std::optional<std::string_view> fields[kFieldCount];
                for (int f = 0; f < kFieldCount; ++f) {
                    const jet::Value& v = scanner.value(columns[f]);
                    if (jet::isNull(v))
                        continue;
                    if (const auto* s = std::get_if<std::string>(&v)) {
                        fields[f] = *s;
                    } else {
                        texts[f] = jet::toText(v);
                        fields[f] = texts[f];
                    }
                }
                const jet::RowId id = scanner.rowId();
                builder.add(Bookmark{id.page, id.row}, fields[0], fields[1], fields[2]);
            }
        });
        TableRead read{std::move(builder).build(foreignLanguage), *stamp, std::nullopt};
#if defined(__GLIBC__)
        // The sort keys and the rows as the engine gave them are gone; their
        // pages, freed amid the heap, go back to the system now rather than
        // stay with the process for as long as it runs.
        malloc_trim(0);
#endif
        if (read.stamp.racy) {
            read.hash = contentHash(path);
            if (!read.hash)
                fail(CursorError::CannotOpen, path + ": the file cannot be read.");
        }
        return read;
    } catch (const jet::Error& e) {
        failFrom(e, e.isForUser() ? CursorError::CannotOpen : CursorError::NotADatabase);
    } catch (const std::bad_alloc&) {
        fail(CursorError::CannotOpen, path + ": not enough memory to read the file.");
    }
}

std::uint64_t hashUnderLock(const std::string& path)
{
    requireFile(path);
    try {
        jet::writer::ReadPass pass(path);
        const auto hash = contentHash(path);
        if (!hash)
            fail(CursorError::CannotOpen, path + ": the file cannot be read.");
        return *hash;
    } catch (const jet::Error& e) {
        failFrom(e, CursorError::CannotOpen);
    }
}

void useWindowLockWait() { jet::setLockWait(kWindowLockWait); }

void checkShownRow(const std::string& path, const FileStamp& read, Bookmark row, const RowTexts& shown)
{
    requireFile(path);
    const auto changed = [&path](const std::string& why) {
        fail(CursorError::ChangedElsewhere, path + ": " + why);
    };
    try {
        jet::writer::ReadPass pass(path); // no writer commits while it lives
        const auto now = FileStamp::of(path);
        if (!now)
            fail(CursorError::FileNotFound, "Could not find file '" + path + "'.");
        if (now->device != read.device || now->inode != read.inode)
            changed("the file was replaced by another one since it was read.");
        jet::Database db = jet::Database::open(path);
        const jet::TableDef def = db.tableDef(kTable);
        const auto columns = fieldColumns(path, def);
        std::vector<jet::Value> values;
        bool found = false;
        try {
            found = db.readRow(def, rowId(row), values);
        } catch (const jet::Error& e) {
            if (e.kind() == jet::ErrorKind::Busy)
                throw;
            found = false; // an address that leads nowhere in the file as it is now
        }
        if (!found)
            changed("the entry is no longer in the file.");
        for (int f = 0; f < kFieldCount; ++f) {
            const jet::Value& v = values.at(columns[f]);
            std::optional<std::string> stored;
            if (!jet::isNull(v)) {
                const auto* s = std::get_if<std::string>(&v);
                stored = s ? *s : jet::toText(v);
            }
            if (stored != shown[f])
                changed("the entry was changed by another program since it was read.");
        }
    } catch (const jet::Error& e) {
        failFrom(e, e.isForUser() ? CursorError::CannotOpen : CursorError::NotADatabase);
    }
}

Bookmark insertRow(const std::string& path, const std::vector<FieldValue>& values)
{
    return writing(path, [&](jet::writer::WritableDatabase& db) {
        const jet::writer::InsertResult r = db.insert(kTable, columnValues(values));
        return Bookmark{r.id.page, r.id.row};
    });
}

void updateRow(const std::string& path, Bookmark row, const std::vector<FieldValue>& values)
{
    writing(path, [&](jet::writer::WritableDatabase& db) {
        db.update(kTable, rowId(row), columnValues(values));
        return 0;
    });
}

void removeRow(const std::string& path, Bookmark row)
{
    writing(path, [&](jet::writer::WritableDatabase& db) {
        db.remove(kTable, rowId(row));
        return 0;
    });
}

} // namespace dictionary::jetfile
