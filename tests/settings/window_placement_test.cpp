// The stored window placement: its text both ways, and when it would put the window where nobody
// could see or move it.

#include "settings/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Failures name the four numbers rather than the record's bytes.
void PrintTo(const WindowPlacement& p, std::ostream* os) {
    *os << p.left << "," << p.top << "," << p.width << "," << p.height;
}

namespace {

// Accepted texts are four decimal integers joined by commas, the two positions in -32768 to 32767
// and the two sides in 1 to 32767; spaces, empty or sign-only fields, stray characters, too many
// digits and a wrong field count all fail.
TEST(WindowPlacementText, ReadsFourNumbersWithinTheirRangesAndNothingElse) {
    struct Case {
        const char16_t* text;
        std::optional<WindowPlacement> expected;
    };
    const Case cases[] = {
        {u"100,50,480,640", WindowPlacement{100, 50, 480, 640}},
        {u"-1920,-8,800,600", WindowPlacement{-1920, -8, 800, 600}},
        {u"-32768,32767,1,32767", WindowPlacement{-32768, 32767, 1, 32767}},
        {u"0,0,0,640", std::nullopt},  // a side of 0
        {u"0,0,480,-640", std::nullopt},
        {u"-32769,0,480,640", std::nullopt},
        {u"0,0,32768,640", std::nullopt},
        {u"0,0,480", std::nullopt},
        {u"0,0,480,640,7", std::nullopt},
        {u"0,0,480,640,", std::nullopt},
        {u"0, 0,480,640", std::nullopt},
        {u"0,,480,640", std::nullopt},
        {u"0,-,480,640", std::nullopt},
        {u"0,0,480x,640", std::nullopt},
        {u"0,0,0000480,640", std::nullopt},  // more digits than any coordinate has
        {u"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::u16string text = c.text;
        // The texts are ASCII only, so narrowing them unit by unit names the failing case
        // readably.
        EXPECT_EQ(ParseWindowPlacement(text), c.expected) << std::string(text.begin(), text.end());
        EXPECT_EQ(IsWindowPlacementText(text), c.expected.has_value());
        if (c.expected) {
            // Every accepted text here must come back unchanged, so the writer produces the same
            // form the parser demands.
            EXPECT_EQ(WindowPlacementText(*c.expected), text);
        }
    }
}

// Screens are left, top, right, bottom, so the first spans 0 to 1920 across and 30 to 1080 down,
// the second 1920 to 3200 and 200 to 1000. The cases probe a 48-pixel threshold: at left 1872 a
// 480-wide window has 1920 - 1872 = 48 columns on the first screen, at 1873 only 47, and its top
// of 100 lies above the second, so the second cannot count.
TEST(WindowPlacementScreens, AWindowOffEveryScreenOrOutOfReachIsNotPlaced) {
    // Two screens side by side, the left one with a 30-pixel panel at its top, the right one
    // shorter and standing lower.
    const std::vector<ScreenArea> two{{0, 30, 1920, 1080}, {1920, 200, 3200, 1000}};
    // opens is left unset for placements that open as stored, so most cases give only three
    // fields.
    struct Case {
        WindowPlacement placement;
        bool shows;
        const char* why;
        // Where it opens when it shows; none: where it was stored.
        std::optional<WindowPlacement> opens = std::nullopt;
    };
    // Worked: {3190, 990, 10, 10} is grown to 320 x 240 and shifted so its right and bottom meet
    // the second screen's 3200 and 1000, giving 2880, 760; {2000, 300, 2000, 100} is cut to the
    // second's width of 1280 at its left of 1920 and grown to a height of 240, and 300 + 240 stays
    // within 1000.
    const Case cases[] = {
        {{100, 50, 480, 640}, true, "inside the first"},
        {{2000, 300, 480, 640}, true, "inside the second"},
        {{1700, 100, 480, 640}, true, "across both, mostly on the first"},
        {{1900, 300, 480, 640}, true, "across both, its top edge on the second"},
        {{1872, 100, 480, 640}, true, "48 pixels on the first"},
        {{1873, 100, 480, 640}, false, "47 pixels on the first, its top above the second"},
        {{3153, 300, 480, 640}, false, "47 pixels on the second"},
        {{3152, 300, 480, 640}, true, "48 pixels on the second"},
        {{-432, 100, 480, 640}, true, "48 pixels at the left edge"},
        {{-433, 100, 480, 640}, false, "47 pixels at the left edge"},
        {{100, 1032, 480, 640}, true, "48 rows above the bottom"},
        {{100, 1033, 480, 640}, false, "47 rows above the bottom"},
        {{100, 20, 480, 640}, false, "its top edge under the panel"},
        {{100, 30, 480, 640}, true, "its top edge right under the panel"},
        {{2000, 150, 480, 640}, false, "its top edge above the second screen"},
        {{5000, 5000, 480, 640}, false, "far off"},
        {{32767, 32767, 32767, 32767}, false, "at the far ends of the ranges"},
        {{3190, 990, 10, 10},
         true,
         "a small window wholly on the second",
         WindowPlacement{2880, 760, 320, 240}},
        {{3191, 990, 10, 10}, false, "a small window partly off"},
        {{100, 50, 20, 20},
         true,
         "too small: grown to the smallest usable size",
         WindowPlacement{100, 50, 320, 240}},
        {{100, 50, 319, 240}, true, "a pixel too narrow", WindowPlacement{100, 50, 320, 240}},
        {{100, 50, 320, 240}, true, "the smallest usable size"},
        {{0, 30, 3000, 3000},
         true,
         "larger than the first: its whole area",
         WindowPlacement{0, 30, 1920, 1050}},
        {{0, 30, 32767, 32767},
         true,
         "the largest sides stored: the first's whole area",
         WindowPlacement{0, 30, 1920, 1050}},
        {{1000, 500, 3000, 3000},
         true,
         "larger, further in: moved back onto the area",
         WindowPlacement{0, 30, 1920, 1050}},
        {{1700, 100, 480, 3000},
         true,
         "too tall: cut to the area, its left kept",
         WindowPlacement{1700, 30, 480, 1050}},
        {{2000, 300, 2000, 100},
         true,
         "on the second, too wide and too low",
         WindowPlacement{1920, 300, 1280, 240}},
    };
    // PlacementToOpen must give nothing exactly where ShowsOnAScreen is false, and otherwise the
    // opens value or the stored placement.
    for (const Case& c : cases) {
        EXPECT_EQ(ShowsOnAScreen(c.placement, two), c.shows) << c.why;
        const std::optional<WindowPlacement> expected =
            c.shows ? c.opens.value_or(c.placement) : std::optional<WindowPlacement>();
        EXPECT_EQ(PlacementToOpen(c.placement, two), expected) << c.why;
    }
    // With an empty screen list no placement shows, not even one with the largest sides.
    EXPECT_FALSE(ShowsOnAScreen({100, 50, 480, 640}, {})) << "no screen at all";
    EXPECT_EQ(PlacementToOpen({0, 0, 32767, 32767}, {}), std::nullopt) << "no screen at all";

    // One small screen: a stored 3000 x 3000 gets the screen, a 20 x 20 the smallest size, and a
    // screen smaller than that size its whole area.
    const std::vector<ScreenArea> small{{0, 0, 800, 800}};
    EXPECT_EQ(PlacementToOpen({0, 0, 3000, 3000}, small), (WindowPlacement{0, 0, 800, 800}));
    // At 10, 10 the grown 320 x 240 still ends at 330, 250, inside the screen, so its corner is
    // kept.
    EXPECT_EQ(PlacementToOpen({10, 10, 20, 20}, small), (WindowPlacement{10, 10, 320, 240}));
    const std::vector<ScreenArea> tiny{{0, 0, 200, 100}};
    // The tiny screen is smaller than 320 x 240 on both sides, so the window takes its whole area
    // from 0, 0 instead of staying at 10, 10.
    EXPECT_EQ(PlacementToOpen({10, 10, 20, 20}, tiny), (WindowPlacement{0, 0, 200, 100}));
}

}  // namespace
