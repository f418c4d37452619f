/*
 * Checks how ScrollPane moves and what it returns against a table of top rows, limits, steps and
 * repaint modes. It then pages through a laid-out chunk and tests ResizePane's refusals and
 * relayout. Each table case first lays out one short record, then overwrites topRow, maxTopRow and
 * rowCount, so the scroll works from the table's numbers rather than the layout's.
 */
#include <gtest/gtest.h>

#include "pane_fixture.h"

namespace {

// One scroll: the pane state set before it, the arguments passed, and what ScrollPane must return
// and leave behind. In the table, result 0 goes with a paint, 3 with a move that did not paint,
// and 1 with no move at all.
struct ScrollCase {
    const char* name;
    std::uint16_t topRow;
    std::uint16_t maxTopRow;
    std::uint16_t rowCount;
    std::int32_t rows;
    int repaint;
    bool stopAtEnd;
    int result;
    std::uint16_t newTopRow;
    bool painted;
};

// Going back clamps at row 0. Forward with stopAtEnd, 15 plus 10 gives 25, which is kept because
// it is under rowCount 30, though above maxTopRow 20; 15 plus 40 passes the rows and lands on 20.
// Without stopAtEnd, 20 plus 5 moves to 25, but from 25 a step past the rows does not pull back to
// 20.
const ScrollCase kScrollCases[] = {
    {"BackPastTheStartStopsAtZero", 2, 20, 30, -5, 0, true, 3, 0, false},
    {"BackPastTheStartPaintsWhenMoved", 2, 20, 30, -5, 1, true, 0, 0, true},
    {"AtTheStartNothingMoves", 0, 20, 30, -1, 0, true, 1, 0, false},
    {"AtTheStartNothingPaintsInModeOne", 0, 20, 30, -1, 1, true, 1, 0, false},
    {"AtTheStartModeTwoStillPaints", 0, 20, 30, -1, 2, true, 0, 0, true},
    {"OnTheLastPageForwardDoesNothing", 20, 20, 30, 10, 2, true, 1, 20, false},
    {"OnTheLastPageBackwardMoves", 20, 20, 30, -3, 0, true, 3, 17, false},
    {"StepEndingBeforeTheRowsEndIsKept", 15, 20, 30, 10, 0, true, 3, 25, false},
    {"StepPastTheRowsLandsOnMaxTopRow", 15, 20, 30, 40, 0, true, 3, 20, false},
    {"NextStepFromBeyondMaxTopRowDoesNothing", 25, 20, 30, 1, 1, true, 1, 25, false},
    {"ZeroRowsModeOneNoPaint", 5, 20, 30, 0, 1, true, 1, 5, false},
    {"ZeroRowsModeTwoPaints", 5, 20, 30, 0, 2, true, 0, 5, true},
    {"WithoutStopFlagForwardFromLastPageMoves", 20, 20, 30, 5, 0, false, 3, 25, false},
    {"WithoutStopFlagPastTheRowsAtEndDoesNothing", 25, 20, 30, 10, 0, false, 1, 25, false},
    {"WithoutStopFlagPastTheRowsLandsOnMaxTopRow", 5, 20, 30, 40, 0, false, 3, 20, false},
};

class ScrollTest : public PaneTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, MovesAndPaintsAsAsked) {
    const ScrollCase& c = GetParam();
    MakePane(100, 100);
    ASSERT_EQ(Layout({{kPara, 0, "a"}}), kLayoutOk);
    pane->topRow = c.topRow;
    pane->maxTopRow = c.maxTopRow;
    pane->rowCount = c.rowCount;
    // Drops the calls recorded so far, so that only drawing done by the scroll is counted.
    surface.ClearCalls();
    EXPECT_EQ(ScrollPane(pane.get(), c.rows, c.repaint, c.stopAtEnd), c.result);
    EXPECT_EQ(pane->topRow, c.newTopRow);
    EXPECT_EQ(surface.CountOf(DrawOp::FillRect) > 0, c.painted);  // painting erases first
}

INSTANTIATE_TEST_SUITE_P(Scroll, ScrollTest, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollPane, WithoutPane) {
    EXPECT_EQ(ScrollPane(nullptr, 1, 1, true), -1);
}

TEST_F(PaneTest, PagingThroughALaidOutChunk) {
    MakePane(100, 40);
    std::vector<Record> records(10, Record{kParaNoGap, 0, "a"});
    ASSERT_EQ(Layout(records), kLayoutOk);
    ASSERT_EQ(pane->maxTopRow, 8);
    // Steps of 2 from row 0 reach maxTopRow 8 after four moves, through 2, 4, 6 and 8. The fifth
    // call starts from maxTopRow with stopAtEnd set, so it reports no move and ends the loop.
    int steps = 0;
    while (ScrollPane(pane.get(), 2, kScrollPaintIfMoved, true) != kScrollNotMoved) ++steps;
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(pane->topRow, 8);
    EXPECT_EQ(pane->drawnRows, 2);
}

TEST_F(PaneTest, ResizeRefusesAZeroSide) {
    // ResizePane returns -1 for no pane and -5 for a side of zero or less. A refused size leaves
    // the width, height and line table as they were.
    EXPECT_EQ(ResizePane(nullptr, 10, 10), -1);
    MakePane(60, 100);
    ASSERT_EQ(Layout({{kPara, 0, "aaa bbb ccc"}}), kLayoutOk);
    const auto before = Lines();
    EXPECT_EQ(ResizePane(pane.get(), 200, 0), -5);
    EXPECT_EQ(ResizePane(pane.get(), 0, 200), -5);
    EXPECT_EQ(ResizePane(pane.get(), -3, 200), -5);
    EXPECT_EQ(pane->width, 60);
    EXPECT_EQ(pane->height, 100);
    ASSERT_EQ(pane->lineCount, before.size());
    EXPECT_EQ(Line(0).length, before[0].length);
}

TEST_F(PaneTest, ResizeLaysOutAgainForTheNewWidth) {
    MakePane(60, 100);
    ASSERT_EQ(Layout({{kPara, 0, "aaa bbb ccc"}, {kPara, 0, "d"}}), kLayoutOk);
    ASSERT_EQ(pane->lineCount, 3);
    pane->topRow = 2;
    pane->hitStart = 2;
    pane->hitEnd = 4;
    // At width 200 the first record fits on one line, so the pane goes from 3 lines to 2. The old
    // topRow 2 is still within the new maxTopRow, so it stays, while the relayout clears the hit
    // range.
    EXPECT_EQ(ResizePane(pane.get(), 200, 20), kLayoutOk);
    EXPECT_EQ(pane->width, 200);
    EXPECT_EQ(pane->lineCount, 2);
    EXPECT_EQ(Line(0).x, 200 - 80);  // 9 letters and 2 spaces
    EXPECT_EQ(pane->rowCount, 3);
    EXPECT_EQ(pane->maxTopRow, 2);
    EXPECT_EQ(pane->topRow, 2);  // kept
    EXPECT_EQ(pane->hitStart, 0);
    EXPECT_EQ(pane->hitEnd, 0);
}

TEST_F(PaneTest, ResizeWithoutTextStoresTheSize) {
    MakePane(60, 100);
    // With no text to lay out, the new size is still stored, and kLayoutNoText is returned instead
    // of kLayoutOk.
    EXPECT_EQ(ResizePane(pane.get(), 120, 80), kLayoutNoText);
    EXPECT_EQ(pane->width, 120);
    EXPECT_EQ(pane->height, 80);
}

}  // namespace
