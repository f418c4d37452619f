// The main window's frame: pane and scroll-bar geometry, the lower frame's painting, what each
// repaint flag draws, and when the scroll bars follow the panes.

#include <algorithm>
#include <functional>

#include "app/commands.h"
#include "app/main_window.h"
#include "app_fixture.h"

namespace {

struct PaneRect {
    std::int32_t left, top, width, height;
    friend bool operator==(const PaneRect&, const PaneRect&) = default;
};

PaneRect RectOf(const TextPane* pane) {
    return {pane->left, pane->top, pane->width, pane->height};
}

// Where a recorded text call put its text.
std::int32_t TextTop(const DrawCall& call) {
    return call.hasRect ? call.rect.top : call.y;
}

bool IsText(const DrawCall& call) {
    return call.op == DrawOp::DrawText || call.op == DrawOp::ExtTextOut;
}

std::vector<DrawCall> FrameRectangles(const TestSurface& surface) {
    return surface.CallsOf(DrawOp::Rectangle);
}

class FrameTest : public AppTest {
  protected:
    void StartWith(std::int32_t gutter, std::int32_t section, std::int32_t width,
                   std::int32_t height) {
        WriteSettingNumber(kBottomSectionValue, static_cast<std::uint32_t>(section));
        StoreFaceName();
        SetGutter(gutter);
        window.client = {0, 0, width, height};
        window.outer = {0, 0, width, height};
        StartUp(app, window, kShowNormal, [] { return 0; });
        HandleSize(app, width, height);
    }
    void SetGutter(std::int32_t gutter) {
        // SurroundingGutter lives under the maker's key.
        CurrentSettingsStore()->WriteValue(MakerKey, kSurroundingGutterValue, ValueType::kNumber,
                                           reinterpret_cast<const std::uint8_t*>(&gutter),
                                           sizeof gutter);
    }
};

}  // namespace

// The layout the window shows for a client area W x H, gutter g and fraction code, with k = 26
// and s = 13: h = H - 2g - k and b = h * tens / units.
struct GeometryCase {
    std::int32_t width, height, gutter, section;
};

class FrameGeometryTest : public FrameTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(FrameGeometryTest, PanesScrollBarsAndFrameFollowTheSizeGutterAndFraction) {
    const auto [W, H, g, code] = GetParam();
    StartWith(g, code, W, H);
    const std::int32_t k = 26, s = 13;
    const std::int32_t h = H - 2 * g - k;
    const std::int32_t b = h * (code / 10) / (code % 10);

    EXPECT_EQ(RectOf(app.TopPane.get()), (PaneRect{g, k + g, W - 2 * g - s, h - b - 2}));
    EXPECT_EQ(RectOf(app.BottomPane.get()),
              (PaneRect{g, H - g - b + 1 + g / 2, W - 2 * g - s, b - 1}));
    // The upper bar starts below the command strip and ends at the separator.
    EXPECT_EQ(window.scrollBarMoves[ScrollBarId::Top], (ScrollBarMove{W - s, k, s, h - b + g - 2}));
    EXPECT_EQ(window.scrollBarMoves[ScrollBarId::Bottom],
              (ScrollBarMove{W - s, H - g - b - 1, s, b + g + 1}));
    EXPECT_EQ(app.DialogHeight, H - 3 * g);
    EXPECT_EQ(app.DialogWidth, W - 2 * g);

    window.surface.ClearCalls();
    PaintBottomFrame(app, &window.surface);
    const auto rectangles = FrameRectangles(window.surface);
    ASSERT_GE(rectangles.size(), 2u);
    // The fill, then the one-pixel red separator across the full width.
    EXPECT_EQ(rectangles[0].rect.left, 0);
    EXPECT_EQ(rectangles[0].rect.top, H - g - b - 1);
    EXPECT_EQ(rectangles[0].rect.right, W - s);
    EXPECT_EQ(rectangles[0].rect.bottom, H);
    EXPECT_EQ(rectangles[1].rect.left, 0);
    EXPECT_EQ(rectangles[1].rect.top, H - g - b - 2);
    EXPECT_EQ(rectangles[1].rect.right, W);
    EXPECT_EQ(rectangles[1].rect.bottom, H - g - b - 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameGeometryTest,
                         ::testing::Values(GeometryCase{640, 240, 0, 12},
                                           GeometryCase{640, 240, 4, 12},
                                           GeometryCase{480, 320, 3, 14},
                                           GeometryCase{640, 240, 0, 34},
                                           GeometryCase{320, 200, 5, 23}));

TEST_F(FrameTest, DefaultFractionOn640By240) {
    StartWith(0, 12, 640, 240);
    EXPECT_EQ(RectOf(app.TopPane.get()), (PaneRect{0, 26, 627, 105}));
    EXPECT_EQ(RectOf(app.BottomPane.get()), (PaneRect{0, 134, 627, 106}));
    window.surface.ClearCalls();
    PaintBottomFrame(app, &window.surface);
    EXPECT_EQ(FrameRectangles(window.surface)[1].rect.top, 131);  // the separator
}

TEST_F(FrameTest, NoneGivesTheUpperPaneEverythingAndTheLowerPaneKeepsItsSize) {
    StartWith(0, 12, 640, 240);
    HandleCommand(app, kCmdBottomNone);
    EXPECT_EQ(BottomHeight(app, 214), 0);
    EXPECT_EQ(RectOf(app.TopPane.get()), (PaneRect{0, 26, 627, 212}));
    // Height -1 is refused: the lower pane keeps its size, moved to the bottom edge.
    EXPECT_EQ(RectOf(app.BottomPane.get()), (PaneRect{0, 241, 627, 106}));
    EXPECT_EQ(window.scrollBarMoves[ScrollBarId::Bottom], (ScrollBarMove{627, 239, 13, 108}));

    window.surface.ClearCalls();
    PaintBottomFrame(app, &window.surface);
    const auto rectangles = FrameRectangles(window.surface);
    EXPECT_EQ(rectangles[0].rect.top, 239);  // a strip to the bottom edge
    EXPECT_EQ(rectangles[0].rect.bottom, 240);
    EXPECT_EQ(rectangles[1].rect.top, 238);  // the red line just above it
}

TEST_F(FrameTest, AGutterThatDoesNotFitIsNotTakenOff) {
    // 2g = 120: less than the width 640, not less than the height 100.
    StartWith(60, 12, 640, 100);
    EXPECT_EQ(RectOf(app.TopPane.get()), (PaneRect{60, 26, 507, 35}));
    EXPECT_EQ(app.DialogHeight, 100);
    EXPECT_EQ(app.DialogWidth, 640 - 120);

    // 2g = 128 fits neither way in 120 x 100.
    FakeWindowServices otherWindow;  // outlives the panes drawn on it
    otherWindow.client = {0, 0, 120, 100};
    otherWindow.outer = {0, 0, 120, 100};
    AppState other;
    SetGutter(64);
    StartUp(other, otherWindow, kShowNormal, [] { return 0; });
    HandleSize(other, 120, 100);
    EXPECT_EQ(RectOf(other.TopPane.get()), (PaneRect{0, 26, 107, 35}));
    DestroyMainWindow(other);
}

TEST(BottomHeightTest, TensOverUnitsOfTheHeightAndNeverADivisionByZero) {
    struct Case {
        std::int32_t section, h, expected;
    };
    for (const Case c :
         {Case{12, 214, 107}, Case{13, 214, 71}, Case{14, 214, 53}, Case{23, 214, 142},
          Case{34, 214, 160}, Case{1, 214, 0}, Case{10, 214, 0}, Case{0, 214, 0}, Case{12, 0, 0}}) {
        AppState app;
        app.BottomSection = c.section;
        EXPECT_EQ(BottomHeight(app, c.h), c.expected) << "code " << c.section;
    }
}

TEST_F(FrameTest, BeforeTheFirstSizeNotificationOnlyTheSizeIsRemembered) {
    AppState bare;
    bare.Services = &window;
    RelayoutPanes(bare, (240u << 16) | 640u);
    EXPECT_EQ(bare.LastSize.width, 640);
    EXPECT_EQ(bare.LastSize.height, 240);
    EXPECT_EQ(bare.DialogHeight, 240);
    EXPECT_TRUE(window.scrollBarMoves.empty());
}

TEST_F(FrameTest, PaintBottomFrameFillsDrawsTheRedLineAndPutsTheTextOnTheFill) {
    StartWith(0, 12, 640, 240);
    const std::size_t pens = window.surface.LivePenCount();
    const std::size_t brushes = window.surface.LiveBrushCount();
    const BkMode modeBefore = window.surface.GetBkMode();
    window.surface.ClearCalls();
    PaintBottomFrame(app, &window.surface);

    const auto rectangles = FrameRectangles(window.surface);
    ASSERT_GE(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0].penColour, 0x00FFFFEEu);
    EXPECT_EQ(rectangles[0].brushColour, 0x00FFFFEEu);
    EXPECT_EQ(rectangles[1].penColour, 0x000000FFu);
    // The lower pane's text is drawn, transparently, below the line.
    std::size_t texts = 0;
    for (const DrawCall& call : window.surface.calls) {
        if (!IsText(call)) continue;
        ++texts;
        EXPECT_EQ(call.bkMode, BkMode::Transparent);
        EXPECT_GE(TextTop(call), 134);
    }
    EXPECT_GT(texts, 0u);
    // Everything made is deleted, and the mode restored.
    EXPECT_EQ(window.surface.LivePenCount(), pens);
    EXPECT_EQ(window.surface.LiveBrushCount(), brushes);
    EXPECT_EQ(window.surface.GetBkMode(), modeBefore);
}

// What each repaint value in use draws on a painted window: the upper pane, its white erase, the
// lower frame. Without the erase bit the upper pane is drawn only if it changed, since text drawn
// again over itself would thicken.
struct RepaintCase {
    RepaintFlags flags;
    bool top, erase, bottom;
};

class RepaintTest : public FrameTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(RepaintTest, DrawsWhatTheFlagsSelect) {
    const RepaintCase c = GetParam();
    StartWith(0, 12, 640, 240);
    RepaintPanes(app, kRepaintWindow);
    window.surface.ClearCalls();
    const std::size_t scrollUpdates = window.Count("SetScrollInfo");
    RepaintPanes(app, c.flags);

    bool top = false, erase = false, bottom = false;
    for (const DrawCall& call : window.surface.calls) {
        if (IsText(call) && TextTop(call) >= 26 && TextTop(call) < 131) top = true;
        if (call.op == DrawOp::FillRect && call.rect.left == 0 && call.rect.top == 26 &&
            call.colour == 0xFFFFFF)
            erase = true;
        if (call.op == DrawOp::Rectangle && call.brushColour == 0x00FFFFEEu) bottom = true;
    }
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(erase, c.erase);
    EXPECT_EQ(bottom, c.bottom);
    // Both scroll bars follow, whatever was drawn.
    EXPECT_EQ(window.Count("SetScrollInfo"), scrollUpdates + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, RepaintTest,
    ::testing::Values(RepaintCase{0x1FF, true, true, true}, RepaintCase{0x3FF, true, true, true},
                      RepaintCase{0xFF, false, false, true}, RepaintCase{0x101, true, true, false},
                      RepaintCase{0x102, false, false, true}, RepaintCase{3, false, false, true},
                      RepaintCase{2, false, false, true}, RepaintCase{0x100, false, false, false}));

// A request without erasing after the upper pane changed (moved, a new hit, a new text) erases
// and draws it; once drawn, the same request draws nothing more.
TEST_F(FrameTest, AnUpperPaneThatChangedIsErasedEvenWithoutTheEraseBit) {
    StartWith(0, 12, 640, 240);
    RepaintPanes(app, kRepaintWindow);
    const std::function<void()> changes[] = {
        [&] { app.TopPane->topRow += 1; },
        [&] { app.TopPane->hitStart = 10, app.TopPane->hitEnd = 20; },
        [&] {
            std::size_t length = 0;
            Owned<std::uint8_t> text = LoadAppChunk(app, 3, &length);
            LayoutPane(app.TopPane.get(), std::move(text), length);
        },
    };
    for (const auto& change : changes) {
        change();
        window.surface.ClearCalls();
        RepaintPanes(app, kRepaintBottomBar);
        const auto fills = window.surface.CallsOf(DrawOp::FillRect);
        EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](const DrawCall& call) {
            return call.rect.top == 26 && call.colour == 0xFFFFFF;
        }));
        window.surface.ClearCalls();
        RepaintPanes(app, kRepaintSearch);
        for (const DrawCall& call : window.surface.calls) {
            EXPECT_FALSE(IsText(call) && TextTop(call) >= 26 && TextTop(call) < 131);
        }
    }
}

TEST_F(FrameTest, ScrollBarsFollowThePanesOnlyWithFlagsBit6Or7) {
    struct Case {
        std::uint32_t bits;
        bool follows;
    };
    StartWith(0, 12, 640, 240);
    app.TopPane->topRow = 4;
    app.BottomPane->topRow = 2;
    for (const Case c : {Case{0x00, false}, Case{0x40, true}, Case{0x80, true}, Case{0xC0, true}}) {
        app.Flags = (kDefaultFlags & ~0xC0u) | c.bits;
        window.scrollInfos.clear();
        UpdateScrollBars(app);
        if (!c.follows) {
            EXPECT_TRUE(window.scrollInfos.empty()) << c.bits;
            continue;
        }
        ASSERT_EQ(window.scrollInfos[ScrollBarId::Top].size(), 1u);
        ASSERT_EQ(window.scrollInfos[ScrollBarId::Bottom].size(), 1u);
        const ScrollBarInfo top = window.scrollInfos[ScrollBarId::Top][0];
        const ScrollBarInfo bottom = window.scrollInfos[ScrollBarId::Bottom][0];
        EXPECT_EQ(top.minimum, 0);
        EXPECT_EQ(top.maximum, app.TopPane->maxTopRow);
        EXPECT_EQ(top.position, 4);
        EXPECT_EQ(bottom.maximum, app.BottomPane->maxTopRow);
        EXPECT_EQ(bottom.position, 2);
    }
    // The active pane is put back.
    app.ActivePane = app.BottomPane.get();
    UpdateScrollBars(app);
    EXPECT_EQ(app.ActivePane, app.BottomPane.get());
}

TEST_F(FrameTest, TheFirstSizeLaysOutAndSizesTheLowerPane) {
    StoreFaceName();
    StartUp(app, window, kShowNormal, [] { return 0; });
    EXPECT_EQ(app.BottomPane->height, 0);  // created from the empty lower region
    HandleSize(app, 640, 240);
    EXPECT_EQ(app.BottomPane->height, 106);
    EXPECT_GT(app.BottomPane->rowCount, 0);
}
