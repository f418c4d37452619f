/*
 * Checks the banner drawn over a search hit against a test surface that records every drawing
 * call. MakePane lays out a chunk built from records and clears the recorded calls;
 * DrawFoundBanner then draws, and each test reads back the rectangles, fills and texts with their
 * colours. In every case shown, the banner is five one-pixel frames around a filled box holding
 * the title, plus a subtitle line when the chunk has one, centred on the pane just above its
 * bottom. The helpers ReadTitles and DrawFrames are also tested alone.
 */
#include "search/found_banner.h"

#include <gtest/gtest.h>

#include <cstring>

#include "search_fixture.h"
#include "textpane/layout.h"
#include "textpane/pane.h"
#include "textpane/test_surface.h"

namespace {

// Record type passed to Rec to mark a title record; 0xD1 marks a subtitle record in the tests
// below.
constexpr std::uint8_t kTitle = 0xDC;
constexpr Colour kRed = RGB(255, 0, 0);
constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kBlue = RGB(0, 0, 255);
constexpr Colour kYellow = RGB(255, 255, 0);

// On the test surface: letters 8 pixels, the shin 'z' 12, digits 6. Font size 14 makes the
// banner's small font 10 pixels high, a text height of 12.
const std::string kTitle50 = "abcdz1";

// One outline drawn on the surface with the pen it used, so a test can compare both against an
// expected list in drawing order.
struct Frame {
    Rect rect;
    Colour pen;
};

bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class BannerTest : public ::testing::Test {
  protected:
    // Builds a pane at x, y of size w by h with font size 14 and lays out the records as one
    // chunk. It then clears the recorded calls so that only what DrawFoundBanner draws is left to
    // check. The bytes are copied into a fresh allocation because LayoutPane is handed the text by
    // move.
    void MakePane(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  const std::vector<std::string>& records) {
        PaneSettings settings{};
        settings.fontSize = 14;
        settings.FontAsciiBase = 1488;
        const Rect rect{x, y, x + w, y + h};
        pane = CreatePane(&surface, &display, &rect, settings, 100);
        ASSERT_TRUE(pane);
        const std::vector<std::uint8_t> bytes = Chunk(records);
        Owned<std::uint8_t> text = TryAllocateArray<std::uint8_t>(bytes.size());
        std::memcpy(text.get(), bytes.data(), bytes.size());
        LayoutPane(pane.get(), std::move(text), bytes.size());
        surface.ClearCalls();
    }

    // Every outline drawn since the last clear, in drawing order; a rectangle drawn with no pen
    // records 0xDEAD as its pen.
    std::vector<Frame> Frames() const {
        std::vector<Frame> frames;
        for (const DrawCall& call : surface.CallsOf(DrawOp::Rectangle))
            frames.push_back({call.rect, call.penColour.value_or(0xDEAD)});
        return frames;
    }

    TestSurface surface;
    DisplayContext display;
    PaneHandle pane;
};

TEST_F(BannerTest, TheExampleBoxAndTitleLandOnTheirPixels) {
    MakePane(10, 30, 200, 100, {Rec(kTitle50, kTitle), Rec("xyz")});
    const BkMode modeBefore = surface.GetBkMode();
    const FontHandle fontBefore = surface.SelectedFont();
    DrawFoundBanner(pane.get());

    const std::vector<Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 5u);
    // The pane spans x 10 to 210, centre 110. The fill is the 50-pixel title plus 11 pixels on
    // each side, 72 wide from 74 to 146, and 12 high. Each of the five frames adds one pixel on
    // every side, giving 69 to 151 and 106 to 128, two pixels above the pane's bottom at 130.
    const Frame expected[] = {{{69, 106, 151, 128}, kRed},
                              {{70, 107, 150, 127}, kRed},
                              {{71, 108, 149, 126}, kWhite},
                              {{72, 109, 148, 125}, kBlue},
                              {{73, 110, 147, 124}, kBlue}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(frames[i].rect == expected[i].rect) << "frame " << i;
        EXPECT_EQ(frames[i].pen, expected[i].pen) << "frame " << i;
    }
    const std::vector<DrawCall> fills = surface.CallsOf(DrawOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_TRUE(fills[0].rect == (Rect{74, 111, 146, 123}));
    EXPECT_EQ(fills[0].colour, kYellow);

    const std::vector<DrawCall> texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    // The title sits inside the fill at 74 + 11 = 85, running to 135.
    EXPECT_TRUE(texts[0].rect == (Rect{85, 111, 135, 123}));
    EXPECT_EQ(texts[0].text, u"\u05D0\u05D1\u05D2\u05D3\u05E91");
    EXPECT_EQ(texts[0].textColour, kRed);
    EXPECT_EQ(texts[0].bkColour, kYellow);
    EXPECT_EQ(texts[0].bkMode, BkMode::Opaque);

    // Everything made is deleted, and the surface is left as it was found.
    EXPECT_EQ(surface.LivePenCount(), 0u);
    EXPECT_EQ(surface.LiveBrushCount(), 0u);
    EXPECT_EQ(surface.GetBkMode(), modeBefore);
    EXPECT_EQ(surface.SelectedFont(), fontBefore);
}

TEST_F(BannerTest, AtNightTheSameBoxTakesTheNightColours) {
    display.colours = kNightPalette;
    MakePane(10, 30, 200, 100, {Rec(kTitle50, kTitle), Rec("xyz")});
    DrawFoundBanner(pane.get());
    const Palette& night = kNightPalette;
    const std::vector<Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 5u);
    // Night colours keep the day order: two outer frames, one middle, two inner.
    const Colour pens[] = {night.bannerOuter, night.bannerOuter, night.bannerMiddle,
                           night.bannerInner, night.bannerInner};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(frames[i].pen, pens[i]) << "frame " << i;
    EXPECT_TRUE(frames[0].rect == (Rect{69, 106, 151, 128}));
    const std::vector<DrawCall> fills = surface.CallsOf(DrawOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, night.bannerFill);
    const std::vector<DrawCall> texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].textColour, night.bannerText);
    EXPECT_EQ(texts[0].bkColour, night.bannerFill);
}

TEST_F(BannerTest, ATitleWiderThanThePaneIsCutAtItsEndAndTheBoxTakesThePaneWidth) {
    // 12 letters of 8 pixels in a pane 60 wide: 7 fit (56 pixels). The title is read from its
    // last stored code, so the 7 kept are the last stored, and the first 5 are cut.
    const std::u16string firstSevenRead = u"\u05D5\u05D6\u05D7\u05D8\u05D9\u05DA\u05DB";
    struct Case {
        std::string title;
        std::u16string shown;
    };
    const Case cases[] = {
        {"abcdefghijkl", firstSevenRead},
        // A point is stored before its letter: the cut keeps the qamats of "f" with it.
        {std::string("abcde") + kQamats + "fghijkl", u"\u05B8" + firstSevenRead},
        // ...and drops the hiriq of the "e" it cuts.
        {std::string("abcd") + kHiriq + "efghijkl", firstSevenRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MakePane(10, 30, 60, 100, {Rec(c.title, kTitle)});
        DrawFoundBanner(pane.get());
        const std::vector<Frame> frames = Frames();
        ASSERT_EQ(frames.size(), 5u);
        // The frame is clamped to the pane's own 10 to 70, and the title's rect is centred on 40,
        // 28 pixels each side, so it runs past the fill.
        EXPECT_TRUE(frames[0].rect == (Rect{10, 106, 70, 128}));
        const std::vector<DrawCall> texts = surface.CallsOf(DrawOp::DrawText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.shown);
        // The inner box is 50 wide; the 56-pixel title starts 3 pixels left of it.
        EXPECT_TRUE(texts[0].rect == (Rect{12, 111, 68, 123}));
    }
}

TEST_F(BannerTest, ASubtitleAddsALineUnderTheTitleEachCentredByItsOwnWidth) {
    // The box keeps the width set by the wider title, 72, and grows upward by the subtitle's
    // 12-pixel line. The title moves from 111 up to 99 and the subtitle takes the title's old row.
    MakePane(10, 30, 200, 100, {Rec(kTitle50, kTitle), Rec("ab", 0xD1), Rec("xyz")});
    DrawFoundBanner(pane.get());
    const std::vector<Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_TRUE(frames[0].rect == (Rect{69, 94, 151, 128}));  // 12 pixels higher
    const std::vector<DrawCall> texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].rect == (Rect{85, 99, 135, 111}));
    EXPECT_TRUE(texts[1].rect == (Rect{102, 111, 118, 123}));  // 16 wide, centred in 72
}

TEST_F(BannerTest, ACommentaryShowsOnlyItsFirstTitle) {
    // Of two title records only the first is drawn: the single text call has the six codes of
    // kTitle50, not the two of "ab".
    MakePane(10, 30, 200, 100, {Rec(kTitle50, kTitle), Rec("ab", kTitle), Rec("xyz")});
    DrawFoundBanner(pane.get());
    const std::vector<DrawCall> texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.size(), kTitle50.size());
}

TEST_F(BannerTest, NoTitleNoBanner) {
    // A title record that follows a plain record is not taken, so nothing at all is drawn; a null
    // pane is also accepted and draws nothing.
    MakePane(10, 30, 200, 100, {Rec("abc"), Rec("ab", kTitle)});
    DrawFoundBanner(pane.get());
    EXPECT_TRUE(surface.calls.empty());
    DrawFoundBanner(nullptr);
}

TEST(ReadTitles, FindsTitleAndSubtitleOrEitherAlone) {
    // Each record takes its codes plus three bytes: "ab" starts at offset 2 and its record ends
    // before offset 5, so the subtitle "cde" starts at 5 + 2 = 7.
    const std::vector<std::uint8_t> both = Chunk({Rec("ab", kTitle), Rec("cde", 0xD1)});
    const std::vector<std::uint8_t> subOnly = Chunk({Rec("cde", 0xD1), Rec("x")});
    TitleRun title;
    TitleRun subtitle;
    ReadTitles(both.data(), both.size(), &title, &subtitle);
    EXPECT_EQ(title.codes, both.data() + 2);
    EXPECT_EQ(title.count, 2);
    EXPECT_EQ(subtitle.codes, both.data() + 7);
    EXPECT_EQ(subtitle.count, 3);
    // Either output may be null. With no title record first, the title is reset to count 0 even
    // though it still held the earlier result.
    ReadTitles(subOnly.data(), subOnly.size(), &title, nullptr);
    EXPECT_EQ(title.count, 0);
    ReadTitles(subOnly.data(), subOnly.size(), nullptr, &subtitle);
    EXPECT_EQ(subtitle.codes, subOnly.data() + 2);
    EXPECT_EQ(subtitle.count, 3);
}

TEST(DrawFrames, ShrinksTheRectangleAlsoWithoutAPen) {
    TestSurface surface;
    Rect rect{0, 0, 20, 10};
    // Each frame shrinks the rectangle by one pixel on every side: 2 frames turn 0, 0, 20, 10 into
    // 2, 2, 18, 8.
    DrawFrames(surface, rect, kRed, 2);
    EXPECT_EQ(surface.CountOf(DrawOp::Rectangle), 2u);
    EXPECT_TRUE(rect == (Rect{2, 2, 18, 8}));
    // With pen creation failing nothing is drawn, yet the rectangle still shrinks by 3 to 5, 5,
    // 15, 5, a box of zero height.
    surface.failPens = true;
    DrawFrames(surface, rect, kBlue, 3);
    EXPECT_EQ(surface.CountOf(DrawOp::Rectangle), 2u);
    EXPECT_TRUE(rect == (Rect{5, 5, 15, 5}));
}

}  // namespace
