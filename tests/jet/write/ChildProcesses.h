#pragma once
// Child processes that the safety tests set against the process under test.
#include <functional>
#include <string>
#include <sys/types.h>

namespace wfix {

// A writer that dies half way through committing rows, as a crash leaves it:
// a child process opens the dictionary at path (through any of its names),
// inserts `rows` rows of Slovicka in one batch and is stopped by the fault
// seam after the given count of writes and flushes (the journal takes three:
// with 5, the journal is on disk and two pages of the file are written).
// Checks that the child stopped there.
void killWriterMidCommit(const std::string& path, int rows, int stopAfter = 5);

// A child that runs setUp (taking a lock, starting a change...) and, when it
// returns true, stays as it is until killed (at most two minutes). Returns its process number once
// setUp is done, or -1 when it failed.
pid_t holdingChild(const std::function<bool()>& setUp);
// Kills such a child and waits for its end.
void killChild(pid_t pid);

} // namespace wfix
