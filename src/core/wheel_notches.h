#pragma once
// A mouse wheel's turns counted in whole notches. A wheel reports each turn in eighths of a
// degree, 120 a notch; a fine wheel reports parts of a notch that add up over several turns.

#include <cstdint>

inline constexpr std::int32_t kWheelNotchDelta = 120;
// The most notches one turn counts either way. A hand spinning a wheel fast gives a few notches a
// turn; a turn reported as more (a faulty device or a synthetic event, up to 2^31 eighths) would
// otherwise zoom or scroll for minutes.
inline constexpr std::int32_t kMostNotchesATurn = 20;

struct WheelNotches {
    std::int64_t remainder = 0;  // the part of a notch turned and not yet counted
};

// Adds a turn of delta to what is left over and returns the whole notches that makes, positive
// away from the user, towards zero when the sum is not a whole number of notches; the rest stays
// for the next turn. More than kMostNotchesATurn either way counts as that many and leaves
// nothing over, so an extreme turn never carries into the next one.
std::int32_t TakeWheelNotches(WheelNotches& wheel, std::int32_t delta);
