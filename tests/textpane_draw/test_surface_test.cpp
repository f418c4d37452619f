// The fixed metrics other modules' tests compute their expectations from.
#include "textpane/test_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The copy includes the terminating zero, since sizeof of the literal counts it.
FontRequest Request(std::int32_t height) {
    FontRequest request{};
    std::memcpy(request.faceName, u"Test", sizeof(u"Test"));
    request.height = height;
    request.weight = kFontWeightNormal;
    return request;
}

TEST(TestSurfaceTest, FitCountsLeadingCharactersWithinTheLimit) {
    TestSurface surface;
    // Advances: letter 8, point 0, space 4, shin 12.
    const char16_t* text = u"\u05D0\u05B8\u05D1 \u05E9";
    // Running advances over aleph, qamats, bet, space, shin are 8, 8, 16, 20, 32, so a limit of 8
    // fits two characters (the zero-width point rides along), 15 still two, 16 three, and 32 all
    // five.
    struct {
        std::int32_t maxExtent;
        std::int32_t fit;
    } const cases[] = {{0, 0}, {7, 0}, {8, 2}, {15, 2}, {16, 3}, {20, 4}, {31, 4}, {32, 5}};
    for (const auto& c : cases) {
        const TextExtent extent = surface.GetTextExtentExPoint(text, 5, c.maxExtent);
        EXPECT_EQ(extent.fit, c.fit) << "max " << c.maxExtent;
        // The fit stops at the limit, but the width always covers all five characters, 32 here.
        EXPECT_EQ(extent.width, 32) << "the width covers every character measured";
    }
    EXPECT_EQ(surface.GetTextExtentExPoint(u"\u05B4", 1, 100).width, 0);
    // With length -1 the test expects the surface to measure up to the terminator, giving one
    // letter of width 8.
    EXPECT_EQ(surface.GetTextExtentExPoint(u"\u00E0", -1, 100).width, 8);
}

TEST(TestSurfaceTest, MetricsFollowTheSelectedFont) {
    TestSurface surface;
    // The default font's tmHeight is 16; after selecting a 20-pixel font it is 25.
    EXPECT_EQ(surface.GetTextMetrics().tmHeight, 16);  // default font: 13 px
    const FontHandle big = surface.CreateFontIndirect(Request(20));
    ASSERT_TRUE(big);
    const FontHandle before = surface.SelectObject(big);
    EXPECT_EQ(surface.GetTextMetrics().tmHeight, 25);
    EXPECT_EQ(surface.GetTextMetrics().tmMaxCharWidth, 12);
    // SelectObject returns the previous font, so selecting it back restores the default metrics.
    EXPECT_EQ(surface.SelectObject(before), big);
    EXPECT_EQ(surface.GetTextMetrics().tmHeight, 16);
}

TEST(TestSurfaceTest, DrawTextRecordsWhereTheCentredTextStands) {
    TestSurface surface;
    surface.SetTextColor(0xFF0000);
    surface.DrawText(u"\u05D0\u05D1", 2, Rect{10, 20, 50, 40});
    const auto draws = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].text, u"\u05D0\u05D1");
    // Two letters of 8 give a width of 16, and the default font is 16 high, so both axes centre to
    // 22.
    EXPECT_EQ(draws[0].x, 22);  // (10 + 50 - 16) / 2
    EXPECT_EQ(draws[0].y, 22);  // (20 + 40 - 16) / 2
    EXPECT_EQ(draws[0].textColour, 0xFF0000u);
}

TEST(TestSurfaceTest, ObjectsSelectAndDeleteLikeTheHandheld) {
    TestSurface surface;
    const PenHandle red = surface.CreatePen(0x0000FF);
    // Selecting a pen returns the one it replaces, here the stock black pen.
    const PenHandle stockBlack = surface.SelectObject(red);
    EXPECT_EQ(stockBlack, surface.GetStockObject(StockPen::Black));
    surface.Rectangle(0, 0, 10, 1);
    EXPECT_EQ(surface.CallsOf(DrawOp::Rectangle)[0].penColour, 0x0000FFu);
    // With no brush selected, the rectangle records a white brush.
    EXPECT_EQ(surface.CallsOf(DrawOp::Rectangle)[0].brushColour, 0xFFFFFFu);

    // A null handle returns null and leaves the red pen selected.
    EXPECT_FALSE(surface.SelectObject(PenHandle{}));  // none selects nothing
    EXPECT_EQ(surface.SelectedPen(), red);
    EXPECT_EQ(surface.SelectObject(stockBlack), red);
    EXPECT_TRUE(surface.DeleteObject(red));
    // A pen can be deleted only once, and stock objects never.
    EXPECT_FALSE(surface.DeleteObject(red)) << "a second delete is reported";
    EXPECT_FALSE(surface.DeleteObject(surface.GetStockObject(StockBrush::White)));
    EXPECT_EQ(surface.LivePenCount(), 0u);

    // With failFonts set, font creation returns a null handle.
    surface.failFonts = true;
    EXPECT_FALSE(surface.CreateFontIndirect(Request(12)));
}

TEST(TestSurfaceTest, WithoutRecordingEveryCallStillMeasuresAndKeepsItsObjects) {
    // The same calls on a recording surface and on one that keeps no list give the same answers.
    const auto play = [](TestSurface& surface) {
        std::vector<std::int32_t> seen;
        const FontHandle font = surface.CreateFontIndirect(Request(20));
        seen.push_back(surface.SelectObject(font).id);
        seen.push_back(surface.GetTextMetrics().tmHeight);
        const TextExtent extent = surface.GetTextExtentExPoint(u"\u05D0 \u05E9", 3, 10);
        seen.insert(seen.end(), {extent.fit, extent.width, extent.height});
        seen.push_back(surface.DrawText(u"ab", 2, Rect{0, 0, 40, 40}));
        seen.push_back(std::int32_t(surface.SetTextColor(0x123456)));
        seen.push_back(std::int32_t(surface.GetTextColor()));
        const BrushHandle brush = surface.CreateSolidBrush(0x00FF00);
        seen.push_back(surface.SelectObject(brush).id);
        seen.push_back(surface.DeleteObject(font));
        seen.push_back(std::int32_t(surface.LiveFontCount()));
        seen.push_back(std::int32_t(surface.LiveBrushCount()));
        return seen;
    };
    TestSurface recording;
    TestSurface silent;
    silent.recordCalls = false;
    // Both surfaces must give identical answers to the same twelve calls; only the recording one
    // keeps a list, nine entries long.
    EXPECT_EQ(play(silent), play(recording));
    EXPECT_TRUE(silent.calls.empty());
    EXPECT_EQ(recording.calls.size(), 9u);
}

}  // namespace
