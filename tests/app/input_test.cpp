// Keys, scroll-bar requests and taps: which pane moves, by how many rows, what is repainted, and
// which scroll bar follows.

#include "app/input.h"

#include <algorithm>

#include "app/commands.h"
#include "app/event_codes.h"
#include "app_fixture.h"
#include "settings/flags.h"

namespace {

// Rows each pane is taken to have drawn. With 15, a full page is 15 - 1 = 14 rows and a half page
// is 15 / 2 = 7, the numbers the expectations below use.
constexpr std::int32_t kDrawnRows = 15;

// Fixture over PagingTest that pins each pane's drawn rows. It has helpers to set one Flags field
// and to tell, from the recorded draw calls, whether the upper pane's text or the lower frame was
// painted.
class InputTest : public PagingTest {
  protected:
    void SetUp() override {
        PagingTest::SetUp();
        // A fatal failure in the base setup leaves top and bottom unusable, so the override stops
        // before writing through them.
        if (HasFatalFailure()) return;
        // A known page size; the handlers read it from the last paint.
        top->drawnRows = kDrawnRows;
        bottom->drawnRows = kDrawnRows;
    }
    // Replaces the bits under mask with value shifted by shift and keeps every other bit of Flags,
    // so one field can be varied while the rest of the flags stay as the fixture set them.
    void SetFlagField(std::uint32_t mask, int shift, std::uint32_t value) {
        app.Flags = (app.Flags & ~mask) | (value << shift);
    }
    // True if any DrawText or ExtTextOut call starts above the upper pane's bottom edge. The
    // call's rect top is used when it has a rect, otherwise its y.
    bool TopPaneDrawn() const {
        for (const DrawCall& call : window.surface.calls)
            if ((call.op == DrawOp::DrawText || call.op == DrawOp::ExtTextOut) &&
                (call.hasRect ? call.rect.top : call.y) < top->top + top->height)
                return true;
        return false;
    }
    // True if any recorded Rectangle call uses the brush colour this test takes as the lower
    // pane's frame.
    bool BottomFrameDrawn() const {
        for (const DrawCall& call : window.surface.CallsOf(DrawOp::Rectangle))
            if (call.brushColour == 0x00FFFFEEu) return true;
        return false;
    }
};

}  // namespace

// Tries every value 0 to 7 of the three-bit key-page field, with both forward keys and both
// backward keys.
TEST_F(InputTest, PageKeysMoveByTheKeyPageSizeOfFlags) {
    // Bits 20 to 22 holding 2 or 4: half the drawn rows; anything else: the drawn rows less one.
    for (std::uint32_t field = 0; field < 8; ++field) {
        SetFlagField(kFlagKeyPageMask, kFlagKeyPageShift, field);
        // With 15 drawn rows, fields 2 and 4 give 15 / 2 = 7 and every other value gives 15 - 1 =
        // 14.
        const std::int32_t page = field == 2 || field == 4 ? 7 : 14;
        for (const std::uint32_t key : {kVkNext, kVkDown}) {
            // Row and drawn rows are reset before each key, so each press starts from the same
            // state.
            top->topRow = 0;
            top->drawnRows = kDrawnRows;
            // A key the handler acts on returns 0.
            EXPECT_EQ(HandleKeyDown(app, key), 0);
            EXPECT_EQ(top->topRow, page) << "field " << field << " key " << key;
        }
        for (const std::uint32_t key : {kVkPrior, kVkUp}) {
            // Starting at 20 keeps a backward page (to 13 or 6) clear of row 0, so no clamping
            // hides the page size.
            top->topRow = 20;
            top->drawnRows = kDrawnRows;
            EXPECT_EQ(HandleKeyDown(app, key), 0);
            EXPECT_EQ(top->topRow, 20 - page) << "field " << field << " key " << key;
        }
    }
}

TEST_F(InputTest, KeysPageTheActivePaneAndRepaintOnlyItsPart) {
    // Upper pane: repainted with flags 0x101 (no lower frame).
    window.surface.ClearCalls();
    HandleKeyDown(app, kVkNext);
    // From row 0 with 15 rows drawn, a page forward is 14 rows.
    EXPECT_EQ(top->topRow, 14);
    EXPECT_TRUE(TopPaneDrawn());
    EXPECT_FALSE(BottomFrameDrawn());

    // Lower pane active: it moves, with its frame (0x102), and the upper pane stays.
    app.ActivePane = bottom;
    app.ActiveScrollBar = ScrollBarId::Bottom;
    window.surface.ClearCalls();
    window.scrollInfos.clear();
    HandleKeyDown(app, kVkNext);
    EXPECT_EQ(bottom->topRow, 14);
    // The upper pane keeps the 14 it reached above.
    EXPECT_EQ(top->topRow, 14);
    EXPECT_TRUE(BottomFrameDrawn());
    EXPECT_FALSE(TopPaneDrawn());
    // ASSERT stops the test before back() is called on an empty list.
    ASSERT_FALSE(window.scrollInfos[ScrollBarId::Bottom].empty());
    EXPECT_EQ(window.scrollInfos[ScrollBarId::Bottom].back().position, 14);
}

// At maxTopRow a page down has no room. The row stays, no draw call is recorded, and the upper bar
// still gets exactly one update.
TEST_F(InputTest, PageDownAtTheEndMovesAndRepaintsNothingButUpdatesTheScrollBar) {
    top->topRow = top->maxTopRow;
    window.surface.ClearCalls();
    window.scrollInfos.clear();
    HandleKeyDown(app, kVkNext);
    EXPECT_EQ(top->topRow, top->maxTopRow);
    EXPECT_TRUE(window.surface.calls.empty());
    EXPECT_EQ(window.scrollInfos[ScrollBarId::Top].size(), 1u);
}

TEST_F(InputTest, ArrowKeysStepArticlesEnterSearchesAgainOthersAreIgnored) {
    int searches = 0;
    // Counts calls to the search hook instead of running a search.
    app.Hooks.searchNext = [&](AppState&) { ++searches; };

    // Right and left move by two articles, from the fixture's lesson 1 to 3 and back to 1.
    EXPECT_EQ(HandleKeyDown(app, kVkRight), 0);
    EXPECT_EQ(app.Lesson, 3);
    EXPECT_EQ(HandleKeyDown(app, kVkLeft), 0);
    EXPECT_EQ(app.Lesson, 1);

    // With an empty search string, Return is still handled (it returns 0), but the hook is not
    // called.
    app.SearchString[0] = 0;
    EXPECT_EQ(HandleKeyDown(app, kVkReturn), 0);
    EXPECT_EQ(searches, 0);
    app.SearchString[0] = 'a';
    HandleKeyDown(app, kVkReturn);
    EXPECT_EQ(searches, 1);

    const std::uint16_t row = top->topRow;
    // These codes return 1, and neither the row nor the lesson moves.
    for (const std::uint32_t key : {0x20u, 0x24u, 0x23u, 0x41u}) {
        EXPECT_EQ(HandleKeyDown(app, key), 1) << key;
    }
    EXPECT_EQ(top->topRow, row);
    EXPECT_EQ(app.Lesson, 1);
}

// Every scroll-bar request, from the upper pane's bar at row 20 with 15 rows drawn.
struct ScrollCase {
    // One scroll-bar request: its code, the thumb position sent with it, and the row expected
    // afterwards.
    std::uint32_t code;
    // Nonzero only for the two thumb codes in the cases below.
    std::int16_t position;
    // 20 means the request leaves the pane where it was.
    std::int32_t expectedRow;
};

// Runs the input fixture once for each ScrollCase.
class ScrollCodeTest : public InputTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollCodeTest, MovesThePaneOfTheBarByTheRowsOfTheRequest) {
    const ScrollCase c = GetParam();
    // Each case runs against both bars. The bar's own pane starts at 20, and the other pane is
    // parked at 5 to show that it is left alone.
    for (const ScrollBarId bar : {ScrollBarId::Top, ScrollBarId::Bottom}) {
        TextPane* pane = bar == ScrollBarId::Top ? top : bottom;
        TextPane* other = bar == ScrollBarId::Top ? bottom : top;
        pane->topRow = 20;
        pane->drawnRows = kDrawnRows;
        other->topRow = 5;
        window.scrollInfos.clear();
        // HandleVScroll returns 1 for every code, including the unknown code 9.
        EXPECT_EQ(HandleVScroll(app, bar, c.code, c.position), 1);
        EXPECT_EQ(pane->topRow, c.expectedRow) << "code " << c.code;
        EXPECT_EQ(other->topRow, 5);
        // The bar's pane and the bar become active even when the request moves nothing.
        EXPECT_EQ(app.ActivePane, pane);
        EXPECT_EQ(app.ActiveScrollBar, bar);
        // The bar is updated only when the request asked for a move.
        EXPECT_EQ(window.scrollInfos[bar].empty(), c.expectedRow == 20) << "code " << c.code;
    }
}

// Line requests move by one row and page requests by 14 (20 - 14 = 6, 20 + 14 = 34). The thumb
// codes jump to the position given and top goes to 0. End-scroll and code 9 leave the row at 20.
INSTANTIATE_TEST_SUITE_P(
    Codes, ScrollCodeTest,
    ::testing::Values(ScrollCase{kSbLineUp, 0, 19}, ScrollCase{kSbLineDown, 0, 21},
                      ScrollCase{kSbPageUp, 0, 6}, ScrollCase{kSbPageDown, 0, 34},
                      ScrollCase{kSbThumbPosition, 7, 7}, ScrollCase{kSbThumbTrack, 12, 12},
                      ScrollCase{kSbTop, 0, 0},
                      ScrollCase{kSbBottom, 0, 21},  // one row, not the end
                      ScrollCase{kSbEndScroll, 0, 20}, ScrollCase{9, 0, 20}));

// Both page fields are set to 2, which halves the page for keys and taps, yet the bar still pages
// 14 rows from 0.
TEST_F(InputTest, ScrollBarPagingIgnoresTheFlagsPageSize) {
    SetFlagField(kFlagKeyPageMask, kFlagKeyPageShift, 2);
    SetFlagField(kFlagTapPageMask, kFlagTapPageShift, 2);
    top->topRow = 0;
    HandleVScroll(app, ScrollBarId::Top, kSbPageDown, 0);
    EXPECT_EQ(top->topRow, 14);
}

// A request on the lower bar paints the lower frame and no upper text. A request on the upper bar
// paints the upper pane's text and no lower frame.
TEST_F(InputTest, TheLowerBarRepaintsTheFrameTheUpperOneOnlyItsPane) {
    window.surface.ClearCalls();
    HandleVScroll(app, ScrollBarId::Bottom, kSbLineDown, 0);
    EXPECT_TRUE(BottomFrameDrawn());
    EXPECT_FALSE(TopPaneDrawn());  // flags 3 leave the unchanged upper pane as it is
    window.surface.ClearCalls();
    HandleVScroll(app, ScrollBarId::Top, kSbLineDown, 0);
    EXPECT_TRUE(TopPaneDrawn());
    EXPECT_FALSE(BottomFrameDrawn());
}

// With a gutter of 4, points up to 4 pixels left, right or above the pane hit, and 5 pixels out
// miss. Below the pane, down itself hits and down + 1 misses, so the gutter is not added there.
TEST_F(InputTest, HitPaneWidensThePaneByTheGutterLeftRightAndAboveOnly) {
    app.SurroundingGutter = 4;
    const std::int32_t left = top->left, right = top->left + top->width;
    const std::int32_t up = top->top, down = top->top + top->height;
    const std::int32_t x = left + 10, y = up + 10;
    struct Case {
        std::int32_t x, y;
        bool hit;
    };
    for (const Case c : {Case{left - 4, y, true}, Case{left - 5, y, false},
                         Case{right + 4, y, true}, Case{right + 5, y, false}, Case{x, up - 4, true},
                         Case{x, up - 5, false}, Case{x, down, true}, Case{x, down + 1, false}}) {
        EXPECT_EQ(HitPane(app, top, c.x, c.y), c.hit) << c.x << ", " << c.y;
    }
    // A null pane never hits.
    EXPECT_FALSE(HitPane(app, nullptr, x, y));
}

// Each case compares the tap with the pane's midpoint on the axis chosen by kFlagTapAxisVertical.
TEST_F(InputTest, TapsPageTowardsTheTappedHalfOnEitherAxis) {
    const std::int32_t midY = top->top + top->height / 2;
    const std::int32_t midX = top->left + top->width / 2;
    struct Case {
        bool vertical;
        std::int32_t x, y;
        std::int32_t expectedRow;
    };
    // From row 20 with 15 rows drawn: back to 6 or forward to 34. The middle goes forward.
    for (const Case c : {Case{true, midX, midY - 1, 6}, Case{true, midX, midY, 34},
                         Case{true, 5, midY + 20, 34}, Case{false, midX - 1, midY, 6},
                         Case{false, midX, midY, 34}, Case{false, midX + 100, top->top, 34}}) {
        // Only the axis bit is toggled; the other flag bits carry over between cases.
        app.Flags =
            c.vertical ? app.Flags | kFlagTapAxisVertical : app.Flags & ~kFlagTapAxisVertical;
        top->topRow = 20;
        top->drawnRows = kDrawnRows;
        // The handler takes 16-bit coordinates, so each test point must fit in that range.
        HandleTap(app, static_cast<std::uint16_t>(c.x), static_cast<std::uint16_t>(c.y));
        EXPECT_EQ(top->topRow, c.expectedRow)
            << (c.vertical ? "rows " : "columns ") << c.x << ", " << c.y;
    }
}

// The tap-page field works like the key one: 2 and 4 halve the page to 7, and the other values
// give 14. A tap on the pane's last row pages forward.
TEST_F(InputTest, TapPageSizeFollowsItsOwnFlagsField) {
    for (std::uint32_t field = 0; field < 8; ++field) {
        SetFlagField(kFlagTapPageMask, kFlagTapPageShift, field);
        top->topRow = 0;
        top->drawnRows = kDrawnRows;
        HandleTap(app, 10, static_cast<std::uint16_t>(top->top + top->height - 1));
        EXPECT_EQ(top->topRow, field == 2 || field == 4 ? 7 : 14) << "field " << field;
    }
}

TEST_F(InputTest, TheUpperPaneDrawsItselfAtOnceTheLowerOneWithItsFrame) {
    window.surface.ClearCalls();
    // A tap on the upper pane paints its text without the lower frame, and makes that pane and its
    // bar active.
    HandleTap(app, 10, static_cast<std::uint16_t>(top->top + top->height - 1));
    EXPECT_TRUE(TopPaneDrawn());
    EXPECT_FALSE(BottomFrameDrawn());
    EXPECT_EQ(app.ActivePane, top);
    EXPECT_EQ(app.ActiveScrollBar, ScrollBarId::Top);

    window.surface.ClearCalls();
    HandleTap(app, 10, static_cast<std::uint16_t>(bottom->top + bottom->height - 1));
    // The lower pane started at 0 and pages forward 14, repainted with its frame.
    EXPECT_EQ(bottom->topRow, 14);
    EXPECT_TRUE(BottomFrameDrawn());
    EXPECT_EQ(app.ActivePane, bottom);
    EXPECT_EQ(app.ActiveScrollBar, ScrollBarId::Bottom);
}

TEST_F(InputTest, WithTapsOffATapOnlyChoosesThePaneThatKeysThenPage) {
    // With kFlagTapsPage cleared, a tap only activates the pane: nothing moves and no frame is
    // painted. The next key then pages that pane and leaves the upper one at 0.
    app.Flags &= ~kFlagTapsPage;
    window.surface.ClearCalls();
    HandleTap(app, 10, static_cast<std::uint16_t>(bottom->top + 5));
    EXPECT_EQ(bottom->topRow, 0);
    EXPECT_EQ(app.ActivePane, bottom);
    EXPECT_FALSE(BottomFrameDrawn());
    HandleKeyDown(app, kVkNext);
    EXPECT_EQ(bottom->topRow, 14);
    EXPECT_EQ(top->topRow, 0);
}

TEST_F(InputTest, ATapBetweenThePanesOnTheLowerMarginPagesTheLowerPane) {
    // With a gutter of 4 the lower pane's margin reaches above its top, below the upper pane.
    app.SurroundingGutter = 4;
    const std::int32_t y = bottom->top - 2;
    // Checks the premise that y lies below the upper pane's bottom edge, so only the lower pane's
    // widened margin can take the tap.
    ASSERT_GT(y, top->top + top->height);
    HandleTap(app, 10, static_cast<std::uint16_t>(y));
    EXPECT_EQ(app.ActivePane, bottom);
    EXPECT_EQ(bottom->topRow, 0);  // above its middle: paged back, already at the start
    bottom->topRow = 20;
    bottom->drawnRows = kDrawnRows;
    HandleTap(app, 10, static_cast<std::uint16_t>(y));
    // From row 20, a backward page of 14 gives 6, again because y is above the lower pane's
    // middle.
    EXPECT_EQ(bottom->topRow, 6);
    EXPECT_EQ(top->topRow, 0);
}

TEST_F(InputTest, ATapOutsideBothPanesChangesNothing) {
    // ActivePane is cleared first, so the check afterwards shows that the tap chose no pane.
    app.ActivePane = nullptr;
    HandleTap(app, 639, 10);  // on the command strip, right of the panes
    EXPECT_EQ(app.ActivePane, nullptr);
    EXPECT_EQ(top->topRow, 0);
}

TEST_F(InputTest, EveryPageStepMovesAtLeastOneRowInItsDirection) {
    // A pane that shows one row or none (a small window, a large font) must still page: a page
    // of drawnRows - 1 or drawnRows / 2 would be 0 or -1 rows there.
    enum class Route { Key, Tap, Bar };
    struct Setting {
        Route route;
        std::uint32_t field;  // page field of Flags for keys and taps
    };
    // Keys and taps are tried with a full-page field (1) and a half-page field (2 or 4). The bar
    // route uses field 2 to show that it still takes the full page.
    const Setting settings[] = {
        {Route::Key, 1}, {Route::Key, 2}, {Route::Tap, 1}, {Route::Tap, 4}, {Route::Bar, 2}};
    // Points one pixel inside the pane's lower and upper edges; x is 10 for every tap.
    const std::int32_t lowerHalf = top->top + top->height - 1;
    const std::int32_t upperHalf = top->top + 1;
    for (const Setting& s : settings) {
        SetFlagField(kFlagKeyPageMask, kFlagKeyPageShift, s.field);
        SetFlagField(kFlagTapPageMask, kFlagTapPageShift, s.field);
        for (const std::int32_t drawn : {0, 1, 2, 10}) {
            const bool half = s.route != Route::Bar && (s.field == 2 || s.field == 4);
            // For drawn 0, the full page is max(1, -1) = 1 and the half page is max(1, 0) = 1.
            // Drawn 1 and drawn 2 also give 1. Drawn 10 gives 9 for a full page or 5 for a half.
            const std::int32_t page = std::max(1, half ? drawn / 2 : drawn - 1);
            for (const std::int32_t direction : {1, -1}) {
                top->topRow = 20;
                top->drawnRows = drawn;
                switch (s.route) {
                    case Route::Key:
                        HandleKeyDown(app, direction > 0 ? kVkNext : kVkPrior);
                        break;
                    case Route::Tap:
                        HandleTap(
                            app, 10,
                            static_cast<std::uint16_t>(direction > 0 ? lowerHalf : upperHalf));
                        break;
                    case Route::Bar:
                        HandleVScroll(app, ScrollBarId::Top,
                                      direction > 0 ? kSbPageDown : kSbPageUp, 0);
                        break;
                }
                // From row 20 the pane moves by at least one row in the requested direction.
                EXPECT_EQ(top->topRow, 20 + direction * page)
                    << "route " << static_cast<int>(s.route) << " field " << s.field << " drawn "
                    << drawn << " direction " << direction;
            }
        }
    }
}

TEST_F(InputTest, HidingTheLowerPaneMakesTheUpperOneActive) {
    HandleTap(app, 10, static_cast<std::uint16_t>(bottom->top + bottom->height - 1));
    ASSERT_EQ(app.ActivePane, bottom);
    // Hiding the lower pane hands keys and the active bar back to the upper pane. A page key then
    // moves only the upper pane, and the hidden pane keeps its row.
    HandleCommand(app, kCmdBottomNone);
    EXPECT_EQ(KeyPane(app), top);
    EXPECT_EQ(app.ActiveScrollBar, ScrollBarId::Top);
    const std::uint16_t bottomRow = bottom->topRow;
    top->topRow = 0;
    top->drawnRows = kDrawnRows;
    HandleKeyDown(app, kVkNext);
    EXPECT_EQ(top->topRow, 14);
    EXPECT_EQ(bottom->topRow, bottomRow);
}
