#include "platform/ProcessEnd.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {

namespace {

// Flushes a stream unless another thread holds it. The speech library reads
// its engine's answers through a stream of its own and keeps that stream
// locked while it waits; a flush of every stream (what exit() and
// fflush(nullptr) do) would wait for an engine that may never answer.
void flushIfFree(std::FILE* stream)
{
    if (ftrylockfile(stream) != 0)
        return;
    std::fflush(stream);
    funlockfile(stream);
}

} // namespace

void ProcessEnd::end(int exitStatus)
{
    // Files the program writes are complete before it gets here (the settings
    // are committed synchronously); only the standard streams need flushing,
    // and a flush that blocks (a full pipe, a terminal on hold) may not keep
    // the program alive: a watchdog ends it after half a second whatever the
    // flush does. _Exit skips Qt's teardown, which would otherwise run window
    // code and wait for the speech thread.
    std::thread([exitStatus] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::_Exit(exitStatus);
    }).detach();
    flushIfFree(stdout);
    flushIfFree(stderr);
    std::_Exit(exitStatus);
}

} // namespace platform
