/*
 * Opens the file read-only and, on construction, takes its shared lock through lockAndRecover,
 * keeping the recovery outcome and note. The lock lasts until the pass is destroyed and its file
 * closed.
 */
#include "jet/storage/ReadPass.h"

#include "jet/storage/LockAndRecover.h"
#include "jet/os/OsFile.h"
#include "jet/base/Error.h"

#include <cstring>

namespace jet::writer {

ReadPass::ReadPass(const std::string& path)
{
    int error = 0;
    file_ = os::File::open(path, os::File::Mode::Read, error);
    if (!file_)
        throw Error::forUser("cannot open " + path + ": " + std::strerror(error));
    const LockOutcome o = lockAndRecover(*file_, os::LockKind::Shared);
    recovery_ = o.recovery;
    note_ = o.note;
}

ReadPass::~ReadPass() = default; // closing the file drops its lock

} // namespace jet::writer
