// The index list on the fixed-metrics surface: line breaking, the hit test, expanding and
// collapsing, revealing the current lesson, what a relayout keeps, the largest top line, and
// painting and scrolling.
#include "index/index_boxes.h"
#include "index_fixture.h"

namespace {

constexpr std::uint16_t kHeading = 0x8877;
constexpr std::int32_t kHeadingNumber = 0x877;

// The bookmarks heading with entries for lessons 5 and 1, then the book's first entries.
std::vector<Record> WithBookmarks(int bookEntries) {
    std::vector<Record> records{
        {kHeading, 0xC1, 1, "jiyu"}, {0x4005, 0x81, 2, "pc"}, {0x4001, 0x81, 2, "pa"}};
    for (const Record& r : BookEntries(bookEntries)) records.push_back(r);
    return records;
}

TEST_F(IndexListTest, TitlesBreakInReadingOrderRightAlignedWithTheirIndent) {
    const struct {
        const char* what;
        std::int32_t width;
        std::uint8_t level;
        std::string title;
        std::vector<std::string> lines;
        std::vector<std::int32_t> xs;
    } cases[] = {
        // 87 pixels beside the indent: "aaaa bbbb" is 68, one more word would be 104.
        {"wraps at the space", 100, 1, "aaaa bbbb cccc dddd", {"aaaa bbbb", "cccc dddd"}, {19, 19}},
        {"fits whole", 100, 1, "aaaa bbbb", {"aaaa bbbb"}, {19}},
        // Ten letters (80) fit in 87; the eleventh would not.
        {"one word too wide is cut", 100, 1, "aaaaaaaaaaaa", {"aaaaaaaaaa", "aa"}, {7, 71}},
        // A space that fits stays on the line; the ones after it are dropped.
        {"spaces between lines", 100, 1, "aaaaaaaaaa   bb", {"aaaaaaaaaa ", "bb"}, {3, 71}},
        // Level 8 is 104 pixels of indent, not less than the width: none.
        {"an indent of the whole width becomes 0", 100, 8, "ab", {"ab"}, {84}},
        {"an indent just under the width stays", 105, 8, "ab", {"a", "b"}, {0, 0}},
        // Not one letter fits in 5 pixels: one goes on each line all the same.
        {"too narrow for one letter", 5, 0, "abc", {"a", "b", "c"}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Lay({{0x4001, 0x81, c.level, c.title}}, c.width);
        EXPECT_EQ(Texts(), c.lines) << c.what;
        std::vector<std::int32_t> xs;
        for (std::uint16_t i = 0; i < list->lineCount; ++i) {
            xs.push_back(list->lines[i].x);
            EXPECT_EQ(list->lines[i].height, kLine);
            EXPECT_EQ(list->lines[i].id, 0x4001);
        }
        EXPECT_EQ(xs, c.xs) << c.what;
        EXPECT_EQ(list->shownCount, c.lines.size()) << c.what;
        EXPECT_EQ(list->lines[list->lineCount].flags, 0) << c.what;  // the end line
    }
}

TEST_F(IndexListTest, AnEmptyIndexIsRefusedAndTheOldLinesStay) {
    Lay(BookEntries(3));
    EXPECT_EQ(LayoutIndexList(list.get(), MakeRecords({{0x4001, 0x81, 1, ""}}), false),
              kIndexEmpty);
    EXPECT_EQ(LayoutIndexList(list.get(), MakeRecords({}), false), kIndexEmpty);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"pa", "pb", "pc"}));
    EXPECT_EQ(LayoutIndexList(list.get(), IndexRecords{}, true), kIndexNoBuffer);
    EXPECT_EQ(PaintIndexList(list.get(), true), -1);  // no buffer: nothing to draw from
    EXPECT_EQ(HitTestIndex(list.get(), 180, 5), 0);
}

TEST_F(IndexListTest, ManyLinesGrowTheTable) {
    Lay(BookEntries(24));
    std::vector<Record> many;
    for (int i = 0; i < 300; ++i) many.push_back({0x4001, 0x81, 1, "ab"});
    ASSERT_EQ(LayoutIndexList(list.get(), MakeRecords(many), true), kIndexLaidOut);
    EXPECT_EQ(list->lineCount, 300);
    EXPECT_GE(list->capacity, 300);
    EXPECT_EQ(list->shownCount, 300);
    EXPECT_EQ(list->lines[299].id, 0x4001);
    EXPECT_EQ(list->lines[300].flags, 0);
}

TEST_F(IndexListTest, HitTestTable) {
    // A heading at level 3 ("jiyu", 32 wide, from x 129 to 161, its box to 174) and an entry at
    // level 4 ("ab", 16 wide, from 132 to 148, its box to 161), then one more entry.
    const std::vector<Record> records{
        {0x8010, 0xC1, 3, "jiyu"}, {0x4007, 0x81, 4, "ab"}, {0x4009, 0x81, 3, "cd"}};
    const struct {
        const char* what;
        std::int32_t x, y;
        std::int32_t result;
    } cases[] = {
        {"heading text", 140, 5, -0x10},
        {"heading box", 174, 5, -0x10},
        {"right of the heading's box", 190, 5, -0x10},
        {"left of the heading", 128, 5, 0},
        {"entry text", 132, 20, 7},
        {"entry box, last pixel", 161, 20, 7},
        {"right of the entry's box", 162, 20, 0},
        {"left of the entry", 131, 20, 0},
        {"bottom edge belongs to the line above", 140, 16, -0x10},
        {"below the last line", 140, 60, kHitBelowLines},
        {"right of the list", 201, 5, 0},
        {"below the list", 140, 101, 0},
    };
    for (const auto& c : cases) {
        Lay(records);
        EXPECT_EQ(HitTestIndex(list.get(), c.x, c.y), c.result) << c.what;
    }
}

TEST_F(IndexListTest, CollapsingTheBookmarksHidesTheirEntriesOnly) {
    Lay(WithBookmarks(4));
    ASSERT_EQ(list->shownCount, 7);
    EXPECT_EQ(HitTestIndex(list.get(), 170, 5), -kHeadingNumber);
    EXPECT_FALSE(Expanded(0));
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, false, false, true, true, true, true}));
    EXPECT_EQ(list->shownCount, 5);

    EXPECT_EQ(HitTestIndex(list.get(), 170, 5), -kHeadingNumber);
    EXPECT_TRUE(Expanded(0));
    EXPECT_EQ(ShownLines(), std::vector<bool>(7, true));
    EXPECT_EQ(list->shownCount, 7);
}

TEST_F(IndexListTest, AHeadingWithNoEntryUnderItHidesTheWholeBook) {
    std::vector<Record> records{{kHeading, 0xC1, 1, "jiyu"}};
    for (const Record& r : BookEntries(4)) records.push_back(r);
    Lay(records);
    EXPECT_EQ(ToggleIndexSection(list.get(), 0), -kHeadingNumber);
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(list->shownCount, 1);
    EXPECT_EQ(list->maxTop, 0);
    ToggleIndexSection(list.get(), 0);
    EXPECT_EQ(ShownLines(), std::vector<bool>(5, true));
}

TEST_F(IndexListTest, ExpandingShowsOnlyTheNextLevel) {
    // H1 > H2 > E: collapsing H1 hides everything under it; expanding it shows H2 but not E.
    Lay({{0x8001, 0xC1, 1, "ha"},
         {0x8002, 0xC1, 2, "hb"},
         {0x4003, 0x81, 3, "ea"},
         {0x4005, 0x81, 1, "eb"}});
    ToggleIndexSection(list.get(), 0);
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, false, false, true}));
    ToggleIndexSection(list.get(), 0);
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(Expanded(1));  // keeps its own bit, though its entry stays hidden
}

TEST_F(IndexListTest, AWrappedHeadingTogglesWholeAndItsBoxFollows) {
    // The heading takes two lines of 44 pixels beside its indent; its entry follows at level 2.
    Lay({{0x8001, 0xC1, 1, "aaaa bbbb"}, {0x4003, 0x81, 2, "ab"}, {0x4005, 0x81, 1, "cd"}}, 57);
    ASSERT_EQ(Texts(), (std::vector<std::string>{"aaaa", "bbbb", "ab", "cd"}));
    // A tap on its second line collapses it: both lines stay shown and both read collapsed.
    EXPECT_EQ(HitTestIndex(list.get(), 20, 20), -1);
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, true, false, true}));
    EXPECT_FALSE(Expanded(0));
    EXPECT_FALSE(Expanded(1));
    surface.ClearCalls();
    PaintIndexList(list.get(), true);
    const std::vector<DrawCall> boxes = surface.CallsOf(DrawOp::BitBlt);
    ASSERT_EQ(boxes.size(), 2u);  // one for the heading, one for "cd"
    EXPECT_EQ(boxes[0].width, plus.width);
    EXPECT_EQ(boxes[0].y, 3);
    // Expanding it again from its first line shows the entry again.
    HitTestIndex(list.get(), 20, 5);
    EXPECT_EQ(ShownLines(), std::vector<bool>(4, true));
    EXPECT_TRUE(Expanded(1));
}

TEST_F(IndexListTest, RevealLessonShowsTheEntryTheRecordAfterItAndTheHeadingsAbove) {
    // A collapsed heading with a hidden sub-heading and three hidden entries.
    const std::vector<Record> records{{0x8001, 0x81, 1, "ha"},
                                      {0x8002, 0x41, 2, "hb"},
                                      {0x4007, 0x01, 3, "ea"},
                                      {0x4009, 0x01, 3, "eb"},
                                      {0x400B, 0x01, 3, "ec"}};
    Lay(records);
    RevealLesson(list.get(), 7);
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(list->shownCount, 4);
    EXPECT_FALSE(Expanded(1));  // a heading revealed this way shows collapsed
    EXPECT_EQ(list->topLine, 0);

    // Already shown: nothing changes.
    const std::vector<bool> before = ShownLines();
    RevealLesson(list.get(), 7);
    EXPECT_EQ(ShownLines(), before);

    // Bookmarked: its bookmark line near the top is found first and is shown; the book's own
    // hidden entry stays hidden.
    Lay({{kHeading, 0xC1, 1, "jiyu"},
         {0x4009, 0x81, 2, "pe"},
         {0x8001, 0x81, 1, "ha"},
         {0x4009, 0x01, 2, "pe"}});
    RevealLesson(list.get(), 9);
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(IndexListTest, ARelayoutKeepsWhatWasShownAndUndoesACollapseTheDataContradicts) {
    Lay({{kHeading, 0xC1, 1, "jiyu"},
         {0x4005, 0x81, 2, "pc"},
         {0x8001, 0x81, 1, "ha"},
         {0x4007, 0x01, 2, "pd"},
         {0x4009, 0x01, 2, "pe"}});
    ToggleIndexSection(list.get(), 0);  // the bookmarks collapsed by the user
    RevealLesson(list.get(), 7);        // an entry the data hides, shown for the current lesson
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, false, true, true, true}));

    const ExpansionSnapshot snapshot = SaveIndexExpansion(list.get());
    ASSERT_EQ(ResizeIndexList(list.get(), 150, 100), kIndexLaidOut);
    EXPECT_EQ(ShownLines(), (std::vector<bool>{true, true, true, false, false}));
    ASSERT_EQ(RestoreIndexExpansion(list.get(), snapshot.get()), 0);
    // Restoring only adds: the revealed entries come back, and the bookmarks, which the data
    // shows expanded, stay expanded.
    EXPECT_EQ(ShownLines(), std::vector<bool>(5, true));
    EXPECT_TRUE(Expanded(0));
    EXPECT_EQ(list->shownCount, 5);
    EXPECT_EQ(RestoreIndexExpansion(list.get(), nullptr), -1);
}

TEST_F(IndexListTest, TheLargestTopLineBringsTheLastShownLineToTheBottom) {
    const struct {
        std::int32_t height;
        int hiddenTail;  // the last lines hidden
        int maxTop;
    } cases[] = {
        {100, 0, 18},  // six lines of 16 fit in 100
        {96, 0, 18},
        {95, 0, 19},
        {384, 0, 0},
        {1000, 0, 0},
        // Hidden lines at the end take no room, but a page still stops before a line that does
        // not fit, shown or not.
        {100, 4, 14},
    };
    for (const auto& c : cases) {
        std::vector<Record> records = BookEntries(24);
        for (int i = 0; i < c.hiddenTail; ++i) records[23 - i].flags = 0x01;
        Lay(records, 200, c.height);
        EXPECT_EQ(list->maxTop, c.maxTop) << c.height << " " << c.hiddenTail;
        EXPECT_EQ(ComputeMaxTop(list.get()), c.maxTop);
    }
    // Nothing shown: -1 and maxTop as it was.
    std::vector<Record> hidden = BookEntries(3);
    for (Record& r : hidden) r.flags = 0x01;
    Lay(hidden);
    list->maxTop = 7;
    EXPECT_EQ(ComputeMaxTop(list.get()), -1);
    EXPECT_EQ(list->maxTop, 7);
}

TEST_F(IndexListTest, ScrollCodesMoveByLinesAndPagesOfWhatWasDrawn) {
    Lay(BookEntries(24));  // 6 lines drawn per page, maxTop 18
    PaintIndexList(list.get(), true);
    ASSERT_EQ(list->drawnCount, 6);
    list->topLine = 5;
    const struct {
        std::uint32_t code;
        std::int32_t position;
        std::int32_t delta;
    } cases[] = {
        {0, 0, -1}, {1, 0, 1},   {2, 0, -6},      {3, 0, 6},
        {4, 10, 5}, {5, 30, 25}, {4, 0xFFFF, -6},  // the thumb's 16 bits are signed
        {6, 0, -5}, {7, 0, 1},                     // SB_BOTTOM: one line, not to the end
        {8, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexScrollDelta(*list, c.code, c.position), c.delta) << c.code;

    // A thumb dragged past maxTop is held there; at maxTop going down repaints nothing.
    EXPECT_EQ(ScrollIndexList(list.get(), IndexScrollDelta(*list, 5, 30)), 0);
    EXPECT_EQ(list->topLine, 18);
    surface.ClearCalls();
    EXPECT_EQ(ScrollIndexList(list.get(), 1), 1);
    EXPECT_TRUE(surface.calls.empty());
    list->topLine = 0;
    EXPECT_EQ(ScrollIndexList(list.get(), -1), 1);
    EXPECT_EQ(ScrollIndexList(list.get(), -6), 1);
}

TEST_F(IndexListTest, PaintingDrawsAPageWithOneBoxPerRecord) {
    Lay(WithBookmarks(24));  // 27 lines, 6 fit
    list->topLine = 1;
    surface.ClearCalls();
    ASSERT_EQ(PaintIndexList(list.get(), true), 0);
    EXPECT_EQ(list->drawnCount, 6);
    const std::vector<DrawCall> fills = surface.CallsOf(DrawOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect.right, 200);
    EXPECT_EQ(fills[0].rect.bottom, 100);
    // From the first bookmark on, each text centred in its own box, a page picture 4 pixels to
    // its right, 3 pixels down; the book's entry for lesson 1 right after the bookmark of lesson
    // 1 has its own.
    const std::vector<DrawCall> texts = surface.CallsOf(DrawOp::DrawText);
    const std::vector<DrawCall> boxes = surface.CallsOf(DrawOp::BitBlt);
    ASSERT_EQ(texts.size(), 6u);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(texts[0].rect.top, 0);
    EXPECT_EQ(texts[0].rect.left, 200 - 26 - 16);
    EXPECT_EQ(boxes[0].x, 200 - 26 + 4);
    EXPECT_EQ(boxes[0].y, 3);
    EXPECT_EQ(boxes[0].width, page.width);
    EXPECT_EQ(texts[5].rect.top, 5 * kLine);

    // From the top: the heading's minus box; collapsed, its plus box.
    list->topLine = 0;
    surface.ClearCalls();
    PaintIndexList(list.get(), true);
    EXPECT_EQ(surface.CallsOf(DrawOp::BitBlt)[0].width, minus.width);
    surface.ClearCalls();
    ToggleIndexSection(list.get(), 0);
    EXPECT_EQ(surface.CallsOf(DrawOp::BitBlt)[0].width, plus.width);
    EXPECT_EQ(list->drawnCount, 6);
    // The text colour is put back after painting.
    EXPECT_EQ(surface.GetTextColor(), 0u);
}

TEST_F(IndexListTest, CollapsingBelowTheTopLineStartsTheNextPaintAtMaxTop) {
    Lay(WithBookmarks(24));
    list->topLine = 26;  // only possible before the collapse, as shownCount falls to 25
    ToggleIndexSection(list.get(), 0);
    EXPECT_EQ(list->shownCount, 25);
    EXPECT_EQ(list->topLine, list->maxTop);
    EXPECT_EQ(list->maxTop, 19);
}

TEST_F(IndexListTest, StyleKeysGiveTheirFontsAndColours) {
    Lay({{0x4001, 0x8D, 1, "ab"}, {0x4003, 0x82, 1, "ab"}, {0x4005, 0x81, 1, "ab"}});
    // 0x0C: larger and bold, drawn blue; 0x02 smaller; 1 the plain size.
    EXPECT_EQ(list->lines[0].height, 20 + 5);
    EXPECT_EQ(list->lines[1].height, 14 + 3);
    EXPECT_EQ(list->lines[2].height, kLine);
    surface.ClearCalls();
    PaintIndexList(list.get(), true);
    const std::vector<DrawCall> texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].textColour, 0xFF0000u);
    EXPECT_EQ(surface.FontOf(texts[0].font)->weight, kFontWeightBold);
    EXPECT_EQ(surface.FontOf(texts[0].font)->height, 20);
    EXPECT_EQ(texts[1].textColour, 0u);
    EXPECT_EQ(surface.FontOf(texts[1].font)->height, 14);
    EXPECT_EQ(texts[2].textColour, 0u);
    // One font per key, all deleted with the list.
    EXPECT_EQ(surface.LiveFontCount(), 3u);
    list.reset();
    EXPECT_EQ(surface.LiveFontCount(), 0u);
}

}  // namespace

namespace {

TEST_F(IndexListTest, AtNightThePageTitlesTextAndBoxesTakeTheNightColours) {
    display.colours = kNightPalette;
    Lay({{0x4001, 0x8D, 1, "ab"}, {0x4005, 0x81, 1, "ab"}});
    surface.ClearCalls();
    PaintIndexList(list.get(), true);
    const std::vector<DrawCall> fills = surface.CallsOf(DrawOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, kNightPalette.paper);
    const std::vector<DrawCall> texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].textColour, kNightPalette.title);
    EXPECT_EQ(texts[1].textColour, kNightPalette.text);
    EXPECT_EQ(texts[1].bkColour, kNightPalette.paper) << "the titles' cells are opaque";
    EXPECT_EQ(surface.GetBkColor(), kDayPalette.paper) << "put back after painting";
    EXPECT_EQ(surface.CountOf(DrawOp::BitBlt), 2u);
    EXPECT_EQ(surface.LiveBrushCount(), 0u);

    // The black-on-white pictures are drawn in the night's ink on its paper, pixel for pixel.
    const Bitmap plus = IndexBoxBitmap(kBoxPlus);
    const Bitmap night = RecolouredBox(plus, kNightPalette.text, kNightPalette.paper);
    ASSERT_EQ(night.pixels.size(), plus.pixels.size());
    for (std::size_t i = 0; i < plus.pixels.size(); ++i)
        EXPECT_EQ(night.pixels[i], plus.pixels[i] == 0 ? kNightPalette.text : kNightPalette.paper);
}

// Memory running out at each working allocation of building and laying out a list that has to
// grow its table: the handler runs, the operation reports it, and the list stays usable.
TEST_F(IndexListTest, MemoryRunningOutAtAnyAllocationLeavesAUsableList) {
    std::vector<Record> many;
    for (int i = 0; i < 200; ++i) many.push_back({0x4001, 0x81, 1, "ab cd"});
    int handled = 0;
    SetOutOfMemoryHandler([&handled] { ++handled; });
    for (std::uint64_t n = 1;; ++n) {
        IndexRecords records = MakeRecords(many);
        const Rect rect{0, 0, 200, 100};
        handled = 0;
        InjectAllocationFailure(n);
        IndexListHandle made = CreateIndexList(&surface, &display, &rect, PaneSettings{}, 100);
        int result = made ? LayoutIndexList(made.get(), std::move(records), false) : kIndexNoMemory;
        ExpansionSnapshot snapshot = made ? SaveIndexExpansion(made.get()) : ExpansionSnapshot{};
        const bool failed = AllocationCount() >= n;
        InjectAllocationFailure(0);
        if (!failed) {
            EXPECT_EQ(result, kIndexLaidOut);
            EXPECT_EQ(made->lineCount, 200);
            break;
        }
        if (handled == 0) {
            // A plain allocation (a font slot, the first table, the conversion buffer) fails
            // silently and the layout goes on without it.
            EXPECT_EQ(result, kIndexLaidOut) << n;
        } else {
            EXPECT_EQ(handled, 1) << n;
            EXPECT_TRUE(!made || result == kIndexNoMemory || !snapshot) << n;
        }
        if (!made) continue;
        // Whatever was laid out is ended by an end line and can be painted and tapped.
        if (made->lines) {
            EXPECT_EQ(made->lines[made->lineCount].flags, 0) << n;
        }
        PaintIndexList(made.get(), true);
        HitTestIndex(made.get(), 190, 5);
        ASSERT_LT(n, 1000u);
    }
    SetOutOfMemoryHandler(nullptr);
}

}  // namespace
