#pragma once
// The splash window's hold: a wait that processes no window events.

namespace platform {
class HoldClock;
}

namespace app {

constexpr double kSplashHoldSeconds = 2.0;

// Waits until the clock has moved forward by `seconds` in all, sleeping
// between readings rather than spinning. A clock that falls back (a clock of
// the time of day does at midnight) does not stretch the hold: only forward
// steps count.
void holdFor(platform::HoldClock& clock, double seconds);

} // namespace app
