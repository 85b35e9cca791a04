#pragma once
// A seam for tests: the process stops (_exit) right after the k-th write or
// flush the engine makes through the operating-system layer, as if killed or
// as if the power failed. With dropUnflushed, every write not yet flushed to
// its file is undone first, as a power cut loses the disk's pending writes
// (SIGKILL keeps them). Counting covers database and journal writes,
// resizes, flushes of files and folders, and the removal of a journal.
//
//   jet::os::fault::arm({.stopAfter = 7, .dropUnflushed = true});
//   jet::os::fault::arm({.failAt = 4}); // the 4th operation fails with EIO

#include <cstdint>

namespace jet::os::fault {

struct Plan {
    std::uint64_t stopAfter = 0; // 0: never stop, only count
    bool dropUnflushed = false;
    int exitCode = 86;
    // 0: none. Else the failAt-th operation is not done and reports
    // failError instead, as a failing disk would (it counts as one).
    std::uint64_t failAt = 0;
    int failError = 5; // EIO
};

void arm(const Plan& plan);
void disarm();
// Writes and flushes counted since the last arm().
std::uint64_t operations();

} // namespace jet::os::fault
