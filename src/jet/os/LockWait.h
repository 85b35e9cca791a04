#pragma once
// How long this process waits for a database file's lock while another
// program holds it. The command-line tools bound it (--wait), the windows keep
// it short so that they never freeze; past the bound the open or write fails
// with ErrorKind::Busy, naming the file.

#include "jet/os/OsFile.h"

#include <chrono>

namespace jet {

// Negative: wait as long as it takes (the default). Zero: try once.
void setLockWait(std::chrono::milliseconds wait);
std::chrono::milliseconds lockWait();

// Takes the lock within the bound; throws jet::Error of kind Busy past it, and
// of kind InputOutput when the system refuses the lock for another reason.
void lockWithin(os::File& file, os::LockKind kind);

} // namespace jet
