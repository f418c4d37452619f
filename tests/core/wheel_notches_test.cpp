// Wheel turns counted in notches: parts of a notch add up, and no turn, however large, wraps
// round to the other way or carries into the next turn.
#include "core/wheel_notches.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(WheelNotches, TurnsAddUpToWholeNotchesWithinTheMostATurnCounts) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> turns;
        std::vector<std::int32_t> notches;  // counted after each turn
    };
    const Case cases[] = {
        {"a notch each way", {120, -120, 240, -360}, {1, -1, 2, -3}},
        {"parts of a notch add up", {60, 59, 1, -30, -91}, {0, 0, 1, 0, -1}},
        {"a part left over goes with the next turn", {100, 260, -10}, {0, 3, 0}},
        {"the most a turn counts", {2400, 2519, -2519, -2400}, {20, 20, -20, -20}},
        {"more counts as the most and leaves nothing over",
         {2520, 119, -2640, -119},
         {20, 0, -20, 0}},
        {"the largest turns, again and again",
         {INT_MAX, INT_MAX, 1, INT_MAX, 119},
         {20, 20, 0, 20, 0}},
        {"the largest turns down", {INT_MIN, INT_MIN, -1, INT_MIN, -119}, {-20, -20, 0, -20, 0}},
        {"from one end to the other",
         {119, INT_MIN, -119, INT_MAX, 119, INT_MAX},
         {0, -20, 0, 20, 0, 20}},
        {"a part left over before the largest turn", {-119, INT_MAX, 119}, {0, 20, 0}},
    };
    for (const Case& c : cases) {
        WheelNotches wheel;
        std::vector<std::int32_t> counted;
        for (const std::int32_t turn : c.turns) counted.push_back(TakeWheelNotches(wheel, turn));
        EXPECT_EQ(counted, c.notches) << c.name;
        EXPECT_LT(wheel.remainder, kWheelNotchDelta) << c.name;
        EXPECT_GT(wheel.remainder, -kWheelNotchDelta) << c.name;
    }
}

}  // namespace
