/*
 * Checks how a text pane is painted by recording every call made on a TestSurface and reading
 * those calls back by operation. PaneTest's MakePane builds the pane with width, height, an
 * optional layout number and an optional left and top. Layout loads records into it, and PaintPane
 * or PaintHit draws it. Most tests clear the recorded calls after layout, so only the paint's own
 * calls are counted. The cases cover which rows are drawn, the top row, the erase, colours and
 * state put back, rules, hit highlights, glyph boxes, actual-text brackets, centred text and the
 * night palette.
 */
#include <gtest/gtest.h>

#include "pane_fixture.h"

namespace {

constexpr char16_t kAlef = 0x05D0;
constexpr char16_t kBet = 0x05D1;

// Keeps only the FillRect calls in the hit yellow, in drawing order, so the white erase and other
// fills don't count as highlight boxes.
std::vector<DrawCall> YellowFills(const TestSurface& surface) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : surface.CallsOf(DrawOp::FillRect)) {
        if (c.colour == kHitYellow) out.push_back(c);
    }
    return out;
}

// Compares each edge on its own, so a failure names the edge that differs.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// Four one-line paragraphs, each followed by a gap row but the last: rows a, gap, b, gap, c, gap,
// d.
const std::vector<Record> kFourParagraphs = {
    {kPara, 0, "a"}, {kPara, 0, "b"}, {kPara, 0, "c"}, {kPara, 0, "d"}};

// Painting fails with -1 for a null pane, and also for a pane that has been made but never laid
// out.
TEST_F(PaneTest, PaintNeedsPaneTextAndLines) {
    EXPECT_EQ(PaintPane(nullptr, true), -1);
    EXPECT_EQ(PaintHit(nullptr), -1);
    MakePane(100, 100);
    EXPECT_EQ(PaintPane(pane.get(), true), -1);
    EXPECT_EQ(PaintHit(pane.get()), -1);
}

// One row-counting case. Rows are 16 pixels high, so drawnRows counts text rows and gap rows that
// start inside paneHeight.
struct DrawnRowsCase {
    const char* name;
    std::size_t paragraphs;
    std::int32_t paneHeight;
    std::int32_t drawnRows;
};

// Runs each DrawnRowsCase on a fresh PaneTest fixture.
class DrawnRowsTest : public PaneTest, public ::testing::WithParamInterface<DrawnRowsCase> {};

const DrawnRowsCase kDrawnRowsCases[] = {
    // a, gap, b, gap, c, gap fill 96 of 100 pixels; d does not fit.
    {"GapRowsCount", 4, 100, 6},
    // The chunk's last line has no gap row after it.
    {"LastLineOfChunk", 3, 100, 5},
    // a and its gap fit in 40; b would reach 48 and is not drawn at all.
    {"PartRowNotDrawn", 4, 40, 2},
    // The gap after c is counted although only 4 of its 16 pixels remain.
    {"GapRowCountedWhenCut", 4, 84, 6},
};

TEST_P(DrawnRowsTest, CountsWholeRowsAndGaps) {
    const DrawnRowsCase& c = GetParam();
    MakePane(100, c.paneHeight);
    // Lays out only the first c.paragraphs records. With 3 paragraphs, c is the last line and gets
    // no gap row.
    ASSERT_EQ(Layout(std::vector<Record>(kFourParagraphs.begin(),
                                         kFourParagraphs.begin() + c.paragraphs)),
              kLayoutOk);
    // The true argument asks for the erase as well as the text.
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    EXPECT_EQ(pane->drawnRows, c.drawnRows);
    // Whole rows only: nothing is drawn below the pane.
    for (const DrawCall& d : surface.CallsOf(DrawOp::DrawText)) {
        // Checks that a cut row is left out rather than clipped. With height 40, the b row would
        // span 32 to 48, so it is not drawn.
        EXPECT_LE(d.rect.bottom, c.paneHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Paint, DrawnRowsTest, ::testing::ValuesIn(kDrawnRowsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pane top is 10. Starting on a gap row puts that gap's blank space first, so b lands at 10 +
// 16 = 26. topRow stays at the gap rather than moving to b.
TEST_F(PaneTest, TopRowOnGapRowStartsOneRowLower) {
    MakePane(100, 100, 1488, 0, 10);
    ASSERT_EQ(Layout(kFourParagraphs), kLayoutOk);
    pane->topRow = 1;  // the gap after a
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, std::u16string(1, kBet));
    EXPECT_EQ(texts[0].rect.top, 10 + kRowHeight);
    // b, gap, c, gap, d fill 80 of the 84 pixels left.
    EXPECT_EQ(pane->drawnRows, 5);
    EXPECT_EQ(pane->topRow, 1);
}

TEST_F(PaneTest, TopRowOnLineStartsAtThePaneTop) {
    MakePane(100, 100, 1488, 0, 10);
    ASSERT_EQ(Layout(kFourParagraphs), kLayoutOk);
    pane->topRow = 2;  // b
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, std::u16string(1, kBet));
    EXPECT_EQ(texts[0].rect.top, 10);
}

// Seven rows in a 40-pixel pane give maxTopRow 5. A larger topRow is clamped to it during the
// paint, and the clamped value stays in the pane.
TEST_F(PaneTest, TopRowPastTheRowsBecomesMaxTopRow) {
    MakePane(100, 40);
    ASSERT_EQ(Layout(kFourParagraphs), kLayoutOk);
    ASSERT_EQ(pane->maxTopRow, 5);
    pane->topRow = 50;
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    EXPECT_EQ(pane->topRow, 5);
}

// The erase box is left and top plus width and height: 5 + 100 = 105 and 7 + 60 = 67.
TEST_F(PaneTest, EraseFillsThePaneWhite) {
    MakePane(100, 60, 1488, 5, 7);
    ASSERT_EQ(Layout(kFourParagraphs), kLayoutOk);
    surface.ClearCalls();
    // With false the paint skips the erase, so no FillRect is recorded.
    ASSERT_EQ(PaintPane(pane.get(), false), 0);
    EXPECT_EQ(surface.CountOf(DrawOp::FillRect), 0u);
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto fills = surface.CallsOf(DrawOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    ExpectRect(fills[0].rect, Rect{5, 7, 105, 67});
    EXPECT_EQ(fills[0].colour, 0xFFFFFFu);
}

// Only the title's alef may be drawn in title blue. The plain b and the centred b must both be
// black.
TEST_F(PaneTest, TitlesBlueTextBlackAndSurfaceRestored) {
    MakePane(200, 200);
    ASSERT_EQ(Layout({{kTitle, 0, "a"}, {kPara, 0, "b"}, {kCentred, 0, "b"}}), kLayoutOk);
    // A colour other than the pane's own, so the test can see whether the paint puts the caller's
    // text colour back.
    surface.SetTextColor(0x123456);
    const FontHandle font = surface.SelectedFont();
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    for (const DrawCall& d : surface.CallsOf(DrawOp::DrawText)) {
        EXPECT_EQ(d.textColour, d.text == std::u16string(1, kAlef) ? kTitleBlue : kTextBlack);
    }
    // The surface's text colour and font must be as they were before painting.
    EXPECT_EQ(surface.GetTextColor(), 0x123456u);
    EXPECT_EQ(surface.SelectedFont(), font);
}

// A rule record between two paragraphs must be drawn as exactly one black Rectangle call, one
// pixel high, across its row's middle.
TEST_F(PaneTest, RuleIsAOnePixelLineAcrossTheRowMiddle) {
    MakePane(300, 200, 1488, 0, 10);
    ASSERT_EQ(Layout({{kPara, 0, "a"}, {0xC7, 100, ""}, {kPara, 0, "b"}}), kLayoutOk);
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto rules = surface.CallsOf(DrawOp::Rectangle);
    ASSERT_EQ(rules.size(), 1u);
    // a and its gap above: the rule's row starts at 10 + 32.
    const std::int32_t middle = 10 + 2 * kRowHeight + kRowHeight / 2;
    ExpectRect(rules[0].rect, Rect{100, middle, 200, middle + 1});
    EXPECT_EQ(rules[0].brushColour, 0x000000u);
    // The stock white brush must be selected again after the black rule.
    EXPECT_EQ(surface.SelectedBrush(), surface.GetStockObject(StockBrush::White));
    EXPECT_EQ(pane->drawnRows, 5);
}

// One hit range in stored offsets, with the yellow boxes expected for it, in drawing order.
struct HitCase {
    const char* name;
    std::uint16_t hitStart;
    std::uint16_t hitEnd;
    std::vector<Rect> boxes;
};

class HitTest : public PaneTest, public ::testing::WithParamInterface<HitCase> {};

// Lines at top 10: "bbb aaa" stored at offsets 6 to 12, x 8; "ccc" at 2 to 4, x 36, y 26.
const HitCase kHitCases[] = {
    // Reading "bbb ccc": the start of the first line's stored run and all of the second line.
    {"OverTwoLines", 2, 9, {{8, 9, 32, 27}, {36, 25, 60, 43}}},
    {"InsideOneLine", 7, 9, {{16, 9, 32, 27}}},
    {"EndsWhereALineStarts", 3, 6, {{44, 25, 60, 43}}},
};

// Rows run from 10 to 26 and from 26 to 42, and each box is one pixel taller at both ends, for
// example 9 to 27. Each code is 8 pixels wide: a box from 8 to 32 covers three codes.
TEST_P(HitTest, HighlightBoxesReachOnePixelBeyondTheRow) {
    const HitCase& c = GetParam();
    MakePane(60, 200, 1488, 0, 10);
    ASSERT_EQ(Layout({{kPara, 0, "aaa bbb ccc"}, {kPara, 0, "d"}}), kLayoutOk);
    pane->hitStart = c.hitStart;
    pane->hitEnd = c.hitEnd;
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto fills = YellowFills(surface);
    ASSERT_EQ(fills.size(), c.boxes.size());
    // The boxes must come in the same order as c.boxes, not just as the same set.
    for (std::size_t i = 0; i < fills.size(); ++i) ExpectRect(fills[i].rect, c.boxes[i]);
    std::size_t highlighted = 0;
    for (const DrawCall& d : surface.CallsOf(DrawOp::DrawText)) {
        if (d.textColour == kTitleBlue && d.bkColour == kHitYellow) ++highlighted;
    }
    // Each code in the range is drawn highlighted except offset 5, when the range spans it. For 2
    // to 9 that gives 7 - 1 = 6, matching the two three-code boxes. For 3 to 6 it gives 3 - 1 = 2,
    // and for 7 to 9 it gives 2.
    EXPECT_EQ(highlighted, std::size_t(c.hitEnd - c.hitStart) - (c.hitStart < 6 && c.hitEnd > 5));
    // Every brush made for the highlight must have been deleted by the end of the paint.
    EXPECT_EQ(surface.LiveBrushCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paint, HitTest, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a hit range set, the paint makes no yellow fill and creates no brush at all.
TEST_F(PaneTest, NoHitNoHighlight) {
    MakePane(60, 200);
    ASSERT_EQ(Layout({{kPara, 0, "aaa bbb ccc"}}), kLayoutOk);
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    EXPECT_TRUE(YellowFills(surface).empty());
    EXPECT_EQ(surface.CountOf(DrawOp::CreateBrush), 0u);
}

// PaintHit alone is called here. The first word is drawn as one opaque cell at the right edge, 72
// to 80 in an 80-wide pane. The hit code in the body gets the one yellow fill.
TEST_F(PaneTest, HitOnColumnLineShowsTheWholeFirstWord) {
    MakePane(80, 200);
    ASSERT_EQ(Layout({{kPara, 0x40, "a bbb ccc ddd"}, {kPara, 0, "e"}}), kLayoutOk);
    pane->hitStart = 6;  // one code of the first line's body
    pane->hitEnd = 7;
    surface.ClearCalls();
    ASSERT_EQ(PaintHit(pane.get()), 0);
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    const auto word = std::find_if(texts.begin(), texts.end(), [](const DrawCall& d) {
        return d.text == std::u16string(1, kAlef);
    });
    ASSERT_NE(word, texts.end());
    EXPECT_EQ(word->bkMode, BkMode::Opaque);
    EXPECT_EQ(word->bkColour, kHitYellow);
    EXPECT_EQ(word->textColour, kTitleBlue);
    ExpectRect(word->rect, Rect{72, 0, 80, kRowHeight});
    EXPECT_EQ(YellowFills(surface).size(), 1u);  // the body's one code
}

// One DrawGlyphs case: the layout number, the codes, and whether points are hidden when drawing
// into a 100 by 16 box.
struct GlyphCase {
    const char* name;
    std::int32_t layout;
    std::vector<std::uint8_t> codes;
    // Each glyph drawn, in order: its text and its box's left and right.
    std::vector<std::tuple<std::u16string, std::int32_t, std::int32_t>> glyphs;
    // Defaults to false, so cases that don't name it draw their points.
    bool pointsHidden = false;
};

class GlyphTest : public PaneTest, public ::testing::WithParamInterface<GlyphCase> {};

const GlyphCase kGlyphCases[] = {
    {"RightToLeftFromTheRightEdge", 1488, {'a', 'b'}, {{u"\u05D1", 92, 100}, {u"\u05D0", 84, 92}}},
    {"PointOverTheLetterAfterIt", 1488, {22, 'a'}, {{u"\u05D0", 92, 100}, {u"\u05B8", 92, 100}}},
    {"PairSharesOneBox", 1488, {16}, {{u"\u05B8", 92, 100}, {u"\u05DA", 92, 100}}},
    {"HolamPairLetterFirstHolamUpperLeft", 1488, {89}, {{u"\uFB3C", 92, 100}, {u"\u05B9", 90, 93}}},
    {"HolamAloneAtTheLetterLeft", 1488, {31, 'a'}, {{u"\u05D0", 92, 100}, {u"\u05B9", 92, 95}}},
    {"PointAfterHolamPair",
     1488,
     {22, 89},
     {{u"\uFB3C", 92, 100}, {u"\u05B9", 90, 93}, {u"\u05B8", 92, 95}}},
    {"Layout128HolamPair", 128, {89}, {{u"\u00A9", 92, 100}, {u"\u00C9", 90, 93}}},
    // Points hidden: no point is drawn, letters with a dagesh or dot are drawn plain, and every
    // letter keeps the advance of its pointed form (the shin with its dot is 12 wide here).
    {"HiddenPointsAndDotsGivePlainLettersInTheirBoxes",
     1488,
     {22, 'a', 69, 27, 65, 31, 'b'},
     {{u"\u05D1", 92, 100}, {u"\u05E9", 80, 92}, {u"\u05D1", 72, 80}, {u"\u05D0", 64, 72}},
     true},
    {"HiddenHolamAndPointPairsGiveTheirLetter",
     1488,
     {22, 89, 16, 88},
     {{u"\u05D5", 92, 100}, {u"\u05DA", 84, 92}, {u"\u05DC", 76, 84}},
     true},
    {"HiddenLayout128",
     128,
     {17, 89, 20},
     {{u"\u0098", 92, 100}, {u"\u008C", 84, 92}, {u"\u008A", 76, 84}},
     true},
};

// Glyphs are placed from the box's right edge leftward, 8 pixels a letter: the first spans 92 to
// 100, the next 84 to 92. Marks placed on a letter take its box or a narrower one inside it. Every
// glyph keeps the full height from 0 to 16.
TEST_P(GlyphTest, BoxesOfEachGlyph) {
    const GlyphCase& c = GetParam();
    MakePane(100, 100, c.layout);
    // Set before any drawing, because DrawGlyphs reads it from the shared display context.
    display.options.pointsHidden = c.pointsHidden;
    SelectStyle(pane.get(), kPara);
    surface.ClearCalls();
    // Called directly after SelectStyle, without a layout, so only the glyph placement is tested.
    DrawGlyphs(pane.get(), c.codes.data(), std::int32_t(c.codes.size()), Rect{0, 0, 100, 16});
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), c.glyphs.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].text, std::get<0>(c.glyphs[i]));
        EXPECT_EQ(texts[i].rect.left, std::get<1>(c.glyphs[i]));
        EXPECT_EQ(texts[i].rect.right, std::get<2>(c.glyphs[i]));
        EXPECT_EQ(texts[i].rect.top, 0);
        EXPECT_EQ(texts[i].rect.bottom, 16);
    }
    // DrawGlyphs leaves the background mode transparent, so glyphs sharing a box don't paint over
    // each other.
    EXPECT_EQ(surface.GetBkMode(), BkMode::Transparent);
}

INSTANTIATE_TEST_SUITE_P(Paint, GlyphTest, ::testing::ValuesIn(kGlyphCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One record, in reading order "alef qamats, space, bet maqaf alef sof pasuq", the book's "-" and
// ":" standing for the maqaf and the sof pasuq.
struct KeptTextCase {
    const char* name;
    std::uint8_t style;
    Punctuation punctuation;
    bool pointsHidden;
    bool keepsText;
    std::vector<std::u16string> words;  // as the surface is given them, in drawing order
};

class KeptTextTest : public PaneTest, public ::testing::WithParamInterface<KeptTextCase> {};

const KeptTextCase kKeptTextCases[] = {
    {"ScriptureGivesMaqafAndSofPasuq",
     kPara,
     Punctuation::Scripture,
     false,
     true,
     {u"\u05D0\u05B8", u"\u05D1\u05BE\u05D0\u05C3"}},
    {"CommentaryKeepsHyphenAndColon",
     kPara,
     Punctuation::Ascii,
     false,
     true,
     {u"\u05D0\u05B8", u"\u05D1-\u05D0:"}},
    {"HiddenPointsGiveBareWords",
     kPara,
     Punctuation::Scripture,
     true,
     true,
     {u"\u05D0", u"\u05D1\u05BE\u05D0\u05C3"}},
    {"TitlesKeepHyphenAndColon",
     kTitle,
     Punctuation::Scripture,
     false,
     true,
     {u"\u05D0\u05B8", u"\u05D1-\u05D0:"}},
    {"ASurfaceThatKeepsNoTextIsGivenNone", kPara, Punctuation::Scripture, false, false, {}},
};

// Each word must be wrapped in one BeginActualText and EndActualText pair, and the brackets may
// not nest. The text given to BeginActualText is what the surface keeps for that word.
TEST_P(KeptTextTest, EachWordIsGivenInReadingOrderAroundItsGlyphs) {
    const KeptTextCase& c = GetParam();
    MakePane(200, 100);
    display.options.pointsHidden = c.pointsHidden;
    surface.keepsText = c.keepsText;
    pane->punctuation = c.punctuation;
    ASSERT_EQ(Layout({{c.style, 0, std::string("a\x16 b-a:")}}), kLayoutOk);
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    std::vector<std::u16string> words;
    bool open = false;
    // The recorded calls are walked in order, since only their order shows whether a glyph fell
    // inside its word's brackets.
    for (const DrawCall& call : surface.calls) {
        if (call.op == DrawOp::BeginActualText) {
            EXPECT_FALSE(open) << "a word begun inside another";
            open = true;
            words.push_back(call.text);
        } else if (call.op == DrawOp::EndActualText) {
            EXPECT_TRUE(open);
            open = false;
        } else if (call.op == DrawOp::DrawText && c.keepsText) {
            // Only the space between the words stands outside them.
            EXPECT_EQ(open, call.text != u" ") << "a glyph drawn outside its word";
        }
    }
    EXPECT_FALSE(open);
    EXPECT_EQ(words, c.words);
}

INSTANTIATE_TEST_SUITE_P(Paint, KeptTextTest, ::testing::ValuesIn(kKeptTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Layout 224 draws each wrapped line with one DrawText call rather than glyph by glyph. The
// 60-wide pane splits "aaa bbb ccc" into two lines.
TEST_F(PaneTest, Layout224DrawsEachLineAsOneCentredText) {
    MakePane(60, 100, 224);
    ASSERT_EQ(Layout({{kPara, 0, "aaa bbb ccc"}}), kLayoutOk);
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"\u00E1\u00E1\u00E1 \u00E0\u00E0\u00E0");
    // The first line's text spans from x 8 to the pane's right edge.
    ExpectRect(texts[0].rect, Rect{8, 0, 60, kRowHeight});
    EXPECT_EQ(texts[1].text, u"\u00E2\u00E2\u00E2");
}

// DrawCentred converts codes up to the count or the first zero, whichever comes first. The 'c'
// after the zero is never drawn.
TEST(DrawCentred, ConvertsReversesAndStopsAtZero) {
    TestSurface surface;
    DisplayContext display;
    const std::uint8_t codes[] = {'a', '(', 'b', 0, 'c'};
    display.options = DisplayOptions{224, true};
    // Layout 224 reverses the three codes and swaps the bracket, as texts[0] shows.
    DrawCentred(surface, display, codes, 5, PaneBox{10, 20, 30, 40});
    display.options = DisplayOptions{97, true};  // never reversed
    DrawCentred(surface, display, codes, 5, PaneBox{10, 20, 30, 40});
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    // Under layout 97 the same codes keep their order and the bracket is unchanged.
    EXPECT_EQ(texts[0].text, u"\u00E1)\u00E0");
    EXPECT_EQ(texts[1].text, u"\u00E0(\u00E1");
    // The PaneBox gives width and height: 10 + 30 = 40 and 20 + 40 = 60.
    ExpectRect(texts[0].rect, Rect{10, 20, 40, 60});
}

// Draws one text in an opaque cell with the given text and background colours, then puts back the
// surface's mode and both colours.
TEST(DrawCentredColoured, RestoresModeAndColours) {
    TestSurface surface;
    DisplayContext display;
    const std::uint8_t codes[] = {'a'};
    surface.SetBkMode(BkMode::Transparent);
    surface.SetTextColor(0x111111);
    surface.SetBkColor(0x222222);
    DrawCentredColoured(surface, display, codes, 1, PaneBox{0, 0, 10, 10}, kTitleBlue, kHitYellow);
    const auto texts = surface.CallsOf(DrawOp::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].bkMode, BkMode::Opaque);
    EXPECT_EQ(texts[0].textColour, kTitleBlue);
    EXPECT_EQ(texts[0].bkColour, kHitYellow);
    EXPECT_EQ(surface.GetBkMode(), BkMode::Transparent);
    EXPECT_EQ(surface.GetTextColor(), 0x111111u);
    EXPECT_EQ(surface.GetBkColor(), 0x222222u);
}

// The stock black brush is used, so no brush is created. The box's width and height become the
// right and bottom edges: 3 + 10 = 13 and 4 + 20 = 24.
TEST(FillPaneRect, FillsBoxWithStockBrush) {
    TestSurface surface;
    FillPaneRect(surface, PaneBox{3, 4, 10, 20}, StockBrush::Black);
    const auto fills = surface.CallsOf(DrawOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    ExpectRect(fills[0].rect, Rect{3, 4, 13, 24});
    EXPECT_EQ(fills[0].colour, 0x000000u);
}

}  // namespace

// With the night palette set on the display, every fill and text colour must come from it. The
// rule becomes a one-pixel FillRect, and no day colour remains.
TEST_F(PaneTest, NightColoursReachEveryPartOfThePaintAndNoDayColourIsLeft) {
    MakePane(300, 200, 1488, 0, 10);
    display.colours = kNightPalette;
    ASSERT_EQ(Layout({{kTitle, 0, "a"}, {kPara, 0, "bbb ccc"}, {0xC7, 100, ""}, {kPara, 0, "d"}}),
              kLayoutOk);
    // "bbb" is three codes, 10 to 13, so three highlighted texts are expected.
    pane->hitStart = 10;  // "bbb", stored after "ccc " at 6 in the right-to-left record
    pane->hitEnd = 13;
    surface.ClearCalls();
    ASSERT_EQ(PaintPane(pane.get(), true), 0);
    const Palette& night = kNightPalette;

    const auto fills = surface.CallsOf(DrawOp::FillRect);
    // The erase, the rule and the hit box make at least three fills. The erase comes first and
    // covers the whole pane from its top at 10.
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(fills.front().colour, night.paper) << "the erase";
    ExpectRect(fills.front().rect, Rect{0, 10, 300, 210});
    std::size_t rules = 0;
    std::size_t hitBoxes = 0;
    for (const DrawCall& f : fills) {
        if (f.colour == night.rule) {
            ++rules;
            // The rule is 100 pixels wide, as given by its record.
            EXPECT_EQ(f.rect.bottom - f.rect.top, 1);
            EXPECT_EQ(f.rect.right - f.rect.left, 100);
        }
        if (f.colour == night.hitFill) ++hitBoxes;
    }
    EXPECT_EQ(rules, 1u);
    EXPECT_EQ(hitBoxes, 1u);
    // At night the rule is drawn as a fill, so no Rectangle call with the day's black brush may
    // remain.
    EXPECT_EQ(surface.CountOf(DrawOp::Rectangle), 0u) << "no rule in the day's black";

    std::size_t titles = 0;
    std::size_t highlighted = 0;
    for (const DrawCall& d : surface.CallsOf(DrawOp::DrawText)) {
        if (d.textColour == night.hitText) {
            EXPECT_EQ(d.bkColour, night.hitFill);
            ++highlighted;
        } else if (d.textColour == night.title) {
            EXPECT_EQ(d.text, std::u16string(1, kAlef));
            // The title is drawn over the paper colour, so no highlight-coloured cell shows behind
            // it.
            EXPECT_EQ(d.bkColour, night.paper) << "an opaque cell would show the paper";
            ++titles;
        } else {
            EXPECT_EQ(d.textColour, night.text) << "body text";
            EXPECT_EQ(d.bkColour, night.paper);
        }
    }
    EXPECT_EQ(titles, 1u);
    // Any brush made for the night hit fill must also be deleted.
    EXPECT_EQ(highlighted, 3u);
    EXPECT_EQ(surface.LiveBrushCount(), 0u);
}
