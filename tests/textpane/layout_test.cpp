#include <gtest/gtest.h>

#include "pane_fixture.h"

namespace {

struct ExpectedLine {
    std::uint16_t start;
    std::uint16_t length;
    std::uint16_t width;
};

struct WrapCase {
    const char* name;
    std::uint8_t style;
    std::int32_t paneWidth;
    std::string codes;
    std::vector<ExpectedLine> lines;
};

class WrapTest : public PaneTest, public ::testing::WithParamInterface<WrapCase> {};

// Right-to-left records are stored reversed, so their line starts count from the record's end:
// "ccc bbb aaa" stores "aaa bbb" (read first) at offsets 6 to 12.
const WrapCase kWrapCases[] = {
    {"SpaceRightToLeft", kPara, 60, "aaa bbb ccc", {{6, 7, 52}, {2, 3, 24}}},
    {"SpaceLeftToRight", kLeftToRight, 60, "aaa bbb ccc", {{2, 7, 52}, {10, 3, 24}}},
    {"HyphenStaysOnLine", kPara, 50, "aaaa-bbbb", {{6, 5, 38}, {2, 4, 32}}},
    {"HyphenLeftToRight", kLeftToRight, 50, "aaaa-bbbb", {{2, 5, 38}, {7, 4, 32}}},
    {"LongWordCutWhereItStopsFitting", kPara, 50, "aaaaaaaaaa", {{6, 6, 48}, {2, 4, 32}}},
    {"LineFilledExactly", kPara, 52, "aaa bbb ccc", {{6, 7, 52}, {2, 3, 24}}},
    {"LeadingSpacesBelongToNoLine", kLeftToRight, 60, "  aaa", {{4, 3, 24}}},
    // A space that fits stays at the line's end; the rest are skipped before the next line.
    {"SpaceThatFitsEndsTheLine", kLeftToRight, 30, "aaa   bbb", {{2, 4, 28}, {8, 3, 24}}},
};

TEST_P(WrapTest, BreaksWhereExpected) {
    const WrapCase& c = GetParam();
    MakePane(c.paneWidth, 200);
    // A second paragraph follows so the first keeps its gap bit on its last line.
    ASSERT_EQ(Layout({{c.style, 0, c.codes}, {c.style, 0, "d"}}), kLayoutOk);
    ASSERT_EQ(pane->lineCount, c.lines.size() + 1);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Line(i).start, c.lines[i].start);
        EXPECT_EQ(Line(i).length, c.lines[i].length);
        EXPECT_EQ(Line(i).width, c.lines[i].width);
        EXPECT_EQ(Line(i).height, kRowHeight);
        const bool last = i + 1 == c.lines.size();
        EXPECT_EQ(Line(i).style, last ? c.style : c.style & 0x7F);
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, WrapTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaneTest, RightAlignedLinesEndAtThePaneRightEdge) {
    MakePane(60, 200, 1488, 5);
    ASSERT_EQ(Layout({{kPara, 0, "aaa bbb ccc"}}), kLayoutOk);
    EXPECT_EQ(Line(0).x, 5 + 60 - 52);
    EXPECT_EQ(Line(1).x, 5 + 60 - 24);
}

TEST_F(PaneTest, CentredAndLeftAlignment) {
    MakePane(100, 200, 1488, 10);
    ASSERT_EQ(Layout({{0xD1, 6, "aaa"}, {0x91, 6, "bb"}}), kLayoutOk);
    EXPECT_EQ(Line(0).x, 10 + 6 + (100 - 6 - 24) / 2);
    EXPECT_EQ(Line(1).x, 10 + 6);
}

TEST_F(PaneTest, ThreeLineParagraphKeepsItsGapOnTheLastLineOnly) {
    MakePane(40, 200);
    ASSERT_EQ(Layout({{kPara, 0, "aaaa bbbb cccc"}, {kPara, 0, "d"}}), kLayoutOk);
    ASSERT_EQ(pane->lineCount, 4);
    EXPECT_EQ(Line(0).style, 0x31);
    EXPECT_EQ(Line(1).style, 0x31);
    EXPECT_EQ(Line(2).style, 0xB1);
    // The chunk's last line loses its gap, and no gap row is counted after it.
    EXPECT_EQ(Line(3).style, 0x31);
    EXPECT_EQ(pane->rowCount, 5);
    EXPECT_EQ(Line(4).style, 0);  // the table's end
}

TEST_F(PaneTest, FirstWordColumnOnRightToLeftParagraph) {
    MakePane(80, 200);
    ASSERT_EQ(Layout({{kPara, 0x40, "a bbb ccc ddd"}, {kPara, 0, "e"}}), kLayoutOk);
    const std::int32_t column = kMaxCharWidth;  // (1 + 1) * 12 / 2
    // Stored "ddd ccc bbb a": the body "bbb ccc" is offsets 6 to 12, the word "a" the last code.
    EXPECT_EQ(Line(0).firstWordWidth, column);
    EXPECT_EQ(Line(0).start, 6);
    EXPECT_EQ(Line(0).length, 7);
    EXPECT_EQ(Line(0).width, 52);
    EXPECT_EQ(Line(0).x, 80 - column - 52);
    // Later lines hang under the first line's body.
    EXPECT_EQ(Line(1).firstWordWidth, 0);
    EXPECT_EQ(Line(1).start, 2);
    EXPECT_EQ(Line(1).length, 3);
    EXPECT_EQ(Line(1).x, 80 - column - 24);
    EXPECT_EQ(Line(1).style, kPara);
    // The running indent ends with the paragraph.
    EXPECT_EQ(Line(2).x, 80 - 8);

    // Painting puts the word right-aligned in the column, at the pane's right edge.
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    const auto word = std::find_if(texts.begin(), texts.end(),
                                   [](const DrawCall& c) { return c.text == u"\u05D0"; });
    ASSERT_NE(word, texts.end());
    EXPECT_EQ(word->rect.left, 80 - kLetter);
    EXPECT_EQ(word->rect.right, 80);
}

TEST_F(PaneTest, FirstWordColumnOnLeftToRightParagraph) {
    MakePane(100, 200);
    ASSERT_EQ(Layout({{kLeftToRight, 0x40, "ab ccc"}}), kLayoutOk);
    // "ab" and the space after it (20 pixels) are wider than one maxCharWidth: the column takes
    // them, so the word is shown whole and apart from the body.
    const std::int32_t column = 2 * kLetter + 4;
    EXPECT_EQ(Line(0).start, 2);  // the first word's offset
    EXPECT_EQ(Line(0).length, 3);
    EXPECT_EQ(Line(0).x, column);
    EXPECT_EQ(Line(0).firstWordWidth, column);

    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    // The word centred in its own box at the left, then the body glyph by glyph.
    const auto word = std::find_if(texts.begin(), texts.end(), [](const DrawCall& c) {
        return c.text == u"\u05D0\u05D1" && c.rect.left == 0;
    });
    ASSERT_NE(word, texts.end());
    EXPECT_EQ(word->rect.right, 2 * kLetter);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const DrawCall& c) { return c.text == u"\u05D2"; }),
              3);
}

// Verse numbers of one and two letters: every column record of the text gets the column its
// widest first word needs with a space, also those before it, so the bodies line up and no
// number touches its verse.
TEST_F(PaneTest, FirstWordColumnFitsTheWidestFirstWord) {
    MakePane(80, 200);
    ASSERT_EQ(Layout({{kPara, 0x40, "a bbb"}, {kPara, 0x40, "cc bbb"}, {kPara, 0, "d"}}),
              kLayoutOk);
    const std::int32_t column = 2 * kLetter + 4;
    for (int i : {0, 1}) {
        EXPECT_EQ(Line(i).firstWordWidth, column) << i;
        EXPECT_EQ(Line(i).x, 80 - column - 3 * kLetter) << i;
    }
    EXPECT_EQ(Line(2).firstWordWidth, 0);

    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    // The word's two letters, whole, at the pane's right edge.
    std::vector<std::int32_t> lefts;
    for (const DrawCall& c : texts)
        if (c.text == u"\u05D2") lefts.push_back(c.rect.left);
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, (std::vector<std::int32_t>{80 - 2 * kLetter, 80 - kLetter}));
}

TEST_F(PaneTest, RecordOpeningWithSpaceContinuesTheIndent) {
    MakePane(200, 200);
    // The second record's stored codes (display order) open with a space.
    ASSERT_EQ(Layout({{kPara, 0x40 | 4, "a bb"}, {kPara, 0x40 | 10, "cc "}, {kPara, 0x40, "d"}}),
              kLayoutOk);
    // First record: indent 4, column 12: body at 200 - 16 - 16.
    EXPECT_EQ(Line(0).x, 200 - 16 - 16);
    // Continuation: no column; indent 16 + (10 - 4) = 22; the body "cc " is 20 wide.
    EXPECT_EQ(Line(1).firstWordWidth, 0);
    EXPECT_EQ(Line(1).x, 200 - 22 - 20);
    // A record not opening with a space starts afresh with its own column.
    EXPECT_EQ(Line(2).firstWordWidth, kMaxCharWidth);
}

TEST_F(PaneTest, RulesByLengthCode) {
    MakePane(300, 400);
    ASSERT_EQ(Layout({{0xC7, 0, ""},
                      {0xC7, 100, "ignored"},
                      {0x87, 210, ""},
                      {0xA7, 160, ""},
                      {0x87, 255, ""},
                      {kPara, 0, "a"}}),
              kLayoutOk);
    ASSERT_EQ(pane->lineCount, 5);  // the rule of length 0 makes no entry
    EXPECT_EQ(Line(0).width, 100);
    EXPECT_EQ(Line(0).x, 100);  // centred
    EXPECT_EQ(Line(0).length, 0);
    EXPECT_EQ(Line(0).start, 3 + 2);
    EXPECT_EQ(Line(1).width, 300);  // 210: the full width
    EXPECT_EQ(Line(1).x, 0);
    EXPECT_EQ(Line(2).width, 160);
    EXPECT_EQ(Line(2).x, 140);      // right-aligned
    EXPECT_EQ(Line(3).width, 300);  // 190 percent, no wider than the pane
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Line(i).height, kRowHeight);
    EXPECT_EQ(pane->rowCount, 5 + 4);
}

TEST_F(PaneTest, PixelRuleNeverWiderThanPane) {
    MakePane(90, 100);
    ASSERT_EQ(Layout({{0x87, 160, ""}, {kPara, 0, "a"}}), kLayoutOk);
    EXPECT_EQ(Line(0).width, 90);
}

TEST_F(PaneTest, LargeStyleTakesItsOwnRowHeight) {
    MakePane(200, 200);
    ASSERT_EQ(Layout({{kTitle, 0, "aa"}, {kPara, 0, "b"}}), kLayoutOk);
    EXPECT_EQ(Line(0).height, kLargeRowHeight);
    EXPECT_EQ(Line(1).height, kRowHeight);
}

struct MaxTopRowCase {
    const char* name;
    std::vector<std::uint8_t> styles;  // one single-line paragraph per style
    std::int32_t paneHeight;
    std::uint16_t expected;
};

class MaxTopRowTest : public PaneTest, public ::testing::WithParamInterface<MaxTopRowCase> {};

const MaxTopRowCase kMaxTopRowCases[] = {
    {"ExactlyAsTallAsItsRows", {kParaNoGap, kParaNoGap, kParaNoGap, kParaNoGap}, 64, 0},
    {"OneRowTallerThanThePane", {kParaNoGap, kParaNoGap, kParaNoGap, kParaNoGap}, 48, 1},
    {"EverythingFitsWithRoomToSpare", {kPara, kPara, kPara}, 500, 0},
    // Rows: a, gap, b, gap, c. From the end: c (16), b and its gap (32): the gap does not fit in
    // 40, so b counts as one row: two rows at the bottom.
    {"LastCountedGapRowDoesNotFit", {kPara, kPara, kPara}, 40, 3},
    {"GapRowsFit", {kPara, kPara, kPara}, 48, 2},
    {"PaneShorterThanOneRow", {kParaNoGap, kParaNoGap}, 10, 2},
};

TEST_P(MaxTopRowTest, LastLineAtTheBottom) {
    const MaxTopRowCase& c = GetParam();
    MakePane(100, c.paneHeight);
    std::vector<Record> records;
    for (std::uint8_t style : c.styles) records.push_back({style, 0, "a"});
    ASSERT_EQ(Layout(records), kLayoutOk);
    EXPECT_EQ(pane->maxTopRow, c.expected);
    EXPECT_EQ(ComputeMaxTopRow(pane.get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layout, MaxTopRowTest, ::testing::ValuesIn(kMaxTopRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaneTest, ComputeMaxTopRowNeedsLinesAndRows) {
    EXPECT_EQ(ComputeMaxTopRow(nullptr), -1);
    MakePane(100, 100);
    pane->maxTopRow = 7;
    EXPECT_EQ(ComputeMaxTopRow(pane.get()), -1);  // nothing laid out yet
    EXPECT_EQ(pane->maxTopRow, 7);
}

// Whatever the width, every line takes at least one code, so layout ends.
struct NarrowCase {
    const char* name;
    std::int32_t paneWidth;
    Record record;
    std::vector<std::uint16_t> lengths;
};

class NarrowPaneTest : public PaneTest, public ::testing::WithParamInterface<NarrowCase> {};

const NarrowCase kNarrowCases[] = {
    {"RightToLeft", 3, {kPara, 0, "ab cd"}, {1, 1, 1, 1}},
    {"LeftToRight", 3, {kLeftToRight, 0, "ab cd"}, {1, 1, 1, 1}},
    // The point (code 22) stays with the letter before it in reading order.
    {"PointGoesWithItsLetter", 3, {kPara, 0, std::string("a\x16") + "b"}, {2, 1}},
    {"IndentLeavesNoRoom", 70, {kPara, 63, "aa"}, {1, 1}},
    // The column is wider than the pane: the first line holds the word alone.
    {"ColumnWiderThanPane", 10, {kPara, 0xC0, "a bb"}, {0, 1, 1}},
};

TEST_P(NarrowPaneTest, AtLeastOneCodePerLine) {
    const NarrowCase& c = GetParam();
    MakePane(c.paneWidth, 100);
    ASSERT_EQ(Layout({c.record}), kLayoutOk);
    ASSERT_EQ(pane->lineCount, c.lengths.size());
    for (std::size_t i = 0; i < c.lengths.size(); ++i) EXPECT_EQ(Line(i).length, c.lengths[i]);
}

INSTANTIATE_TEST_SUITE_P(Layout, NarrowPaneTest, ::testing::ValuesIn(kNarrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaneTest, OnePixelPaneLaysOutALongParagraph) {
    MakePane(1, 100);
    const std::string codes(2000, 'a');
    ASSERT_EQ(Layout({{kPara, 0, codes}}), kLayoutOk);
    EXPECT_EQ(pane->lineCount, 2000);
    EXPECT_GE(pane->lineCapacity, 2000);
}

// The buffer is allocated to exactly these bytes; under AddressSanitizer a read past them fails.
struct MalformedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint16_t> lengths;
};

class MalformedTextTest : public PaneTest, public ::testing::WithParamInterface<MalformedCase> {};

const MalformedCase kMalformedCases[] = {
    {"RightToLeftWithoutNul", {kPara, 0, 'a', 'b', 'c'}, {3}},
    {"LeftToRightWithoutNul", {kLeftToRight, 0, 'a', 'b', 'c'}, {3}},
    {"ColumnWordAtTheBufferEnd", {kPara, 0x40, 'a', ' ', 'b', 'c'}, {1}},
    {"LeftToRightColumnWithoutNul", {kLeftToRight, 0x40, 'a', 'b', ' ', 'c'}, {1}},
    {"SecondRecordCutAfterItsStyle", {kPara, 0, 'a', 0, kPara}, {1}},
    {"SecondRecordCodesRunToTheEnd", {kPara, 0, 'a', 0, kPara, 0, 'b', 'c'}, {1, 2}},
    {"EmptyRuleAtTheEnd", {kPara, 0, 'a', 0, 0xC7, 0}, {1}},
    {"RuleWithoutNul", {kPara, 0, 'a', 0, 0x87, 50}, {1, 0}},
};

TEST_P(MalformedTextTest, ReadsOnlyWithinTheBuffer) {
    const MalformedCase& c = GetParam();
    MakePane(200, 200);
    TextBuffer text = BufferOf(c.bytes);
    ASSERT_EQ(LayoutPane(pane.get(), std::move(text.bytes), text.length), kLayoutOk);
    ASSERT_EQ(pane->lineCount, c.lengths.size());
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
        EXPECT_EQ(Line(i).length, c.lengths[i]);
        EXPECT_LE(Line(i).start + Line(i).length, c.bytes.size());
    }
    pane->hitStart = 1;
    pane->hitEnd = std::uint16_t(c.bytes.size());
    EXPECT_EQ(PaintPane(pane.get(), true), 0);
}

INSTANTIATE_TEST_SUITE_P(Layout, MalformedTextTest, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaneTest, BadFirstRecordIsRefusedAndTheTableKept) {
    MakePane(100, 100);
    ASSERT_EQ(Layout({{kPara, 0, "a"}, {kPara, 0, "b"}}), kLayoutOk);
    const std::uint8_t* kept = pane->text.get();
    for (const auto& bytes :
         std::vector<std::vector<std::uint8_t>>{{0, 0, 0}, {kPara, 0, 0, 0}, {kPara}, {}}) {
        TextBuffer text = BufferOf(bytes.empty() ? std::vector<std::uint8_t>{0} : bytes);
        if (bytes.empty()) text.length = 0;
        EXPECT_EQ(LayoutPane(pane.get(), std::move(text.bytes), text.length), kLayoutBadText);
        EXPECT_EQ(pane->lineCount, 2);
        EXPECT_EQ(pane->text.get(), kept);
    }
    // A rule needs no codes to open a text.
    EXPECT_EQ(Layout({{0x87, 20, ""}}), kLayoutOk);
}

TEST_F(PaneTest, PaneTakesTheTextOverAndFreesTheOldOne) {
    MakePane(100, 100);
    TextBuffer first = MakeText({{kPara, 0, "a"}});
    const std::uint8_t* firstBytes = first.bytes.get();
    ASSERT_EQ(LayoutPane(pane.get(), std::move(first.bytes), first.length), kLayoutOk);
    EXPECT_EQ(pane->text.get(), firstBytes);
    EXPECT_EQ(pane->textLength, first.length);

    pane->hitStart = 2;
    pane->hitEnd = 3;
    pane->topRow = 1;
    ASSERT_EQ(LayoutPane(pane.get()), kLayoutOk);  // the same text again
    EXPECT_EQ(pane->text.get(), firstBytes);
    EXPECT_EQ(pane->hitStart, 0);  // every layout clears the hit
    EXPECT_EQ(pane->hitEnd, 0);
    EXPECT_EQ(pane->topRow, 1);  // and keeps the scroll position

    EXPECT_EQ(LayoutPane(pane.get(), nullptr, 0), kLayoutNoText);
    EXPECT_FALSE(pane->text);
    EXPECT_EQ(LayoutPane(pane.get()), kLayoutNoText);
    EXPECT_EQ(LayoutPane(nullptr), kLayoutNoPane);
    EXPECT_EQ(LayoutPane(nullptr, nullptr, 0), kLayoutNoPane);
}

TEST_F(PaneTest, TableGrowsBy128) {
    MakePane(100, 100);
    std::vector<Record> records(300, Record{kParaNoGap, 0, "a"});
    ASSERT_EQ(Layout(records), kLayoutOk);
    EXPECT_EQ(pane->lineCount, 300);
    EXPECT_EQ(pane->lineCapacity, 100 + 2 * kLineTableStep);
    EXPECT_EQ(Line(299).start, 299 * 4 + 2);
    EXPECT_EQ(Line(300).style, 0);
}

TEST_F(PaneTest, OutOfMemoryWhileGrowingReturnsMinusTwoAsSixteenBits) {
    MakePane(100, 100);
    ASSERT_EQ(Layout({{kPara, 0, "a"}}), kLayoutOk);  // the fonts exist from here on
    TextBuffer text = MakeText(std::vector<Record>(300, Record{kPara, 0, "a"}));
    // Allocation 1 is the reading-order copy of the first record, 2 the first growth.
    InjectAllocationFailure(2);
    const int result = LayoutPane(pane.get(), std::move(text.bytes), text.length);
    InjectAllocationFailure(0);
    EXPECT_EQ(result, kLayoutNoMemory);
    EXPECT_FALSE(pane->text);  // the old text was let go, the new one not taken
    // What was laid out stays a terminated table.
    EXPECT_EQ(pane->lineCount, 100);
    EXPECT_EQ(pane->lineCapacity, 100);
    EXPECT_EQ(Line(100).style, 0);
    EXPECT_EQ(PaintPane(pane.get(), true), -1);
}

TEST_F(PaneTest, OutOfMemoryForTheFirstTable) {
    Rect rect{0, 0, 100, 100};
    pane = CreatePane(&surface, &display, &rect, PaneSettings{}, 0);
    ASSERT_TRUE(pane);
    TextBuffer text = MakeText({{kPara, 0, "a"}});
    InjectAllocationFailure(1);
    EXPECT_EQ(LayoutPane(pane.get(), std::move(text.bytes), text.length), kLayoutNoMemory);
    InjectAllocationFailure(0);
    ASSERT_EQ(Layout({{kPara, 0, "a"}}), kLayoutOk);
    EXPECT_EQ(pane->lineCapacity, kLineTableStep);
}

TEST_F(PaneTest, RightToLeftLayoutReadsWidthsFromTheTableOnly) {
    MakePane(100, 100);
    ASSERT_EQ(Layout({{kTitle, 0, "aaa"}, {kPara, 0, "bb cc dd ee ff gg hh ii jj kk ll"}}),
              kLayoutOk);
    surface.ClearCalls();
    ASSERT_EQ(LayoutPane(pane.get()), kLayoutOk);
    EXPECT_EQ(surface.CountOf(DrawOp::GetTextExtent), 0u);
    // Fonts change only where the style key does: key 1, the title, the paragraph, then back.
    EXPECT_EQ(surface.CountOf(DrawOp::SelectFont), 4u);
}

struct FitCodesCase {
    const char* name;
    std::string codes;
    std::uint32_t limit;
    std::int32_t largest;
    RunFit expected;
};

class FitCodesTest : public ::testing::TestWithParam<FitCodesCase> {};

const FitCodesCase kFitCodesCases[] = {
    {"AllFit", "abc", 100, 3, {3, 24}},
    {"FilledExactlyToTheLimit", "abc", 16, 3, {2, 16}},
    {"LargestCountStops", "abc", 100, 2, {2, 16}},
    {"ZeroCodeStops", std::string("ab\0c", 4), 100, 4, {2, 16}},
    {"PointsAlwaysTaken", std::string("a\x15\x16", 3), 8, 3, {3, 8}},
    {"PointAfterLastFittingLetter", std::string("ab\x15", 3), 8, 3, {1, 8}},
    {"CodesBelow16AndAbove127HaveNoWidth", std::string("a\x05\x80", 3), 8, 3, {3, 8}},
    {"NothingFits", "a", 7, 1, {0, 0}},
};

TEST_P(FitCodesTest, CountsAndWidth) {
    const FitCodesCase& c = GetParam();
    std::uint16_t widths[kWidthTableSize];
    for (int i = 0; i < kWidthTableSize; ++i) widths[i] = 8;
    for (int code = 21; code <= 31; ++code) widths[code - 16] = 0;
    const RunFit fit =
        FitCodes(widths, reinterpret_cast<const std::uint8_t*>(c.codes.data()), c.limit, c.largest);
    EXPECT_EQ(fit.count, c.expected.count);
    EXPECT_EQ(fit.width, c.expected.width);
}

INSTANTIATE_TEST_SUITE_P(Layout, FitCodesTest, ::testing::ValuesIn(kFitCodesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FitCodes, WithoutWidthTableMeasuresNothing) {
    const std::uint8_t codes[] = {'a', 'b'};
    const RunFit fit = FitCodes(nullptr, codes, 100, 2);
    EXPECT_EQ(fit.width, 0);
}

TEST(FitRun, CountsWholeCodesWhateverTheirUnits) {
    TestSurface surface;
    DisplayContext display;
    // Code 16 is a point and a letter (two units, 8 pixels); the next letters 8 each.
    const std::uint8_t pair[] = {16, 'a', 'a'};
    display.options = DisplayOptions{1488, false};
    RunFit fit = FitRun(surface, display, pair, 16, 3);
    EXPECT_EQ(fit.count, 2);
    EXPECT_EQ(fit.width, 16);
    // Under layout 224 a point (code 21) gives no unit at all.
    const std::uint8_t point[] = {'a', 21, 'a', 'a'};
    display.options = DisplayOptions{224, false};
    fit = FitRun(surface, display, point, 16, 4);
    EXPECT_EQ(fit.count, 3);
    EXPECT_EQ(fit.width, 16);
}

TEST(FitRun, ReverseOptionDoesNotChangeWhichCodesFit) {
    TestSurface surface;
    DisplayContext display;
    display.options = DisplayOptions{1488, true};
    const std::uint8_t codes[] = {'z', 'a', 'a'};  // 12, 8, 8
    const RunFit fit = FitRun(surface, display, codes, 20, 3);
    EXPECT_EQ(fit.count, 2);
    EXPECT_EQ(fit.width, 20);
}

}  // namespace
