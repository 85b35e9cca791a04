/*
 * Reads the steady clock as fractional seconds and sleeps the calling thread; a zero or negative
 * wait returns at once.
 */
#include "platform/SteadyHoldClock.h"

#include <chrono>
#include <thread>

namespace platform {

double SteadyHoldClock::seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyHoldClock::sleep(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace platform
