// Selecting text in a pane with the mouse: the code under a point, the text between two codes in
// reading order, and the highlight.

#include "textpane/selection.h"

#include "pane_fixture.h"

namespace {

// Top 10, width 60: "aaa bbb ccc" breaks into "bbb aaa" (stored offsets 6 to 12, x 8 to 60, rows
// 10 to 26) and "ccc" (2 to 4, x 36 to 60, rows 26 to 42, then a gap row); "d" is offset 16,
// x 52 to 60, rows 58 to 74.
class SelectionTest : public PaneTest {
  protected:
    void SetUp() override {
        MakePane(60, 200, 1488, 0, 10);
        ASSERT_EQ(Layout({{kPara, 0, "aaa bbb ccc"}, {kPara, 0, "d"}}), kLayoutOk);
    }

    std::string Drag(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        SelectCodes(pane.get(), CodeAtPoint(pane.get(), x0, y0), CodeAtPoint(pane.get(), x1, y1));
        return SelectionText(*pane);
    }

    std::vector<Rect> YellowBoxes() {
        surface.ClearCalls();
        EXPECT_EQ(PaintPane(pane.get(), true), 0);
        std::vector<Rect> boxes;
        for (const DrawCall& c : surface.CallsOf(DrawOp::FillRect)) {
            if (c.colour == kHitYellow) boxes.push_back(c.rect);
        }
        return boxes;
    }
};

const std::string kAlef = "\u05D0", kBet = "\u05D1", kGimel = "\u05D2", kDalet = "\u05D3";

TEST_F(SelectionTest, CodeUnderAPoint) {
    struct Case {
        std::int32_t x, y;
        std::size_t offset;
    } cases[] = {
        {9, 12, 6},     // the leftmost letter of the first line
        {58, 25, 12},   // its rightmost letter, the first in reading order
        {33, 15, 9},    // the space between the words
        {2, 15, 6},     // left of the line's body: its first stored code
        {40, 30, 2},    // the second line
        {55, 45, 4},    // the gap row goes with the line above it
        {55, 60, 16},   // the second record
        {55, 0, 12},    // above the pane: the first row
        {55, 300, 16},  // below the last row drawn: the last line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeAtPoint(pane.get(), c.x, c.y), std::optional<std::size_t>(c.offset))
            << c.x << "," << c.y;
    }
}

TEST_F(SelectionTest, DragSelectsInReadingOrderWhicheverWayItRuns) {
    const std::string all3 =
        kAlef + kAlef + kAlef + " " + kBet + kBet + kBet + " " + kGimel + kGimel + kGimel;
    EXPECT_EQ(Drag(55, 15, 40, 30), all3);  // from the reading start down to the last letter
    EXPECT_EQ(Drag(40, 30, 55, 15), all3);
    EXPECT_EQ(Drag(9, 15, 9, 15), kBet);  // one code
    // From the last bet of the first line, across the record's end, to the next record.
    EXPECT_EQ(Drag(9, 15, 55, 60), kBet + " " + kGimel + kGimel + kGimel + "\n" + kDalet);
}

TEST_F(SelectionTest, SelectionIsHighlightedLikeAHitAndLeavesTheHitAlone) {
    Drag(55, 15, 40, 30);
    const std::vector<Rect> boxes = YellowBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    const Rect expected[] = {{8, 9, 60, 27}, {36, 25, 60, 43}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(boxes[i].left, expected[i].left);
        EXPECT_EQ(boxes[i].top, expected[i].top);
        EXPECT_EQ(boxes[i].right, expected[i].right);
        EXPECT_EQ(boxes[i].bottom, expected[i].bottom);
    }
    EXPECT_EQ(pane->hitStart, 0);
    EXPECT_EQ(pane->hitEnd, 0);
    EXPECT_EQ(surface.LiveBrushCount(), 0u);

    // Across two records each record's part is lit.
    Drag(9, 15, 55, 60);
    EXPECT_EQ(YellowBoxes().size(), 3u);
}

TEST_F(SelectionTest, SelectAllThenALayoutDropsIt) {
    ASSERT_TRUE(SelectAllCodes(pane.get()));
    EXPECT_EQ(SelectionText(*pane), kAlef + kAlef + kAlef + " " + kBet + kBet + kBet + " " +
                                        kGimel + kGimel + kGimel + "\n" + kDalet);
    ASSERT_EQ(LayoutPane(pane.get()), kLayoutOk);
    EXPECT_FALSE(pane->selection.active);
    EXPECT_EQ(SelectionText(*pane), "");
    EXPECT_TRUE(YellowBoxes().empty());
}

TEST_F(SelectionTest, NoTextNoCode) {
    ASSERT_EQ(LayoutPane(pane.get(), nullptr, 0), kLayoutNoText);
    EXPECT_EQ(CodeAtPoint(pane.get(), 10, 15), std::nullopt);
    EXPECT_FALSE(SelectAllCodes(pane.get()));
}

}  // namespace
