/*
 * Writes, judges and replays the rollback journal kept beside a database file. write lays the
 * whole journal out in memory: a 48-byte header, then one record per saved page (its number, its
 * old bytes and a hash of each 512-byte piece of its new bytes), then one hash record per added
 * page, then an 8-byte checksum and an 8-byte trailer; it creates the file, flushes it and flushes
 * its folder. find sorts a journal file into a Found shape while reading only its header, its
 * trailer and checksummed chunks. notLeftByItsChange then compares the database, piece by piece,
 * with the saved old bytes and the hashes of the new ones. examine turns both into a Verdict and
 * recover acts on it, judging the journal again right before rollBack writes; recoverCopy rolls
 * back without the device and inode check.
 */
#include "jet/storage/Journal.h"

#include "jet/base/LittleEndian.h"
#include "jet/os/OsFile.h"
#include "jet/base/Error.h"

#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace jet::writer::journal {
namespace {

// find counts a file as OlderKind when its first seven bytes match these and its eighth differs.
constexpr char kMagic[8] = {'L', 'X', 'J', 'O', 'U', 'R', 'N', '3'};
constexpr char kTrailer[8] = {'C', 'O', 'M', 'P', 'L', 'E', 'T', 'E'};
// magic, page size, count of saved pages, length before, length after, device, inode
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 8 + 8 + 8;
// A page is judged by pieces of a disk sector: a write torn by a crash or a
// power cut leaves each piece old or new.
constexpr std::size_t kPiece = 512;
// Where a journal that cannot be rolled back is moved: FILE-journal.refused.
constexpr const char* kAsideSuffix = ".refused";

// Folds each byte into h, xor first and multiply second. It is chained: find feeds chunks one
// after another from kFnvStart, and write hashes its buffer in one call, so both give the same
// value for the same bytes.
std::uint64_t fnv1a(std::uint64_t h, const std::uint8_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}
constexpr std::uint64_t kFnvStart = 1469598103934665603ull;

// The hash of one piece of a page, eight bytes at a time.
std::uint64_t pieceHash(const std::uint8_t* p)
{
    // Each group of eight bytes is read little-endian (p[i+7] ends up in the high byte), so the
    // hash of a piece does not depend on the host's byte order.
    std::uint64_t h = 0x6A09E667F3BCC909ull;
    for (std::size_t i = 0; i < kPiece; i += 8) {
        std::uint64_t w = 0;
        for (int b = 7; b >= 0; --b)
            w = (w << 8) | p[i + std::size_t(b)];
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// An error of zero or less is reported with the EIO text, so a failing call that sets no errno
// still gives a reason.
[[noreturn]] void fail(const std::string& what, int error)
{
    throw Error::forUser(what + ": " + std::strerror(error > 0 ? error : EIO));
}

// Little-endian in two 32-bit halves, low half first; get64 reverses this exactly.
void put64(std::uint8_t* p, std::uint64_t v)
{
    bytes::put32(p, std::uint32_t(v));
    bytes::put32(p + 4, std::uint32_t(v >> 32));
}

std::uint64_t get64(const std::uint8_t* p)
{
    return std::uint64_t(bytes::get32(p)) | (std::uint64_t(bytes::get32(p + 4)) << 32);
}

// Offsets and counts derived from a journal header. With a 4096-byte page: pieces() is 8,
// savedRecord() is 4 + 4096 + 64 = 4164 and addedRecord() is 64. With two saved pages and one
// added page, length() is 48 + 2*4164 + 64 + 16 = 8456.
struct Parsed {
    std::uint32_t pageSize = 0, saved = 0;
    std::uint64_t originalSize = 0, newSize = 0, device = 0, inode = 0;

    std::uint32_t pieces() const { return std::uint32_t(pageSize / kPiece); }
    std::uint64_t savedRecord() const { return 4 + std::uint64_t(pageSize) + 8ull * pieces(); }
    std::uint64_t addedRecord() const { return 8ull * pieces(); }
    std::uint32_t originalPages() const { return std::uint32_t(originalSize / pageSize); }
    // newSize must not be below originalSize here, or the subtraction wraps. find checks this
    // before it calls length(), and write checks it before it calls added().
    std::uint32_t added() const { return std::uint32_t((newSize - originalSize) / pageSize); }
    std::uint64_t savedAt(std::uint32_t i) const { return kHeaderSize + std::uint64_t(i) * savedRecord(); }
    std::uint64_t addedAt(std::uint32_t k) const { return savedAt(saved) + std::uint64_t(k) * addedRecord(); }
    // The 16 bytes that close the journal: its checksum, then kTrailer.
    std::uint64_t length() const { return addedAt(added()) + 16; }
};

// The largest file the engine writes has 2^24 pages (see PageTransaction);
// no journal of it can be longer than every one of its pages saved once.
constexpr std::uint64_t kMaxPages = 0x01000000;
// Counts with a 4096-byte page, the larger of the two sizes find accepts, so it bounds journals of
// either page size: 48 + 2^24 * 4164 + 16 bytes.
constexpr std::uint64_t kMaxJournalSize = kHeaderSize + kMaxPages * (4 + 4096 + 8 * (4096 / kPiece)) + 16;
// The journal is read by pieces of this size at most (besides one page).
constexpr std::size_t kChunk = 64 * 1024;

// A journal file as found, judged without holding more than a page of it.
struct Found {
    enum class Shape {
        Absent,
        Incomplete, // cut short before its last byte reached the disk
        Complete,   // every byte there, its checksum right
        OlderKind,  // a complete journal of a format that binds it to no change
        NotAJournal // cannot have been written as a journal (why says it)
    } shape = Shape::Absent;
    Parsed j;
    std::unique_ptr<os::File> file;
    std::string why;
};

std::string bytesText(std::uint64_t n) { return std::to_string(n) + " bytes"; }

// The opened file stays in out.file, so later reads of the record bodies use the same open file
// that was judged here.
Found find(const std::string& path)
{
    Found out;
    int error = 0;
    out.file = os::File::open(path, os::File::Mode::ReadRegular, error);
    if (!out.file) {
        // With no file at the path, out keeps its default shape, Absent.
        if (error == ENOENT)
            return out;
        if (error == os::kNotARegularFile) {
            const std::string what = os::whatIsAt(path);
            out.shape = Found::Shape::NotAJournal;
            out.why = "it is " + (what.empty() ? std::string("not a regular file") : what) +
                      ", which is neither read nor followed";
            return out;
        }
        fail("cannot read the rollback journal " + path, error);
    }
    std::uint64_t size = 0;
    if (int e = out.file->size(size))
        fail("cannot read the rollback journal " + path, e);
    // Refused before any content is read, so an absurdly long file costs nothing more than its
    // size query.
    if (size > kMaxJournalSize) {
        out.shape = Found::Shape::NotAJournal;
        out.why = "it is " + bytesText(size) + " long, more than a rollback journal can be";
        return out;
    }
    std::uint8_t head[kHeaderSize] = {};
    // A file shorter than the header gets only its existing bytes read; the rest of head stays
    // zero.
    const std::size_t headBytes = std::size_t(std::min<std::uint64_t>(size, kHeaderSize));
    if (int e = out.file->read(0, {head, headBytes}))
        fail("cannot read the rollback journal " + path, e);
    // From here on, every early return means cut short, unless a later step sets another shape.
    out.shape = Found::Shape::Incomplete;
    // Anything whose first eight bytes do not match (including a file under eight bytes) counts as
    // Incomplete. Only a file with the seven-byte prefix and a different eighth byte counts as
    // OlderKind.
    if (headBytes < 8 || std::memcmp(head, kMagic, 8) != 0) {
        // An older journal format is complete but cannot be judged.
        if (headBytes >= 8 && std::memcmp(head, "LXJOURN", 7) == 0 && head[7] != std::uint8_t(kMagic[7]))
            out.shape = Found::Shape::OlderKind;
        return out;
    }
    // Too short to hold the header and the closing 16 bytes, so the journal was cut short.
    if (size < kHeaderSize + 16)
        return out;
    Parsed& j = out.j;
    j.pageSize = bytes::get32(head + 8);
    j.saved = bytes::get32(head + 12);
    j.originalSize = get64(head + 16);
    j.newSize = get64(head + 24);
    j.device = get64(head + 32);
    j.inode = get64(head + 40);
    std::string why;
    // The checks run in order and only the first failure is kept as why. Each one bounds a field
    // that the offsets of Parsed depend on, so length() is computed only from sane values.
    if (j.pageSize != 2048 && j.pageSize != 4096)
        why = "its header gives a page size of " + std::to_string(j.pageSize);
    else if (j.originalSize % j.pageSize != 0 || j.originalSize / j.pageSize > kMaxPages)
        why = "its header gives a database length of " + bytesText(j.originalSize);
    else if (j.newSize % j.pageSize != 0 || j.newSize / j.pageSize > kMaxPages || j.newSize < j.originalSize)
        why = "its header gives a length after the change of " + bytesText(j.newSize);
    else if (j.saved > j.originalSize / j.pageSize)
        why = "its header counts " + std::to_string(j.saved) + " pages, more than the database had";
    // A file longer than its header allows cannot be a journal cut short, so it is refused
    // outright rather than counted as Incomplete.
    if (why.empty() && size > j.length())
        why = "it is " + bytesText(size) + " long where its header gives " + bytesText(j.length());
    if (!why.empty()) {
        out.shape = Found::Shape::NotAJournal;
        out.why = why;
        return out;
    }
    // Shorter than length(): the writer died before its last byte reached the disk.
    if (size < j.length())
        return out;
    // The trailer first: without it the journal was cut short, and its
    // checksum need not be computed.
    const std::uint64_t end = size - 16;
    // end equals length() - 16 here: the first eight bytes at end are the checksum and the last
    // eight are kTrailer.
    std::uint8_t trailer[16];
    if (int e = out.file->read(end, trailer))
        fail("cannot read the rollback journal " + path, e);
    if (std::memcmp(trailer + 8, kTrailer, 8) != 0)
        return out;
    // The checksum of everything before the trailer, a piece at a time.
    std::vector<std::uint8_t> piece(kChunk);
    std::uint64_t h = kFnvStart;
    // At most kChunk bytes are held at a time, so memory stays small even for a journal near
    // kMaxJournalSize.
    for (std::uint64_t at = 0; at < end;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(kChunk, end - at));
        if (int e = out.file->read(at, {piece.data(), n}))
            fail("cannot read the rollback journal " + path, e);
        h = fnv1a(h, piece.data(), n);
        at += n;
    }
    // A wrong checksum leaves the shape as Incomplete, not NotAJournal.
    if (get64(trailer) == h)
        out.shape = Found::Shape::Complete;
    return out;
}

// The error names the journal's own path as the open file reports it.
void readJournal(Found& f, std::uint64_t at, std::span<std::uint8_t> out)
{
    if (int e = f.file->read(at, out))
        fail("cannot read the rollback journal " + f.file->path(), e);
}

// Why db as it is now is not a state that the change of the complete journal
// f could have left, or "" when it is one.
std::string notLeftByItsChange(os::File& db, Found& f)
{
    const Parsed& j = f.j;
    std::uint64_t size = 0;
    if (int e = db.size(size))
        fail("cannot read the size of " + db.path(), e);
    const std::string since = " (it was changed after that change, or it is another file)";
    // The change could only leave a length from originalSize (all added pages lost) up to newSize
    // (all written). For example, 8192 to 12288 allows any length in that range and refuses 16384.
    if (size < j.originalSize || size > j.newSize) {
        const std::string range = j.originalSize == j.newSize
                                      ? bytesText(j.originalSize)
                                      : bytesText(j.originalSize) + " to " + bytesText(j.newSize);
        return "the file is " + bytesText(size) + " long where the change the journal was made for leaves " +
               range + since;
    }
    const std::uint32_t pieces = j.pieces();
    std::vector<std::uint8_t> record(std::size_t(j.savedRecord()));
    std::vector<std::uint8_t> page(j.pageSize);
    std::uint32_t previous = 0;
    // The record is read whole, hashes included, one at a time; memory stays at one record and one
    // page.
    for (std::uint32_t i = 0; i < j.saved; ++i) {
        readJournal(f, j.savedAt(i), record);
        const std::uint32_t number = bytes::get32(record.data());
        if (number >= j.originalPages())
            return "it names page " + std::to_string(number) + ", past the file's old end";
        // write sorts saved pages ascending, so a journal whose page numbers do not strictly rise
        // was not written by it.
        if (i > 0 && number <= previous)
            return "it names page " + std::to_string(number) + " out of order";
        previous = number;
        if (int e = db.read(std::uint64_t(number) * j.pageSize, page))
            fail("cannot read page " + std::to_string(number) + " of " + db.path(), e);
        const std::uint8_t* old = record.data() + 4;
        const std::uint8_t* hashes = old + j.pageSize;
        for (std::uint32_t p = 0; p < pieces; ++p) {
            const std::uint8_t* now = page.data() + std::size_t(p) * kPiece;
            // The cheap comparison with the old bytes comes first; the hash of the new bytes is
            // computed only for a piece that differs. A torn page passes, since each piece is
            // either old or new.
            if (std::memcmp(now, old + std::size_t(p) * kPiece, kPiece) != 0 &&
                pieceHash(now) != get64(hashes + 8 * p))
                return "page " + std::to_string(number) +
                       " holds neither what that change found there nor what it wrote" + since;
        }
    }
    // Pages the change added: what it wrote, or zeros where a power cut lost
    // it; a piece cut short at the end of the file is past any commit.
    std::vector<std::uint8_t> hashes(std::size_t(j.addedRecord()));
    // Added pages are numbered from originalPages(); page k of them starts at originalSize + k *
    // pageSize.
    for (std::uint32_t k = 0; k < j.added(); ++k) {
        const std::uint64_t start = j.originalSize + std::uint64_t(k) * j.pageSize;
        // Later added pages start further on, so once one starts past the file's end, none of the
        // rest exist.
        if (start >= size)
            break;
        readJournal(f, j.addedAt(k), hashes);
        // The last page may be partly present. Only whole pieces are checked, so a trailing
        // partial piece is accepted without a look.
        const std::size_t present = std::size_t(std::min<std::uint64_t>(j.pageSize, size - start));
        if (int e = db.read(start, {page.data(), present}))
            fail("cannot read " + db.path(), e);
        for (std::uint32_t p = 0; p < pieces && (p + 1) * kPiece <= present; ++p) {
            const std::uint8_t* now = page.data() + std::size_t(p) * kPiece;
            // Zeros are accepted because a power cut can leave an extended file's new space
            // unwritten.
            const bool zeros = std::all_of(now, now + kPiece, [](std::uint8_t b) { return b == 0; });
            if (!zeros && pieceHash(now) != get64(hashes.data() + 8 * p))
                return "page " + std::to_string(j.originalPages() + k) +
                       ", which that change added, holds something it did not write" + since;
        }
    }
    return {};
}

// Puts the saved pages of the complete journal f back into db, cuts db to its
// old length and flushes it. Returns the number of pages put back.
std::uint32_t rollBack(os::File& db, Found& f)
{
    const Parsed& j = f.j;
    // Only the number and the old bytes are read; the hashes at the end of each record are not
    // needed to restore.
    std::vector<std::uint8_t> record(4 + std::size_t(j.pageSize));
    for (std::uint32_t i = 0; i < j.saved; ++i) {
        readJournal(f, j.savedAt(i), record);
        const std::uint32_t number = bytes::get32(record.data());
        if (int e = db.write(std::uint64_t(number) * j.pageSize, {record.data() + 4, j.pageSize}))
            fail("cannot restore " + db.path(), e);
    }
    // Cutting to originalSize drops every page the change added, whatever of it reached the disk.
    if (int e = db.resize(j.originalSize))
        fail("cannot restore the length of " + db.path(), e);
    // The restored pages and the new length are on disk before the caller removes the journal;
    // removing it first could lose both after a crash.
    if (int e = db.sync())
        fail("cannot flush " + db.path(), e);
    return j.saved;
}

// Whether the journal f was made for db itself (device and inode).
bool madeFor(const os::File& db, const Found& f)
{
    // The identity is read from the open file, not from a path, so it is the file actually being
    // recovered.
    os::Stamp now;
    if (int e = db.stamp(now))
        fail("cannot read the identity of " + db.path(), e);
    return now.identity.device == f.j.device && now.identity.inode == f.j.inode;
}

} // namespace

std::string pathFor(const std::string& databasePath) { return databasePath + "-journal"; }

// Uses the resolved path, so a database opened through a symbolic link finds the journal beside
// its target.
std::string pathFor(const os::File& db) { return pathFor(db.resolvedPath()); }

// The link is resolved first so that this finds the same journal as pathFor(db).
bool exists(const std::string& databasePath) { return os::exists(pathFor(os::resolveLink(databasePath))); }

void syncFolderOf(const std::string& path)
{
    if (int e = os::syncFolderOf(path))
        fail("cannot flush the folder of " + path, e);
}

void write(const os::File& db, std::uint32_t pageSize, std::uint64_t originalSize, std::uint64_t newSize,
           const std::vector<PageChange>& changes)
{
    // The identity is taken before anything is built, so the journal binds to the device and inode
    // of this open file.
    os::Stamp stamp;
    if (int e = db.stamp(stamp))
        fail("cannot read the identity of " + db.path(), e);
    if (originalSize % pageSize != 0 || newSize % pageSize != 0 || newSize < originalSize)
        throw Error::forUser("cannot write " + db.path() + ": its length (" + bytesText(originalSize) +
                             ") is not a whole number of pages; nothing was written");
    Parsed j;
    j.pageSize = pageSize;
    j.originalSize = originalSize;
    j.newSize = newSize;
    // Pages below originalPages() are saved with their old bytes; the others take the slot at
    // their offset past the old end. A change at or beyond newSize has no slot and is left out,
    // and a repeated added page keeps its last entry.
    std::vector<const PageChange*> saved, added(j.added(), nullptr);
    for (const PageChange& c : changes) {
        if (c.number < j.originalPages())
            saved.push_back(&c);
        else if (c.number - j.originalPages() < added.size())
            added[c.number - j.originalPages()] = &c;
    }
    // Recovery requires saved page numbers to rise strictly.
    std::sort(saved.begin(), saved.end(), [](auto a, auto b) { return a->number < b->number; });
    j.saved = std::uint32_t(saved.size());
    // Every added page needs its hashes, or recovery would have no way to accept what it finds
    // there.
    for (const PageChange* c : added)
        if (!c)
            throw Error::forUser("cannot write the rollback journal of " + db.path() +
                                 ": a page the change adds is missing from it");

    // The whole journal is built before the file is created, so the file is only ever written in
    // one piece.
    std::vector<std::uint8_t> buf(std::size_t(j.length()));
    std::memcpy(buf.data(), kMagic, 8);
    bytes::put32(buf.data() + 8, pageSize);
    bytes::put32(buf.data() + 12, j.saved);
    put64(buf.data() + 16, originalSize);
    put64(buf.data() + 24, newSize);
    put64(buf.data() + 32, stamp.identity.device);
    put64(buf.data() + 40, stamp.identity.inode);
    // Hashes the new content piece by piece; after is expected to hold at least pageSize bytes.
    auto putHashes = [&](std::uint8_t* at, std::span<const std::uint8_t> after) {
        for (std::uint32_t p = 0; p < j.pieces(); ++p)
            put64(at + 8 * p, pieceHash(after.data() + std::size_t(p) * kPiece));
    };
    std::size_t at = kHeaderSize;
    for (const PageChange* c : saved) {
        bytes::put32(buf.data() + at, c->number);
        std::memcpy(buf.data() + at + 4, c->before.data(), pageSize);
        putHashes(buf.data() + at + 4 + pageSize, c->after);
        at += std::size_t(j.savedRecord());
    }
    for (const PageChange* c : added) {
        putHashes(buf.data() + at, c->after);
        at += std::size_t(j.addedRecord());
    }
    // at now equals length() - 16. The checksum covers the header and every record, and find
    // recomputes it over the same range.
    put64(buf.data() + at, fnv1a(kFnvStart, buf.data(), at));
    std::memcpy(buf.data() + at + 8, kTrailer, 8);

    const std::string path = pathFor(db);
    int error = 0;
    // CreateNew fails on any existing name, so an old journal is never overwritten.
    auto f = os::File::open(path, os::File::Mode::CreateNew, error);
    if (!f) {
        // EEXIST gets its own message that names what occupies the name.
        if (error == EEXIST) {
            const std::string what = os::whatIsAt(path);
            throw Error::forUser("cannot create the rollback journal " + path + ": " +
                                 (what.empty() ? std::string("a file") : what) +
                                 " is already at that name; nothing was written");
        }
        fail("cannot create the rollback journal " + path, error);
    }
    error = f->write(0, buf);
    if (!error)
        error = f->sync();
    // The file is closed before any removal, and on success before the folder flush.
    f.reset();
    // A journal partly written or not flushed is removed, so a crash leaves no half journal
    // behind.
    if (error) {
        os::remove(path);
        fail("cannot write the rollback journal " + path, error);
    }
    // Without the folder flush, the new name could vanish after a crash while the pages it
    // protects were already overwritten.
    syncFolderOf(path);
}

void remove(const os::File& db)
{
    const std::string path = pathFor(db);
    if (int e = os::remove(path))
        fail("cannot remove the rollback journal " + path, e);
    // Flushing the folder makes the removal, which is the commit, durable.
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
    // The Found and its open file live only in this call; recover opens and judges the journal
    // again before it writes.
    Found f = find(path);
    const std::string refused = "the journal " + path + " was not rolled back into " + db.path() + ": ";
    const std::string foreign = "the journal " + path + " does not belong to " + db.path() + " (";
    const std::string leftAlone = "); it was left alone and the database was not rolled back";
    // Only the Complete shape goes on to be compared with the database.
    switch (f.shape) {
    case Found::Shape::Absent:
        return {};
    case Found::Shape::Incomplete:
        return {Verdict::State::Incomplete, {}};
    case Found::Shape::OlderKind:
        return {Verdict::State::Foreign,
                foreign + "it is of an older kind that does not say which change it was made for" + leftAlone};
    case Found::Shape::NotAJournal:
        return {Verdict::State::Refused, refused + "it cannot be a rollback journal: " + f.why};
    case Found::Shape::Complete:
        break;
    }
    // The state is judged before the identity: a journal whose change could not have left this
    // file is Refused even if it was made for another file, and only a consistent journal can be
    // Foreign.
    const std::string why = notLeftByItsChange(db, f);
    if (!why.empty())
        return {Verdict::State::Refused, refused + why};
    if (!madeFor(db, f))
        return {Verdict::State::Foreign,
                foreign + "it was made for another file, though this one is in a state its change could leave: "
                          "if it is a copy of that crashed file, roll it back with `lexara-mdb recover " +
                    db.path() + "`" + leftAlone};
    return {Verdict::State::Matching, {}};
}

Outcome recover(os::File& db)
{
    // None maps to the default Outcome, whose recovery is Nothing.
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
    case Verdict::State::Refused: {
        const std::string path = pathFor(db);
        std::string aside;
        // moveAside reports the name actually chosen in aside, which the message passes on.
        if (int e = os::moveAside(path, kAsideSuffix, aside))
            fail(v.message + "; and it cannot be moved aside", e);
        syncFolderOf(path);
        return {Recovery::SetAside, v.message + "; it was moved to " + aside + ", and " + db.path() +
                                        " was not changed"};
    }
    case Verdict::State::Matching:
        break;
    }
    // The journal is found and judged again here because examine's open file is gone and the
    // journal could have changed in between; rollBack writes only after this second check passes.
    Found f = find(pathFor(db));
    if (f.shape != Found::Shape::Complete || !notLeftByItsChange(db, f).empty())
        throw Error::forUser("the rollback journal " + pathFor(db) + " changed while it was being read");
    // The count of restored pages is not used here; recoverCopy reports it.
    rollBack(db, f);
    remove(db);
    return {Recovery::RolledBack, {}};
}

std::string recoverCopy(os::File& db, const std::string& journalPath)
{
    const std::string refused = "refused to roll back " + journalPath + " into " + db.path() + ": ";
    const std::string unchanged = "; nothing was changed";
    // A journal at another database's journal name is that database's to judge.
    const std::string tail = pathFor("");
    // tail is "-journal". For example, "a.mdb-journal" gives the owner "a.mdb"; a path that is
    // exactly "-journal" is not split.
    if (journalPath.size() > tail.size() &&
        journalPath.compare(journalPath.size() - tail.size(), tail.size(), tail) == 0) {
        const std::string owner = journalPath.substr(0, journalPath.size() - tail.size());
        struct stat st {};
        os::Stamp mine;
        // lstat only tests whether something exists at the owner's name without following a link;
        // if nothing exists there, the journal is judged as an ordinary copy.
        if (::lstat(owner.c_str(), &st) == 0) {
            // stat follows the link to compare the owner with db. A failure of stat or of db.stamp
            // also counts as not the same, and is refused.
            const bool same = ::stat(owner.c_str(), &st) == 0 && db.stamp(mine) == 0 &&
                              mine.identity == os::Identity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
            if (!same)
                throw Error::forUser(refused + "it lies at the journal name of " + owner +
                                     ", another file, whose own readers and writers judge it under its lock" +
                                     unchanged);
        }
    }
    Found f = find(journalPath);
    // Every shape except Complete throws before anything is written.
    switch (f.shape) {
    case Found::Shape::Absent:
        throw Error::forUser(refused + "there is no such journal" + unchanged);
    case Found::Shape::Incomplete:
        throw Error::forUser(refused + "the journal is incomplete (cut short before the change it was made for "
                                       "began, so that change never reached the database)" + unchanged);
    case Found::Shape::OlderKind:
        throw Error::forUser(refused +
                             "the journal is of an older kind that does not say which change it was made for" +
                             unchanged);
    case Found::Shape::NotAJournal:
        throw Error::forUser(refused + "it cannot be a rollback journal: " + f.why + unchanged);
    case Found::Shape::Complete:
        break;
    }
    // Unlike examine, there is no madeFor check: a copied database has another inode, and matching
    // content is what allows the rollback.
    const std::string why = notLeftByItsChange(db, f);
    if (!why.empty())
        throw Error::forUser(refused + why + unchanged);
    const std::uint32_t pages = rollBack(db, f);
    const std::string journal = f.file->path();
    // The journal is closed before it is removed; f.j stays valid for the message below.
    f.file.reset();
    if (int e = os::remove(journal))
        fail("rolled back " + db.path() + ", but cannot remove the journal " + journal, e);
    syncFolderOf(journal);
    // "page" is singular only for exactly one page; zero pages is written in the plural.
    return "rolled back " + journal + " into " + db.path() + ": put back " + std::to_string(pages) +
           (pages == 1 ? " page" : " pages") + ", length " + bytesText(f.j.originalSize) + "; the journal was removed";
}

} // namespace jet::writer::journal
