// The two colour records: the day's must be the colours the reader always drew in, the night's
// must keep every foreground readable on its background.

#include "textpane/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "textpane/pane_display.h"

namespace {

// Relative luminance of an sRGB colour, as the accessibility guidelines define it.
double Luminance(Colour c) {
    // Linearises one 0 to 255 channel. Small values are divided by 12.92, and larger ones go
    // through the 2.4 power curve.
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) +
           0.0722 * channel(GetBValue(c));
}

// The brighter luminance goes on top, so the order of a and b doesn't matter. Black on white gives
// (1 + 0.05) / (0 + 0.05) = 21.
double ContrastRatio(Colour a, Colour b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(PaletteTest, ContrastRatioFollowsTheFormula) {
    EXPECT_NEAR(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
    // A mid grey on white gives about 4.48, just under the 4.5 that later tests require. This
    // shows the threshold is strict.
    EXPECT_NEAR(ContrastRatio(RGB(119, 119, 119), RGB(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(RGB(0, 0, 255), RGB(255, 255, 0)), 8.0, 0.01);
    EXPECT_DOUBLE_EQ(ContrastRatio(RGB(30, 30, 30), RGB(30, 30, 30)), 1.0);
}

// Each foreground and background pair drawn at night must reach a ratio of at least 4.5.
TEST(PaletteTest, EveryNightForegroundIsReadableOnItsBackground) {
    const Palette& p = kNightPalette;
    const struct {
        const char* what;
        Colour foreground;
        Colour background;
    } pairs[] = {
        {"text on the upper pane", p.text, p.paper},
        {"titles on the upper pane", p.title, p.paper},
        {"rules on the upper pane", p.rule, p.paper},
        {"text on the lower area", p.text, p.lowerFill},
        {"titles on the lower area", p.title, p.lowerFill},
        {"rules on the lower area", p.rule, p.lowerFill},
        {"search hit and selection text on their fill", p.hitText, p.hitFill},
        {"banner text on the banner", p.bannerText, p.bannerFill},
        {"the About box's link", p.linkText, p.linkBack},
    };
    for (const auto& pair : pairs)
        EXPECT_GE(ContrastRatio(pair.foreground, pair.background), 4.5) << pair.what;
    // Dark paper and light ink, and the marks that must stand out differ from what is around
    // them.
    EXPECT_LT(Luminance(p.paper), 0.05);
    EXPECT_LT(Luminance(p.lowerFill), 0.05);
    EXPECT_GT(Luminance(p.text), 0.5);
    EXPECT_NE(p.title, p.text);
    // A ratio of 1.5 is enough for a fill band only to be told apart from the paper. Its text is
    // checked against the 4.5 above.
    EXPECT_GE(ContrastRatio(p.hitFill, p.paper), 1.5) << "the hit's band shows on the paper";
    EXPECT_GE(ContrastRatio(p.bannerFill, p.paper), 1.5) << "the banner shows on the paper";
    EXPECT_NE(p.lowerFill, p.paper) << "the two panes stay apart";
}

TEST(PaletteTest, TheDayColoursAreTheHandheldsAndTheDefault) {
    const Palette& p = kDayPalette;
    // 0x00BBGGRR values.
    const struct {
        const char* what;
        Colour colour;
        Colour expected;
    } table[] = {
        {"paper", p.paper, 0xFFFFFF},
        {"text", p.text, 0x000000},
        {"title", p.title, 0xFF0000},
        {"rule", p.rule, 0x000000},
        {"hit text", p.hitText, 0xFF0000},
        {"hit fill", p.hitFill, 0x00FFFF},
        {"lower fill", p.lowerFill, 0xFFFFEE},
        {"separator", p.separator, 0x0000FF},
        {"banner text", p.bannerText, 0x0000FF},
        {"banner fill", p.bannerFill, 0x00FFFF},
        {"banner outer", p.bannerOuter, 0x0000FF},
        {"banner middle", p.bannerMiddle, 0xFFFFFF},
        {"banner inner", p.bannerInner, 0xFF0000},
        {"link text", p.linkText, 0xFF0000},
        {"link background", p.linkBack, 0xFFFFFF},
    };
    // Holds while Palette has only Colour members. Adding a colour to Palette then breaks the
    // build until it gets a row here.
    static_assert(sizeof(Palette) / sizeof(Colour) == sizeof(table) / sizeof(table[0]),
                  "a row per colour");
    for (const auto& row : table) EXPECT_EQ(row.colour, row.expected) << row.what;
    // PaletteFor returns the two constant records themselves, not copies, so comparing addresses
    // is enough.
    EXPECT_EQ(&PaletteFor(false), &kDayPalette);
    EXPECT_EQ(&PaletteFor(true), &kNightPalette);
    // A default DisplayContext starts with the day's colours.
    const DisplayContext fresh;
    EXPECT_EQ(fresh.colours.paper, kDayPalette.paper) << "the day's colours until Night is set";
    EXPECT_EQ(fresh.colours.hitFill, kDayPalette.hitFill);
}

}  // namespace
