#include "core/wheel_notches.h"

std::int32_t TakeWheelNotches(WheelNotches& wheel, std::int32_t delta) {
    // The remainder stays below a notch, so the sum of it and any 32-bit turn fits.
    const std::int64_t turned = wheel.remainder + delta;
    const std::int64_t notches = turned / kWheelNotchDelta;
    if (notches > kMostNotchesATurn || notches < -kMostNotchesATurn) {
        wheel.remainder = 0;
        return notches > 0 ? kMostNotchesATurn : -kMostNotchesATurn;
    }
    wheel.remainder = turned - notches * kWheelNotchDelta;
    return static_cast<std::int32_t>(notches);
}
