#pragma once
// Another program run to its end as a child process: its wall time, its
// peak resident memory (from wait4: that of the parent too when the child
// was spawned from a larger parent), and its standard output when asked for.

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double startedMs = 0;  // on the steady clock, just before the spawn
    double wallMs = 0;     // spawn to exit
    double peakRssMb = 0;
    int exitStatus = -1;   // -1 when it did not exit normally
    std::string output;    // standard output, when kept
};

// Runs ARGV (argv[0] a path); standard output is kept or discarded,
// standard error discarded. Throws std::runtime_error when it cannot start.
ChildRun runChild(const std::vector<std::string>& argv, bool keepOutput);

} // namespace bench
