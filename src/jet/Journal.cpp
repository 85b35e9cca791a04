#include "jet/Journal.h"

#include "jet/LittleEndian.h"
#include "jet/OsFile.h"
#include "jet/WriteError.h"

#include <algorithm>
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
    throw WriteError(what + ": " + std::strerror(error > 0 ? error : EIO));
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

// A journal whose every byte made it to disk.
bool parse(const std::vector<std::uint8_t>& buf, Parsed& out)
{
    if (buf.size() < kHeaderSize + 16 || std::memcmp(buf.data(), kMagic, 8) != 0)
        return false;
    out.pageSize = bytes::get32(buf.data() + 8);
    out.count = bytes::get32(buf.data() + 12);
    out.originalSize = get64(buf.data() + 16);
    out.device = get64(buf.data() + 24);
    out.inode = get64(buf.data() + 32);
    out.headerHash = get64(buf.data() + 40);
    const std::uint64_t want = kHeaderSize + std::uint64_t(out.count) * (4 + std::uint64_t(out.pageSize)) + 16;
    if ((out.pageSize != 2048 && out.pageSize != 4096) || buf.size() != want)
        return false;
    const std::size_t end = buf.size() - 16;
    return std::memcmp(buf.data() + end + 8, kTrailer, 8) == 0 && get64(buf.data() + end) == fnv1a(buf.data(), end);
}

bool readJournal(const std::string& path, std::vector<std::uint8_t>& buf, bool& present)
{
    int error = 0;
    auto f = os::File::open(path, os::File::Mode::Read, error);
    present = f != nullptr || error != ENOENT;
    if (!f)
        return error == ENOENT;
    std::uint64_t size = 0;
    if (f->size(size) != 0)
        return false;
    buf.resize(std::size_t(size));
    return f->read(0, buf) == 0;
}

// Why the journal is not this database's, or "" when it is.
std::string mismatch(os::File& db, const std::vector<std::uint8_t>& buf, const Parsed& j)
{
    os::Stamp now;
    if (int e = db.stamp(now))
        fail("cannot read the size of " + db.path(), e);
    if (now.identity.device != j.device || now.identity.inode != j.inode)
        return "it was made for another file";
    // A transaction only adds pages; a file shorter than before it is another one.
    if (j.originalSize % j.pageSize != 0 || now.size < j.originalSize)
        return "it was made for a file of another length";
    const std::uint32_t pages = std::uint32_t(j.originalSize / j.pageSize);
    bool savedHeader = false;
    std::size_t at = kHeaderSize;
    for (std::uint32_t i = 0; i < j.count; ++i, at += 4 + j.pageSize) {
        const std::uint32_t number = bytes::get32(buf.data() + at);
        if (number >= pages)
            return "it names page " + std::to_string(number) + ", past the file's old end";
        if (number == 0) {
            savedHeader = true;
            if (fnv1a(buf.data() + at + 4, j.pageSize) != j.headerHash)
                return "its header page does not match its own record";
        }
    }
    if (!savedHeader) {
        std::vector<std::uint8_t> head(j.pageSize);
        if (now.size < j.pageSize || db.read(0, head) != 0 || fnv1a(head.data(), head.size()) != j.headerHash)
            return "it was made for another database (the header page differs)";
    }
    return {};
}

} // namespace

std::string pathFor(const std::string& databasePath) { return databasePath + "-journal"; }

bool exists(const std::string& databasePath) { return os::exists(pathFor(databasePath)); }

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

    const std::string path = pathFor(db.path());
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

void remove(const std::string& databasePath)
{
    const std::string path = pathFor(databasePath);
    if (int e = os::remove(path))
        fail("cannot remove the rollback journal " + path, e);
    syncFolderOf(path);
}

Verdict examine(os::File& db)
{
    const std::string path = pathFor(db.path());
    std::vector<std::uint8_t> buf;
    bool present = false;
    if (!readJournal(path, buf, present))
        fail("cannot read the rollback journal " + path, EIO);
    if (!present)
        return {};
    Parsed j;
    if (!parse(buf, j)) {
        // An older journal format is complete but not ours to judge.
        if (buf.size() >= 8 && std::memcmp(buf.data(), "LXJOURN", 7) == 0 && buf[7] != kMagic[7])
            return {Verdict::State::Foreign, "the journal " + path + " does not belong to " + db.path() +
                                                 " (it is of an older kind that does not say which database it was "
                                                 "made for); it was left alone and the database was not rolled back"};
        return {Verdict::State::Incomplete, {}};
    }
    const std::string why = mismatch(db, buf, j);
    if (!why.empty())
        return {Verdict::State::Foreign, "the journal " + path + " does not belong to " + db.path() + " (" + why +
                                         "); it was left alone and the database was not rolled back"};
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
        remove(db.path());
        return {Recovery::DiscardedIncomplete, {}};
    case Verdict::State::Matching:
        break;
    }
    std::vector<std::uint8_t> buf;
    bool present = false;
    Parsed j;
    if (!readJournal(pathFor(db.path()), buf, present) || !present || !parse(buf, j))
        throw WriteError("the rollback journal " + pathFor(db.path()) + " changed while it was being read");
    std::size_t at = kHeaderSize;
    for (std::uint32_t i = 0; i < j.count; ++i, at += 4 + j.pageSize) {
        const std::uint32_t number = bytes::get32(buf.data() + at);
        if (int e = db.write(std::uint64_t(number) * j.pageSize, {buf.data() + at + 4, j.pageSize}))
            fail("cannot restore " + db.path(), e);
    }
    if (int e = db.resize(j.originalSize))
        fail("cannot restore the length of " + db.path(), e);
    if (int e = db.sync())
        fail("cannot flush " + db.path(), e);
    remove(db.path());
    return {Recovery::RolledBack, {}};
}

} // namespace jet::writer::journal
