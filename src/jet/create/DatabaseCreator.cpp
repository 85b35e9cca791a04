#include "jet/create/DatabaseCreator.h"
#include "text/Names.h"

#include "jet/storage/Journal.h"
#include "jet/os/OsFile.h"
#include "jet/base/LittleEndian.h"
#include "jet/os/Leftovers.h"
#include "jet/os/LockWait.h"
#include "jet/format/RowSlots.h"
#include "jet/format/TextEncoder.h"
#include "jet/write/WritableDatabase.h"
#include "jet/base/Error.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet::writer {
namespace {

constexpr std::uint32_t kPageSize = 4096;
constexpr std::uint32_t kCatalogPage = 2;
constexpr std::uint32_t kMapsPage = 6;
constexpr std::uint32_t kFirstUserPage = 7;

constexpr std::int32_t kTablesContainer = 0x0F000001;
constexpr std::int32_t kDatabasesContainer = 0x0F000002;
constexpr std::int32_t kRelationshipsContainer = 0x0F000003;
constexpr std::int32_t kRootContainer = 0x0F000000;
constexpr std::int32_t kMSysDb = 0x10000000;
constexpr std::int32_t kSystemObjectFlags = std::int32_t(0x80000000u);

NewColumn col(const char* name, ColumnType type, std::uint16_t length = 0)
{
    return NewColumn{name, type, length, false};
}

NewTable catalogTable()
{
    using enum ColumnType;
    return {"MSysObjects",
            {col("Id", Long), col("ParentId", Long), col("Name", Text, 255), col("Type", Integer),
             col("DateCreate", DateTime), col("DateUpdate", DateTime), col("Owner", Binary, 510), col("Flags", Long),
             col("Database", Memo), col("Connect", Memo), col("ForeignName", Text, 255),
             col("RmtInfoShort", Binary, 510), col("RmtInfoLong", Ole), col("Lv", Ole), col("LvProp", Ole),
             col("LvModule", Ole), col("LvExtra", Ole)}};
}

NewTable acesTable()
{
    using enum ColumnType;
    return {"MSysACEs", {col("ObjectId", Long), col("SID", Binary, 510), col("ACM", Long), col("FInheritable", Boolean)}};
}

NewTable queriesTable()
{
    using enum ColumnType;
    return {"MSysQueries",
            {col("ObjectId", Long), col("Attribute", Byte), col("Order", Binary, 510), col("Name1", Text, 255),
             col("Name2", Text, 255), col("Expression", Memo), col("Flag", Integer), col("LvExtra", Long)}};
}

NewTable relationshipsTable()
{
    using enum ColumnType;
    return {"MSysRelationships",
            {col("szRelationship", Text, 255), col("grbit", Long), col("ccolumn", Long), col("icolumn", Long),
             col("szObject", Text, 255), col("szColumn", Text, 255), col("szReferencedObject", Text, 255),
             col("szReferencedColumn", Text, 255)}};
}

std::size_t longValueColumns(const NewTable& t)
{
    std::size_t n = 0;
    for (const auto& c : t.columns)
        if (c.type == ColumnType::Memo || c.type == ColumnType::Ole)
            ++n;
    return n;
}

// Days since 30 December 1899, as Access stores dates.
double oleNow()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double secs = double(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    return 25569.0 + secs / 86400.0;
}

std::string isoNow()
{
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// What the header and the text columns of each format say.
struct FormatBytes {
    Version version;
    std::uint8_t versionByte; // at 0x14
    std::uint8_t textOrder;   // the version of the General order: 0 Access 2000, 1 Access 2010
};

FormatBytes formatBytes(NewFileFormat format)
{
    switch (format) {
    case NewFileFormat::Access2007: return {Version::Ace12, 0x02, 0};
    case NewFileFormat::Access2010: return {Version::Ace14, 0x03, 1};
    case NewFileFormat::Access2016: return {Version::Ace16, 0x05, 1};
    default: return {Version::Jet4, 0x01, 0};
    }
}

std::vector<std::uint8_t> headerPage(double created, const FormatBytes& format)
{
    std::vector<std::uint8_t> p(kPageSize, 0);
    p[1] = 0x01;
    std::memcpy(&p[4], format.version == Version::Jet4 ? "Standard Jet DB" : "Standard ACE DB", 15);
    p[0x14] = format.versionByte;
    // The scrambled part of the header, in the clear.
    std::uint8_t h[128] = {};
    for (std::uint32_t i = 0; i < 6; ++i)
        bytes::put32(h + 4 * i, i == 0 ? 0x100u : i == 1 ? 0x101u : i);
    bytes::put16(h + (0x3C - 0x18), 1252);
    // The password area holds an empty password masked with the creation day.
    std::uint32_t mask = std::uint32_t(std::floor(created));
    for (std::size_t at = 0x42 - 0x18; at + 4 <= 0x6A - 0x18; at += 4)
        bytes::put32(h + at, mask);
    bytes::put16(h + (0x6E - 0x18), 0x0409); // General sort order, in its version
    h[0x71 - 0x18] = format.textOrder;
    std::uint64_t bits;
    std::memcpy(&bits, &created, 8);
    bytes::put32(h + (0x72 - 0x18), std::uint32_t(bits));
    bytes::put32(h + (0x76 - 0x18), std::uint32_t(bits >> 32));
    scrambleHeader(h, sizeof h);
    std::memcpy(&p[0x18], h, sizeof h);
    bytes::put32(&p[0x98], 0x0654);
    std::memcpy(&p[0x9C], "4.0", 4);
    return p;
}

std::vector<std::uint8_t> mapRow(const WriteFormat& f) { return std::vector<std::uint8_t>(f.usageMapRowSize(), 0); }

void writeAll(int fd, const std::vector<std::uint8_t>& b, const std::string& path)
{
    std::size_t done = 0;
    while (done < b.size()) {
        ssize_t w = ::write(fd, b.data() + done, b.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            throw Error::forUser("cannot write " + path + ": " + std::strerror(errno), ErrorKind::InputOutput);
        done += std::size_t(w);
    }
}

// A file being made is built as NAME.creating-PID-N: the process number
// tells a later creator whether the file is still being made.
std::string temporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned> made{0};
    return path + os::kCreatingMark + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
}

} // namespace

std::optional<NewFileFormat> newFileFormatNamed(const std::string& name)
{
    if (name == "2000")
        return NewFileFormat::Access2000;
    if (name == "2007")
        return NewFileFormat::Access2007;
    if (name == "2010")
        return NewFileFormat::Access2010;
    if (name == "2016")
        return NewFileFormat::Access2016;
    return std::nullopt;
}

void createDatabase(const std::string& path, const NewTable& user, NewFileFormat format)
{
    const FormatBytes made = formatBytes(format);
    WriteFormat f;
    f.version = made.version;
    const std::vector<NewTable> system = {catalogTable(), acesTable(), queriesTable(), relationshipsTable()};
    for (const auto& s : system)
        if (text::sameName(s.name, user.name))
            throw Error::forUser("a table cannot be named " + user.name);
    if (user.name.empty() || user.name.size() > 64)
        throw Error::forUser("a table name must have from 1 to 64 characters");

    const double created = oleNow();
    std::vector<std::vector<std::uint8_t>> pages(kFirstUserPage + 1);
    pages[0] = headerPage(created, made);

    // Page 1: the free-page map (every page past the end of the file is free) and its companion.
    {
        std::vector<std::uint8_t> freePages = mapRow(f);
        for (std::uint32_t page = kFirstUserPage + 1; page < (freePages.size() - 5) * 8; ++page)
            freePages[5 + page / 8] |= std::uint8_t(1 << (page % 8));
        pages[1].assign(kPageSize, 0);
        datapage::init(pages[1].data(), f, 1, false);
        datapage::store(pages[1].data(), f, {{0, freePages}, {0, mapRow(f)}});
    }

    // Page 6 holds every usage map; each table gets its pair, then a pair per long-value column.
    std::vector<datapage::Slot> mapSlots;
    auto newMap = [&]() {
        mapSlots.push_back({0, mapRow(f)});
        return RowId{kMapsPage, std::uint16_t(mapSlots.size() - 1)};
    };
    auto mapsFor = [&](const NewTable& t) {
        TableMaps m;
        m.used = newMap();
        m.free = newMap();
        for (std::size_t i = 0; i < longValueColumns(t); ++i) {
            RowId u = newMap();
            RowId fr = newMap();
            m.longValueMaps.push_back({u, fr});
        }
        return m;
    };
    for (std::uint32_t i = 0; i < system.size(); ++i)
        pages[kCatalogPage + i] = buildJet4TableDefinition(system[i], true, mapsFor(system[i]), made.textOrder);
    pages[kFirstUserPage] = buildJet4TableDefinition(user, false, mapsFor(user), made.textOrder);
    pages[kMapsPage].assign(kPageSize, 0);
    datapage::init(pages[kMapsPage].data(), f, 0, false);
    if (!datapage::store(pages[kMapsPage].data(), f, mapSlots))
        throw Error::forUser("the table has too many memo columns");

    // Built under a temporary name, then linked into place so that a
    // half-made file never carries the real name. A journal left at the new
    // file's name belongs to a file that is gone: it goes first.
    os::removeLeftoversOfDeadCreators(path);
    const std::string temp = temporaryNameFor(path);
    if (!os::exists(path))
        if (int e = os::remove(journal::pathFor(path)))
            throw Error::forUser("cannot remove the stale journal " + journal::pathFor(path) + ": " + std::strerror(e));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Error::forUser("cannot create " + temp + ": " + std::strerror(errno), ErrorKind::InputOutput);
    try {
        for (const auto& p : pages)
            writeAll(fd, p, temp);
        if (fsync(fd) != 0)
            throw Error::forUser("cannot flush " + temp + ": " + std::strerror(errno), ErrorKind::InputOutput);
        ::close(fd);
        fd = -1;

        auto db = WritableDatabase::open(temp);
        const std::string now = isoNow();
        auto batch = db->beginBatch();
        auto object = [&](std::int32_t id, std::int32_t parent, const std::string& name, int type, std::int32_t flags) {
            batch.insertIntoNewCatalogue({{"Id", std::to_string(id)},
                                         {"ParentId", std::to_string(parent)},
                                         {"Name", name},
                                         {"Type", std::to_string(type)},
                                         {"DateCreate", now},
                                         {"DateUpdate", now},
                                         {"Flags", std::to_string(flags)}});
        };
        object(kTablesContainer, kRootContainer, "Tables", 3, kSystemObjectFlags);
        object(kDatabasesContainer, kRootContainer, "Databases", 3, kSystemObjectFlags);
        object(kRelationshipsContainer, kRootContainer, "Relationships", 3, kSystemObjectFlags);
        object(kMSysDb, kDatabasesContainer, "MSysDb", 2, kSystemObjectFlags);
        for (std::uint32_t i = 0; i < system.size(); ++i)
            object(std::int32_t(kCatalogPage + i), kTablesContainer, system[i].name, 1, kSystemObjectFlags);
        object(std::int32_t(kFirstUserPage), kTablesContainer, user.name, 1, 0);
        batch.commit();
        db.reset();

        if (::link(temp.c_str(), path.c_str()) != 0)
            throw Error::forUser("cannot create " + path + ": " + std::strerror(errno), ErrorKind::InputOutput);
        ::unlink(temp.c_str());
        if (int e = os::syncFolderOf(path))
            throw Error::committedButUnflushed(path + " was made, but flushing its folder failed (" +
                                               std::string(std::strerror(e)) + "); it may not survive a power cut");
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        ::unlink(journal::pathFor(temp).c_str());
        throw;
    }
}

void replaceDatabase(const std::string& made, const std::string& target)
{
    // The old file's exclusive lock, taken for real: a writer of it is not
    // in the middle of a change while the name moves to the new file, and
    // one that had it open finds afterwards that it was replaced (see
    // WritableDatabase) instead of writing into a file that has no name.
    std::unique_ptr<os::File> old;
    for (int round = 0;; ++round) {
        int error = 0;
        auto kind = os::LockKind::Exclusive;
        old = os::File::open(target, os::File::Mode::ReadWrite, error);
        if (!old && (error == EACCES || error == EPERM)) {
            // A file this process may not write: the shared lock (which a
            // read-only handle can take) still waits for a writer at work.
            kind = os::LockKind::Shared;
            old = os::File::open(target, os::File::Mode::Read, error);
        }
        if (!old) {
            if (error == ENOENT)
                break; // nothing to replace
            throw Error::forUser("cannot open " + target + " to lock it before replacing it: " + std::strerror(error),
                                 ErrorKind::InputOutput);
        }
        lockWithin(*old, kind);
        // Another program may have replaced it between the open and the lock.
        os::Stamp held;
        struct stat now {};
        if (old->stamp(held) == 0 && ::stat(target.c_str(), &now) == 0 &&
            held.identity == os::Identity{std::uint64_t(now.st_dev), std::uint64_t(now.st_ino)})
            break;
        if (round >= 10)
            throw Error::forUser("cannot lock " + target + ": another program keeps replacing it", ErrorKind::Busy);
    }
    if (int e = os::remove(journal::pathFor(target)))
        throw Error::forUser("cannot remove the journal " + journal::pathFor(target) + ": " + std::strerror(e));
    if (::rename(made.c_str(), target.c_str()) != 0)
        throw Error::forUser("cannot replace " + target + ": " + std::strerror(errno));
    // The new file is in place from here on: a failure to flush the folder
    // does not undo that.
    if (int e = os::syncFolderOf(target))
        throw Error::committedButUnflushed(target + " was replaced, but flushing its folder failed (" +
                                           std::string(std::strerror(e)) +
                                           "); the new file may not survive a power cut");
}

} // namespace jet::writer
