#include "jet/storage/Journal.h"

#include "jet/base/LittleEndian.h"
#include "jet/os/OsFile.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstring>

namespace jet::writer::journal {
namespace {

constexpr char kMagic[8] = {'L', 'X', 'J', 'O', 'U', 'R', 'N', '2'};
constexpr char kTrailer[8] = {'C', 'O', 'M', 'P', 'L', 'E', 'T', 'E'};
// magic, page size, page count, original size, device, inode, header checksum
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 8 + 8 + 8;

std::uint64_t fnv1a(const std::uint8_t* p, std::size_t n)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

[[noreturn]] void fail(const std::string& what, int error)
{
    throw Error::forUser(what + ": " + std::strerror(error > 0 ? error : EIO));
}

void put64(std::uint8_t* p, std::uint64_t v)
{
    bytes::put32(p, std::uint32_t(v));
    bytes::put32(p + 4, std::uint32_t(v >> 32));
}

std::uint64_t get64(const std::uint8_t* p)
{
    return std::uint64_t(bytes::get32(p)) | (std::uint64_t(bytes::get32(p + 4)) << 32);
}

struct Parsed {
    std::uint32_t pageSize = 0, count = 0;
    std::uint64_t originalSize = 0, device = 0, inode = 0, headerHash = 0;
};

// The largest file the engine writes has 2^24 pages (see PageTransaction);
// no journal of it can be longer than every one of its pages saved once.
constexpr std::uint64_t kMaxPages = 0x01000000;
constexpr std::uint64_t kMaxJournalSize = kHeaderSize + kMaxPages * (4 + 4096) + 16;
// The journal is read by pieces of this size at most (besides one page).
constexpr std::size_t kChunk = 64 * 1024;

// A journal file as found, judged without holding more than a page of it.
struct Found {
    enum class Shape {
        Absent,
        Incomplete, // cut short before its last byte reached the disk
        Complete,   // every byte there, its checksum right
        OlderKind,  // a complete journal of a format that names no file
        NotAJournal // cannot have been written as a journal (why says it)
    } shape = Shape::Absent;
    Parsed j;
    std::unique_ptr<os::File> file;
    std::string why;
};

std::string bytesText(std::uint64_t n) { return std::to_string(n) + " bytes"; }

Found find(const std::string& path)
{
    Found out;
    int error = 0;
    out.file = os::File::open(path, os::File::Mode::Read, error);
    if (!out.file) {
        if (error == ENOENT)
            return out;
        fail("cannot read the rollback journal " + path, error);
    }
    std::uint64_t size = 0;
    if (int e = out.file->size(size))
        fail("cannot read the rollback journal " + path, e);
    if (size > kMaxJournalSize) {
        out.shape = Found::Shape::NotAJournal;
        out.why = "it is " + bytesText(size) + " long, more than a rollback journal can be";
        return out;
    }
    std::uint8_t head[kHeaderSize] = {};
    const std::size_t headBytes = std::size_t(std::min<std::uint64_t>(size, kHeaderSize));
    if (int e = out.file->read(0, {head, headBytes}))
        fail("cannot read the rollback journal " + path, e);
    out.shape = Found::Shape::Incomplete;
    if (headBytes < 8 || std::memcmp(head, kMagic, 8) != 0) {
        // An older journal format is complete but not ours to judge.
        if (headBytes >= 8 && std::memcmp(head, "LXJOURN", 7) == 0 && head[7] != std::uint8_t(kMagic[7]))
            out.shape = Found::Shape::OlderKind;
        return out;
    }
    if (size < kHeaderSize + 16)
        return out;
    Parsed& j = out.j;
    j.pageSize = bytes::get32(head + 8);
    j.count = bytes::get32(head + 12);
    j.originalSize = get64(head + 16);
    j.device = get64(head + 24);
    j.inode = get64(head + 32);
    j.headerHash = get64(head + 40);
    std::string why;
    if (j.pageSize != 2048 && j.pageSize != 4096)
        why = "its header gives a page size of " + std::to_string(j.pageSize);
    else if (j.originalSize % j.pageSize != 0 || j.originalSize / j.pageSize > kMaxPages)
        why = "its header gives a database length of " + bytesText(j.originalSize);
    else if (j.count > j.originalSize / j.pageSize)
        why = "its header counts " + std::to_string(j.count) + " pages, more than the database had";
    const std::uint64_t want = kHeaderSize + std::uint64_t(j.count) * (4 + std::uint64_t(j.pageSize)) + 16;
    if (why.empty() && size > want)
        why = "it is " + bytesText(size) + " long where its header gives " + bytesText(want);
    if (!why.empty()) {
        out.shape = Found::Shape::NotAJournal;
        out.why = why;
        return out;
    }
    if (size < want)
        return out;
    // The trailer first: without it the journal was cut short, and its
    // checksum need not be computed.
    const std::uint64_t end = size - 16;
    std::uint8_t trailer[16];
    if (int e = out.file->read(end, trailer))
        fail("cannot read the rollback journal " + path, e);
    if (std::memcmp(trailer + 8, kTrailer, 8) != 0)
        return out;
    // The checksum of everything before the trailer, a piece at a time.
    std::vector<std::uint8_t> piece(kChunk);
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t at = 0; at < end;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(kChunk, end - at));
        if (int e = out.file->read(at, {piece.data(), n}))
            fail("cannot read the rollback journal " + path, e);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= piece[i];
            h *= 1099511628211ull;
        }
        at += n;
    }
    if (get64(trailer) == h)
        out.shape = Found::Shape::Complete;
    return out;
}

// The page number of the i-th saved page.
std::uint32_t savedNumber(Found& f, std::uint32_t i)
{
    std::uint8_t n[4];
    if (int e = f.file->read(kHeaderSize + std::uint64_t(i) * (4 + f.j.pageSize), n))
        fail("cannot read the rollback journal " + f.file->path(), e);
    return bytes::get32(n);
}

// Why the complete journal f is not this database's in its present state, or
// "" when it is. withIdentity: it must also have been made for this very
// file (device and inode); without, the file's header page must be the one
// the journal recorded.
std::string mismatch(os::File& db, Found& f, bool withIdentity)
{
    const Parsed& j = f.j;
    os::Stamp now;
    if (int e = db.stamp(now))
        fail("cannot read the size of " + db.path(), e);
    if (withIdentity && (now.identity.device != j.device || now.identity.inode != j.inode))
        return "it was made for another file";
    // A transaction only adds pages; a file shorter than before it is another one.
    if (now.size < j.originalSize)
        return "it was made for a file of another length";
    const std::uint32_t pages = std::uint32_t(j.originalSize / j.pageSize);
    bool savedHeader = false;
    std::vector<std::uint8_t> page(j.pageSize);
    for (std::uint32_t i = 0; i < j.count; ++i) {
        const std::uint32_t number = savedNumber(f, i);
        if (number >= pages)
            return "it names page " + std::to_string(number) + ", past the file's old end";
        if (number == 0) {
            savedHeader = true;
            if (int e = f.file->read(kHeaderSize + std::uint64_t(i) * (4 + j.pageSize) + 4, page))
                fail("cannot read the rollback journal " + f.file->path(), e);
            if (fnv1a(page.data(), j.pageSize) != j.headerHash)
                return "its header page does not match its own record";
        }
    }
    if (!savedHeader || !withIdentity) {
        if (now.size < j.pageSize || db.read(0, page) != 0 || fnv1a(page.data(), page.size()) != j.headerHash)
            return "it was made for another database (the header page differs)";
    }
    return {};
}

// Puts the saved pages of the complete journal f back into db, cuts db to its
// old length and flushes it. Returns the number of pages put back.
std::uint32_t rollBack(os::File& db, Found& f)
{
    const Parsed& j = f.j;
    std::vector<std::uint8_t> record(4 + std::size_t(j.pageSize));
    for (std::uint32_t i = 0; i < j.count; ++i) {
        if (int e = f.file->read(kHeaderSize + std::uint64_t(i) * record.size(), record))
            fail("cannot read the rollback journal " + f.file->path(), e);
        const std::uint32_t number = bytes::get32(record.data());
        if (int e = db.write(std::uint64_t(number) * j.pageSize, {record.data() + 4, j.pageSize}))
            fail("cannot restore " + db.path(), e);
    }
    if (int e = db.resize(j.originalSize))
        fail("cannot restore the length of " + db.path(), e);
    if (int e = db.sync())
        fail("cannot flush " + db.path(), e);
    return j.count;
}

} // namespace

std::string pathFor(const std::string& databasePath) { return databasePath + "-journal"; }

std::string pathFor(const os::File& db) { return pathFor(db.resolvedPath()); }

bool exists(const std::string& databasePath) { return os::exists(pathFor(os::resolveLink(databasePath))); }

void syncFolderOf(const std::string& path)
{
    if (int e = os::syncFolderOf(path))
        fail("cannot flush the folder of " + path, e);
}

void write(const os::File& db, std::uint32_t pageSize, std::uint64_t originalSize,
           const std::vector<std::uint8_t>& headerPage, const std::vector<SavedPage>& pages)
{
    os::Stamp stamp;
    if (int e = db.stamp(stamp))
        fail("cannot read the identity of " + db.path(), e);
    std::vector<std::uint8_t> buf(kHeaderSize + pages.size() * (4 + std::size_t(pageSize)) + 16);
    std::memcpy(buf.data(), kMagic, 8);
    bytes::put32(buf.data() + 8, pageSize);
    bytes::put32(buf.data() + 12, std::uint32_t(pages.size()));
    put64(buf.data() + 16, originalSize);
    put64(buf.data() + 24, stamp.identity.device);
    put64(buf.data() + 32, stamp.identity.inode);
    put64(buf.data() + 40, fnv1a(headerPage.data(), std::min<std::size_t>(headerPage.size(), pageSize)));
    std::size_t at = kHeaderSize;
    for (const SavedPage& p : pages) {
        bytes::put32(buf.data() + at, p.number);
        std::memcpy(buf.data() + at + 4, p.bytes.data(), pageSize);
        at += 4 + pageSize;
    }
    put64(buf.data() + at, fnv1a(buf.data(), at));
    std::memcpy(buf.data() + at + 8, kTrailer, 8);

    const std::string path = pathFor(db);
    int error = 0;
    auto f = os::File::open(path, os::File::Mode::CreateTruncate, error);
    if (!f)
        fail("cannot create the rollback journal " + path, error);
    error = f->write(0, buf);
    if (!error)
        error = f->sync();
    f.reset();
    if (error) {
        os::remove(path);
        fail("cannot write the rollback journal " + path, error);
    }
    syncFolderOf(path);
}

void remove(const os::File& db)
{
    const std::string path = pathFor(db);
    if (int e = os::remove(path))
        fail("cannot remove the rollback journal " + path, e);
    syncFolderOf(path);
}

void remove(const std::string& databasePath)
{
    const std::string path = pathFor(os::resolveLink(databasePath));
    if (int e = os::remove(path))
        fail("cannot remove the rollback journal " + path, e);
    syncFolderOf(path);
}

Verdict examine(os::File& db)
{
    const std::string path = pathFor(db);
    Found f = find(path);
    const std::string intro = "the journal " + path + " does not belong to " + db.path() + " (";
    const std::string outro = "); it was left alone and the database was not rolled back";
    switch (f.shape) {
    case Found::Shape::Absent:
        return {};
    case Found::Shape::Incomplete:
        return {Verdict::State::Incomplete, {}};
    case Found::Shape::OlderKind:
        return {Verdict::State::Foreign,
                intro + "it is of an older kind that does not say which database it was made for" + outro};
    case Found::Shape::NotAJournal:
        return {Verdict::State::Foreign, intro + "it cannot be a rollback journal: " + f.why + outro};
    case Found::Shape::Complete:
        break;
    }
    const std::string why = mismatch(db, f, true);
    if (!why.empty())
        return {Verdict::State::Foreign, intro + why + outro};
    return {Verdict::State::Matching, {}};
}

Outcome recover(os::File& db)
{
    const Verdict v = examine(db);
    switch (v.state) {
    case Verdict::State::None:
        return {};
    case Verdict::State::Foreign:
        return {Recovery::Foreign, v.message};
    case Verdict::State::Incomplete:
        // The database was not touched before the journal was complete and flushed.
        remove(db);
        return {Recovery::DiscardedIncomplete, {}};
    case Verdict::State::Matching:
        break;
    }
    Found f = find(pathFor(db));
    if (f.shape != Found::Shape::Complete)
        throw Error::forUser("the rollback journal " + pathFor(db) + " changed while it was being read");
    rollBack(db, f);
    remove(db);
    return {Recovery::RolledBack, {}};
}

std::string recoverCopy(os::File& db, const std::string& journalPath)
{
    Found f = find(journalPath);
    const std::string refused = "refused to roll back " + journalPath + " into " + db.path() + ": ";
    const std::string unchanged = "; nothing was changed";
    switch (f.shape) {
    case Found::Shape::Absent:
        throw Error::forUser(refused + "there is no such journal" + unchanged);
    case Found::Shape::Incomplete:
        throw Error::forUser(refused + "the journal is incomplete (cut short before the change it was made for "
                                       "began, so that change never reached the database)" + unchanged);
    case Found::Shape::OlderKind:
        throw Error::forUser(refused +
                             "the journal is of an older kind that does not say which database it was made for" +
                             unchanged);
    case Found::Shape::NotAJournal:
        throw Error::forUser(refused + "it cannot be a rollback journal: " + f.why + unchanged);
    case Found::Shape::Complete:
        break;
    }
    const std::string why = mismatch(db, f, false);
    if (!why.empty())
        throw Error::forUser(refused + why + unchanged);
    const std::uint32_t pages = rollBack(db, f);
    const std::string journal = f.file->path();
    f.file.reset();
    if (int e = os::remove(journal))
        fail("rolled back " + db.path() + ", but cannot remove the journal " + journal, e);
    syncFolderOf(journal);
    return "rolled back " + journal + " into " + db.path() + ": put back " + std::to_string(pages) +
           (pages == 1 ? " page" : " pages") + ", length " + bytesText(f.j.originalSize) + "; the journal was removed";
}

} // namespace jet::writer::journal
