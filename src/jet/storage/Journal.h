#pragma once
// The rollback journal beside a database (FILE.mdb-journal). Before a
// transaction overwrites any page, the original bytes of every page it
// changes, the file's original length and what identifies the database
// (device and inode of the file, a checksum of its header page as it was)
// are written here and flushed.
//
// A journal is looked at every time a reader or writer takes its lock (see
// LockAndRecover.h). Under the lock no writer is at work, so a journal there
// was left by one that died:
// - complete, and made for this very file in this state: its pages are put
//   back and the file cut to its old length (RolledBack);
// - cut short: the database was not touched yet, it is removed (DiscardedIncomplete);
// - made for another file, or for this one in another state (moved or copied
//   about, an older format), or that cannot be a journal at all (its length
//   does not agree with its header, impossible sizes): it is left alone and
//   the caller told (Foreign).
// A journal is never read whole: memory stays within a page and a small buffer.

#include <cstdint>
#include <string>
#include <vector>

namespace jet::os {
class File;
}

namespace jet::writer::journal {

struct SavedPage {
    std::uint32_t number = 0;
    std::vector<std::uint8_t> bytes;
};

// The journal of a database: beside it, its name with "-journal" added. For
// an open file, beside the file itself, its symbolic link followed
// (os::File::resolvedPath), so that every name of the file finds one journal.
std::string pathFor(const std::string& databasePath);
std::string pathFor(const os::File& db);
bool exists(const std::string& databasePath);

// Writes and flushes the journal of db (file and folder). headerPage is page
// 0 as it was before the change. Throws an Error for the user.
void write(const os::File& db, std::uint32_t pageSize, std::uint64_t originalSize,
           const std::vector<std::uint8_t>& headerPage, const std::vector<SavedPage>& pages);

// Removes the journal and flushes the folder: the moment a transaction commits.
void remove(const os::File& db);
void remove(const std::string& databasePath);

enum class Recovery { Nothing, RolledBack, DiscardedIncomplete, Foreign };

struct Verdict {
    enum class State { None, Incomplete, Matching, Foreign } state = State::None;
    std::string message; // for Foreign: why it is not this file's
};
// What the journal beside db is, judged against the file as it is now.
Verdict examine(os::File& db);

struct Outcome {
    Recovery recovery = Recovery::Nothing;
    std::string message; // for Foreign
};
// Puts a leftover journal of db back into it (db open for writing; the caller
// holds the exclusive lock). Throws an Error for the user.
Outcome recover(os::File& db);

// Rolls back a journal that was copied or moved together with its database
// (automatic recovery leaves it alone, as it names another file): only a
// complete journal whose recorded length and header page match db as it is now,
// whatever file it was made for. db is open for writing and the caller holds
// its exclusive lock. Returns what was done; throws an Error for the user
// saying why it refused, and then nothing was changed. The journal is read a
// piece at a time, and removed after the rollback.
std::string recoverCopy(os::File& db, const std::string& journalPath);

// Flushes the folder that holds path. Throws an Error for the user.
void syncFolderOf(const std::string& path);

} // namespace jet::writer::journal
