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

} // namespace

LockOutcome lockAndRecover(os::File& file, os::LockKind kind, bool mayWrite)
{
    LockOutcome out;
    for (int round = 0;; ++round) {
        lockOrThrow(file, kind);
        journal::Verdict v;
        try {
            v = journal::examine(file);
        } catch (...) {
            file.unlock();
            throw;
        }
        using State = journal::Verdict::State;
        if (v.state == State::None)
            return out;
        if (v.state == State::Foreign) {
            out.recovery = journal::Recovery::Foreign;
            out.note = v.message;
            return out;
        }
        const bool canWrite = mayWrite && file.writable() && os::folderWritable(file.resolvedPath());
        if (kind == os::LockKind::Exclusive && canWrite) {
            journal::Outcome r;
            try {
                r = journal::recover(file);
            } catch (...) {
                file.unlock();
                throw;
            }
            out.recovery = r.recovery;
            out.note = r.message;
            return out;
        }
        file.unlock();
        if (round >= 3)
            throw Error::forUser(file.path() + " still has an unfinished change (" + journal::pathFor(file) +
                                 ") after rolling it back");

        // Roll it back under the exclusive lock, then take the wanted lock again.
        std::unique_ptr<os::File> writable;
        os::File* target = &file;
        if (!file.writable()) {
            int error = 0;
            if (mayWrite && os::folderWritable(file.resolvedPath()))
                writable = os::File::open(file.path(), os::File::Mode::ReadWrite, error);
            if (!writable) {
                // A journal cut short never reached the database: a reader may read on.
                if (v.state == State::Incomplete) {
                    lockOrThrow(file, kind);
                    return out;
                }
                throw Error::forUser(file.path() + " has an unfinished change (" + journal::pathFor(file) +
                                     ") left by a writer that stopped; open it once with write access to roll it back");
            }
            target = writable.get();
        } else if (!canWrite) {
            if (v.state == State::Incomplete) {
                lockOrThrow(file, kind);
                return out;
            }
            throw Error::forUser(file.path() + " has an unfinished change (" + journal::pathFor(file) +
                                 ") left by a writer that stopped, and its folder cannot be written to roll it back");
        }
        lockOrThrow(*target, os::LockKind::Exclusive);
        journal::Outcome r;
        try {
            r = journal::recover(*target);
        } catch (...) {
            target->unlock();
            throw;
        }
        target->unlock();
        if (r.recovery != journal::Recovery::Nothing) {
            out.recovery = r.recovery;
            out.note = r.message;
        }
    }
}

} // namespace jet
