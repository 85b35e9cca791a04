#pragma once
// A monotonic clock: it never falls back, not at midnight and not when the
// system time is set.

#include "platform/HoldClock.h"

namespace platform {

class SteadyHoldClock : public HoldClock {
public:
    double seconds() override;
    void sleep(double seconds) override;
};

} // namespace platform
