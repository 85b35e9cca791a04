#pragma once
// How every reader and writer of a database file takes its lock. Once the
// lock is granted no writer is at work (a writer holds the exclusive lock
// from before its journal is made until after it is removed), so a journal
// found then was left by a writer that died. It is rolled back under the
// exclusive lock before the caller reads a single page; a reader without
// write access that meets one fails with a clear message instead (it waited
// for a live writer on the lock, so it never mistakes one for a dead one).
// A journal that this file's state shows cannot be rolled back here is moved
// aside under the exclusive lock (a reader without write access reads on and
// is told); one made for another file whose crashed state this one may be is
// left where it is (see Journal.h).

#include "jet/storage/Journal.h"
#include "jet/os/OsFile.h"

#include <string>

namespace jet {

struct LockOutcome {
    writer::journal::Recovery recovery = writer::journal::Recovery::Nothing;
    std::string note; // why a journal beside the file was left alone
};

// Returns with the lock of the given kind held on file. Throws a jet::Error
// when the lock cannot be had (kind Busy past the wait, see LockWait.h), one
// for the user when a leftover journal cannot be rolled back here.
// With mayWrite false the file is never written: a leftover journal is then
// an error, as for a reader without write access.
LockOutcome lockAndRecover(os::File& file, os::LockKind kind, bool mayWrite = true);

} // namespace jet
