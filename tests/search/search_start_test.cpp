#include <gtest/gtest.h>

#include <cstring>

#include "search/search_next.h"
#include "search_fixture.h"
#include "textpane/layout.h"
#include "textpane/test_surface.h"

namespace {

// A pane 40 pixels wide (five 8-pixel letters) on the test surface, with two records:
//   offsets 0-9:   "fed cba" (read "abc def"): line 0 "abc" (start 6), line 1 "def" (start 2)
//                  and the paragraph's gap row;
//   offsets 10-18: "ji-hgf" (read "fgh-ij", broken after the hyphen): line 2 "fgh-" (start
//                  14), line 3 "ij" (start 12).
// Rows: line 0 row 0, line 1 row 1 (gap row 2), line 2 row 3, line 3 row 4.
class SearchStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display.options = DisplayOptions{1488, false};
        const Rect rect{0, 0, 40, 200};
        app.TopPane = CreatePane(&surface, &display, &rect, PaneSettings{}, 100);
        ASSERT_TRUE(app.TopPane);
        const std::vector<std::uint8_t> bytes = Chunk({Rec("fed cba"), Rec("ji-hgf", 0x31)});
        Owned<std::uint8_t> text = TryAllocateArray<std::uint8_t>(bytes.size());
        std::memcpy(text.get(), bytes.data(), bytes.size());
        ASSERT_EQ(LayoutPane(pane(), std::move(text), bytes.size()), kLayoutOk);
        ASSERT_EQ(pane()->lineCount, 4);
        const std::uint16_t starts[] = {6, 2, 14, 12};
        const std::uint16_t lengths[] = {3, 3, 4, 2};
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(pane()->lines[i].start, starts[i]) << i;
            ASSERT_EQ(pane()->lines[i].length, lengths[i]) << i;
        }
        pane()->maxTopRow = 4;
    }
    TextPane* pane() { return app.TopPane.get(); }
    // The pane at topRow with the hit as the search left them.
    void Set(std::uint16_t topRow, std::uint16_t hitStart, std::uint16_t hitEnd) {
        pane()->topRow = topRow;
        pane()->hitStart = hitStart;
        pane()->hitEnd = hitEnd;
        pane()->hitTopRow = topRow;
    }

    TestSurface surface;
    DisplayContext display;
    AppState app;
};

TEST_F(SearchStartTest, WithoutAHitTheSearchBeginsWithTheTopLine) {
    Set(0, 0, 0);
    EXPECT_EQ(SearchStartOffset(app), 8u);
    Set(1, 0, 0);
    EXPECT_EQ(SearchStartOffset(app), 4u);
    Set(2, 0, 0);  // the gap row: the line below it
    EXPECT_EQ(SearchStartOffset(app), 17u);
    Set(4, 0, 0);  // at maxTopRow, also without a hit
    EXPECT_EQ(SearchStartOffset(app), 13u);
}

TEST_F(SearchStartTest, AHitNotOnTheTopLineIsForgotten) {
    Set(1, 7, 9);  // the hit "ab" is on line 0, above the top line
    EXPECT_EQ(SearchStartOffset(app), 4u);
}

TEST_F(SearchStartTest, AfterAHitOnTheTopLineTheSearchGoesOnRightAfterIt) {
    Set(0, 7, 9);  // "ab": the next code in reading order is "c" at 6
    EXPECT_EQ(SearchStartOffset(app), 6u);
}

TEST_F(SearchStartTest, AHitEndingWithTheTopLineGoesOnWithTheLineBelow) {
    Set(0, 6, 7);  // "c", the last code of line 0; line 1 ends at 5, the space
    EXPECT_EQ(SearchStartOffset(app), 5u);
    // After the hyphen break line 3 ends right where the hit ended (14): one lower, or the same
    // hit would be found again.
    Set(3, 14, 15);
    EXPECT_EQ(SearchStartOffset(app), 13u);
}

TEST_F(SearchStartTest, AHitEndingTheLastLineLeavesNothingInTheChunk) {
    Set(4, 12, 13);
    EXPECT_EQ(SearchStartOffset(app), kBeyondChunk);
}

TEST_F(SearchStartTest, AtMaxTopRowTheSearchGoesOnAfterAHitBelowTheTopLine) {
    pane()->maxTopRow = 1;
    Set(1, 15, 16);  // "h" on line 2, below the top line 1
    EXPECT_EQ(SearchStartOffset(app), 14u);
}

TEST_F(SearchStartTest, AHitEndingItsRecordGoesOnWithTheNextRecordAtMaxTopRow) {
    pane()->maxTopRow = 0;
    Set(0, 2, 5);                           // "def" ends record 1 and lies below the top line
    EXPECT_EQ(SearchStartOffset(app), 1u);  // record 1's indent byte: record 2 comes next
}

TEST_F(SearchStartTest, AfterScrollingByHandTheSearchBeginsWithTheTopLineAlsoOnTheLastPage) {
    Set(0, 7, 9);        // "ab" on line 0
    pane()->topRow = 4;  // scrolled by hand to the last page
    EXPECT_EQ(SearchStartOffset(app), 13u);
    pane()->topRow = 1;  // and up again, the hit still above the top line
    EXPECT_EQ(SearchStartOffset(app), 4u);
    pane()->topRow = 0;  // back to where the hit was shown: on after it
    EXPECT_EQ(SearchStartOffset(app), 6u);

    // Shown at the last page, below its top line, and scrolled away and back.
    pane()->maxTopRow = 1;
    Set(1, 15, 16);  // "h" on line 2
    pane()->topRow = 0;
    EXPECT_EQ(SearchStartOffset(app), 8u);
    pane()->topRow = 1;
    EXPECT_EQ(SearchStartOffset(app), 14u);
}

TEST(NextWalkChunk, VisitsEveryOtherChunkOnceInOrder) {
    std::vector<int> shown;
    for (int step = 1; step < kLastChunk; ++step) shown.push_back(NextWalkChunk(47, step, false));
    EXPECT_EQ(shown.front(), 48);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown.back(), 46);

    std::vector<int> hidden;
    for (int step = 1; step < kLastChunk; ++step)
        if (int d = NextWalkChunk(1, step, true)) hidden.push_back(d);
    std::vector<int> mainTexts;
    for (int d = 3; d <= 47; d += 2) mainTexts.push_back(d);
    EXPECT_EQ(hidden, mainTexts);

    // From a commentary the walk does not visit, the pass still ends after one round.
    std::vector<int> fromCommentary;
    for (int step = 1; step < kLastChunk; ++step)
        if (int d = NextWalkChunk(10, step, true)) fromCommentary.push_back(d);
    ASSERT_EQ(fromCommentary.size(), 24u);
    EXPECT_EQ(fromCommentary.front(), 11);
    EXPECT_EQ(fromCommentary.back(), 9);
}

}  // namespace
