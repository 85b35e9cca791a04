/*
 * Takes a lock on a database file and, before returning, deals with any journal a writer left
 * beside it. Each round locks, asks the journal module to examine the file, and returns at once
 * when there is no journal or it is Foreign. Under an exclusive lock with write access it rolls
 * the journal back in place. Otherwise it drops the lock, rolls back under an exclusive lock on a
 * writable handle (reopening the path read-write when needed), and loops to take the wanted lock
 * again and examine afresh. Every failure while a lock is held releases that lock before
 * rethrowing.
 */
#include "jet/storage/LockAndRecover.h"

#include "jet/os/LockWait.h"
#include "jet/base/Error.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace jet {
namespace journal = writer::journal;

namespace {

void lockOrThrow(os::File& file, os::LockKind kind) { lockWithin(file, kind); }

// Deals with the journal under the exclusive lock, which the caller holds;
// lets the lock go when that fails.
journal::Outcome recoverHeld(os::File& file)
{
    // If recovery throws, the lock is released before rethrowing, so the caller is not left
    // holding a lock from a call that failed.
    try {
        return journal::recover(file);
    } catch (...) {
        file.unlock();
        throw;
    }
}

} // namespace

LockOutcome lockAndRecover(os::File& file, os::LockKind kind, bool mayWrite)
{
    using State = journal::Verdict::State;
    LockOutcome out;
    // The loop ends only by return or throw. Rounds 0 to 2 may each roll back once; a journal
    // still found on round 3 is an error.
    for (int round = 0;; ++round) {
        lockOrThrow(file, kind);
        journal::Verdict v;
        try {
            v = journal::examine(file);
        } catch (...) {
            // The lock is dropped here for the same reason as in recoverHeld.
            file.unlock();
            throw;
        }
        if (v.state == State::None)
            return out;
        if (v.state == State::Foreign) {
            out.recovery = journal::Recovery::Foreign;
            out.note = v.message;
            return out;
        }
        // Recovery needs all three: the caller's permission, a handle opened for writing, and a
        // folder that can be written.
        const bool canWrite = mayWrite && file.writable() && os::folderWritable(file.resolvedPath());
        // Only this path returns without dropping the lock, because the rollback happens under the
        // lock the caller asked for.
        if (kind == os::LockKind::Exclusive && canWrite) {
            const journal::Outcome r = recoverHeld(file);
            out.recovery = r.recovery;
            out.note = r.message;
            return out;
        }
        // Every other case gives up the lock first, because the rollback below takes its own
        // exclusive lock, possibly on another handle.
        file.unlock();
        if (round >= 3)
            throw Error::forUser(file.path() + " still has an unfinished change (" + journal::pathFor(file) +
                                 ") after rolling it back");

        // What may be read on without touching the journal: one cut short never
        // reached the database, and one refused is not rolled back in any case.
        auto readOn = [&] {
            lockOrThrow(file, kind);
            // A refused journal is reported the way a Foreign one is, with a note that it was left
            // in place.
            if (v.state == State::Refused) {
                out.recovery = journal::Recovery::Foreign;
                out.note = v.message + "; it was left where it is, as this program may not move it";
            }
            return out;
        };
        // Roll it back under the exclusive lock, then take the wanted lock again.
        std::unique_ptr<os::File> writable;
        os::File* target = &file;
        // A read-only handle is reopened read-write only when the caller allows writing and the
        // folder can be written.
        if (!file.writable()) {
            int error = 0;
            if (mayWrite && os::folderWritable(file.resolvedPath()))
                writable = os::File::open(file.path(), os::File::Mode::ReadWrite, error);
            if (!writable) {
                // Only a Matching journal makes a failure to reopen an error; any other state is
                // read on through readOn.
                if (v.state != State::Matching)
                    return readOn();
                throw Error::forUser(file.path() + " has an unfinished change (" + journal::pathFor(file) +
                                     ") left by a writer that stopped; open it once with write access to roll it back");
            }
            target = writable.get();
        } else if (!canWrite) {
            if (v.state != State::Matching)
                return readOn();
            throw Error::forUser(file.path() + " has an unfinished change (" + journal::pathFor(file) +
                                 ") left by a writer that stopped, and its folder cannot be written to roll it back");
        }
        // The writable handle opened above goes out of scope at the end of the round, which closes
        // it.
        lockOrThrow(*target, os::LockKind::Exclusive);
        const journal::Outcome r = recoverHeld(*target);
        target->unlock();
        // A rollback that reports Nothing keeps any outcome recorded on an earlier round. The loop
        // then relocks with the wanted kind and examines the file again.
        if (r.recovery != journal::Recovery::Nothing) {
            out.recovery = r.recovery;
            out.note = r.message;
        }
    }
}

} // namespace jet
