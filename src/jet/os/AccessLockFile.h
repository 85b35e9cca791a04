#pragma once
// Microsoft Access's own lock file beside a database: FILE.ldb for an .mdb
// (Jet), FILE.laccdb for an .accdb (ACE). Access makes it when it opens the
// database and holds byte-range locks in it for as long as it has the file
// open; the last Access to close the database removes it, but one that
// stopped, or that may not delete files in a shared folder, leaves it behind.
// Access does not see this program's lock, so a writer here must keep off a
// database that Access has open: a lock file that someone holds a byte-range
// lock on is live, one that nobody holds is stale.

#include <string>

namespace jet::os {

struct AccessLock {
    enum class State { None, Stale, Held } state = State::None;
    std::string path; // the lock file found (Stale, Held)
};

// The Access lock file beside the database at path (its symbolic link
// followed), and whether anyone holds a lock in it. The lock file is opened
// without following a link and without waiting; one that cannot be opened or
// tested, or that is not a regular file, counts as held.
AccessLock findAccessLock(const std::string& databasePath);

} // namespace jet::os
