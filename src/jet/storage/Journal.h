#pragma once
// The rollback journal beside a database (FILE.mdb-journal). Before a
// transaction overwrites any page it writes here, and flushes, what binds the
// journal to that one change: the original bytes of every page it changes,
// a hash of what each page it writes (changed or added) will hold, in pieces
// of 512 bytes (a disk's sector), the file's length before and after the
// change, and the device and inode of the file.
//
// A journal is looked at every time a reader or writer takes its lock (see
// LockAndRecover.h). Under the lock no writer is at work, so a journal there
// was left by one that died, or was put there by something else (a restore
// from a backup, a sync tool, a copy). It is rolled back only onto the state
// its own change could have left: every page it names holding, piece by piece,
// what the change found there or what it wrote (a page torn half way is such a
// mix), every page the change added holding what it wrote or zeros, and the
// file's length between the two lengths. So:
// - complete, made for this very file, and the file in such a state: its
//   pages are put back and the file cut to its old length (RolledBack);
// - cut short: the database was not touched yet, it is removed (DiscardedIncomplete);
// - the file in a state that change could not have left (changed since; an
//   old journal copied back; the journal of another file), or not a journal
//   at all (impossible sizes, a named pipe, a symbolic link, a folder): it can
//   never be rolled back here. The file is not touched, the journal is moved
//   aside to FILE.mdb-journal.refused (then -2, -3...) and the caller told
//   why (SetAside);
// - made for another file whose crashed state this file holds (a crashed
//   file copied or moved with its journal), or of an older kind that cannot
//   be judged: it may be a real unfinished change, so it stays where it is,
//   the file is read as it is and not written, and the caller told (Foreign);
//   `lexara-mdb recover` rolls such a copy back.
// A journal is opened without following a link and without waiting (a named
// pipe at its name never blocks), and never read whole: memory stays within
// a page and a small buffer.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace jet::os {
class File;
}

namespace jet::writer::journal {

// One page a change writes: its number, what it held before (empty for a page
// the change adds at the end of the file) and what it will hold.
struct PageChange {
    std::uint32_t number = 0;
    std::span<const std::uint8_t> before;
    std::span<const std::uint8_t> after;
};

// The journal of a database: beside it, its name with "-journal" added. For
// an open file, beside the file itself, its symbolic link followed
// (os::File::resolvedPath), so that every name of the file finds one journal.
std::string pathFor(const std::string& databasePath);
std::string pathFor(const os::File& db);
bool exists(const std::string& databasePath);

// Writes and flushes the journal of the change to db (file and folder) that
// takes it from originalSize to newSize bytes and writes `changes`: every page
// it changes below originalSize (with before) and every page it adds up to
// newSize. The journal is made anew (never through a link, never over
// anything at its name). Throws an Error for the user.
void write(const os::File& db, std::uint32_t pageSize, std::uint64_t originalSize, std::uint64_t newSize,
           const std::vector<PageChange>& changes);

// Removes the journal and flushes the folder: the moment a transaction commits.
void remove(const os::File& db);
void remove(const std::string& databasePath);

enum class Recovery { Nothing, RolledBack, DiscardedIncomplete, SetAside, Foreign };

struct Verdict {
    enum class State { None, Incomplete, Matching, Refused, Foreign } state = State::None;
    std::string message; // for Refused and Foreign: which journal, which file, why
};
// What the journal beside db is, judged against the file as it is now.
Verdict examine(os::File& db);

struct Outcome {
    Recovery recovery = Recovery::Nothing;
    std::string message; // for SetAside and Foreign
};
// Deals with a leftover journal of db as said above (db open for writing; the
// caller holds the exclusive lock). Throws an Error for the user.
Outcome recover(os::File& db);

// Rolls back a journal that was copied or moved together with its database
// (automatic recovery leaves it alone, as it names another file): a complete
// journal whose change could have left db in the state it is in now, whatever
// file it was made for. A journal at another database's journal name
// (OTHER-journal, OTHER an existing file other than db) is refused: only
// OTHER's own readers and writers judge it, under OTHER's lock. db is open for
// writing and the caller holds its exclusive lock. Returns what was done;
// throws an Error for the user saying why it refused, and then neither the
// file nor the journal was changed. The journal is removed after the rollback.
std::string recoverCopy(os::File& db, const std::string& journalPath);

// Flushes the folder that holds path. Throws an Error for the user.
void syncFolderOf(const std::string& path);

} // namespace jet::writer::journal
