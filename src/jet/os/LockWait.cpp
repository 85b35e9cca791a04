/*
 * Keeps one process-wide wait bound in an atomic, which defaults to -1 (wait as long as it takes),
 * and takes a file's lock within it. With no bound it makes one blocking call. With a bound it
 * makes non-blocking attempts, pausing 1 ms, then doubling up to 20 ms, until the deadline passes;
 * then it throws a Busy error.
 */
#include "jet/os/LockWait.h"

#include "jet/base/Error.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace jet {

namespace {
std::atomic<long long> waitMs{-1};

std::string secondsText(std::chrono::milliseconds ms)
{
    // Rounds to tenths: 1249 ms gives 12 tenths and "1.2 s", while 2000 ms gives 20 tenths and "2
    // s".
    const long long tenths = (ms.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : std::string()) + " s";
}
} // namespace

void setLockWait(std::chrono::milliseconds wait) { waitMs.store(wait.count()); }

std::chrono::milliseconds lockWait() { return std::chrono::milliseconds(waitMs.load()); }

void lockWithin(os::File& file, os::LockKind kind)
{
    const auto bound = lockWait();
    if (bound.count() < 0) {
        if (int e = file.lock(kind, true))
            throw Error(file.path(), std::string("cannot lock: ") + std::strerror(e), ErrorKind::InputOutput);
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const int e = file.lock(kind, false);
        if (e == 0)
            return;
        // Only the codes of a lock held elsewhere, or an interrupted call, lead to another try;
        // any other code is a real failure.
        if (e != EAGAIN && e != EACCES && e != EINTR)
            throw Error(file.path(), std::string("cannot lock: ") + std::strerror(e), ErrorKind::InputOutput);
        const auto now = Clock::now();
        if (now >= deadline)
            throw Error(file.path(),
                        "is in use by another program" +
                            (bound.count() > 0 ? " (waited " + secondsText(bound) + " for it)" : std::string()),
                        ErrorKind::Busy);
        // The last pause is cut to the time left, so the wait ends near the deadline; with a zero
        // bound the first failed try throws at once and the message names no wait.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

} // namespace jet
