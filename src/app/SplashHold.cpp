#include "app/SplashHold.h"

#include "platform/HoldClock.h"

namespace app {

void holdFor(platform::HoldClock& clock, double seconds)
{
    double previous = clock.seconds();
    double elapsed = 0.0;
    while (elapsed < seconds) {
        clock.sleep(seconds - elapsed);
        const double now = clock.seconds();
        if (now > previous)
            elapsed += now - previous;
        previous = now;
    }
}

} // namespace app
