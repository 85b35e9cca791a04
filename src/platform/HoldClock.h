#pragma once
// The clock that the splash window's hold reads: seconds, with fractions,
// from any fixed starting point, and a way to wait on it without spinning.

namespace platform {

class HoldClock {
public:
    virtual ~HoldClock() = default;
    virtual double seconds() = 0;
    // Blocks the calling thread for about `seconds`; processes no events.
    virtual void sleep(double seconds) = 0;
};

} // namespace platform
