#include <gtest/gtest.h>

#include <map>

#include "pane_fixture.h"
#include "textpane/pane_glyphs.h"

namespace {

PaneSettings SettingsOfSize(std::int32_t size, const char16_t* face = u"Ezra") {
    PaneSettings settings{};
    std::char_traits<char16_t>::copy(settings.faceName, face,
                                     std::char_traits<char16_t>::length(face));
    settings.fontSize = size;
    settings.FontAsciiBase = 1488;
    return settings;
}

// Codes 21 to 31 are points, 0 wide without being measured.
constexpr std::size_t kMeasuredCodes = kWidthTableSize - 11;

std::size_t SlotCount(const TextPane& pane) {
    std::size_t n = 0;
    for (const FontSlot* slot = pane.fonts.get(); slot; slot = slot->next.get()) ++n;
    return n;
}

TEST(CreatePane, CopiesRectangleAndSettingsAndMakesTheTable) {
    TestSurface surface;
    DisplayContext display;
    const Rect rect{10, 20, 110, 220};
    const PaneSettings settings = SettingsOfSize(15);
    PaneHandle pane = CreatePane(&surface, &display, &rect, settings, 100);
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->left, 10);
    EXPECT_EQ(pane->top, 20);
    EXPECT_EQ(pane->width, 100);
    EXPECT_EQ(pane->height, 200);
    EXPECT_EQ(pane->settings.fontSize, 15);
    EXPECT_EQ(std::u16string(pane->settings.faceName), u"Ezra");
    EXPECT_EQ(pane->surface, &surface);
    EXPECT_EQ(pane->lineCapacity, 100);
    ASSERT_TRUE(pane->lines);
    EXPECT_EQ(pane->lines[0].style, 0);
    EXPECT_EQ(pane->lineCount, 0);
    EXPECT_EQ(pane->topRow, 0);
    EXPECT_FALSE(pane->text);
    EXPECT_FALSE(pane->fonts);

    PaneHandle bare = CreatePane(&surface, &display, nullptr, settings, 0);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->width, 0);
    EXPECT_FALSE(bare->lines);
    EXPECT_EQ(bare->lineCapacity, 0);
}

TEST(CreatePane, RefusesWithoutSurfaceOrMemory) {
    TestSurface surface;
    DisplayContext display;
    EXPECT_FALSE(CreatePane(nullptr, &display, nullptr, PaneSettings{}, 100));
    EXPECT_FALSE(CreatePane(&surface, nullptr, nullptr, PaneSettings{}, 100));
    InjectAllocationFailure(1);
    EXPECT_FALSE(CreatePane(&surface, &display, nullptr, PaneSettings{}, 100));
    // The record is made but not its table: the first layout makes one.
    InjectAllocationFailure(2);
    PaneHandle pane = CreatePane(&surface, &display, nullptr, PaneSettings{}, 100);
    InjectAllocationFailure(0);
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->lines);
    EXPECT_EQ(pane->lineCapacity, 0);
}

struct HeightCase {
    std::int32_t size;
    std::uint8_t key;
    std::int32_t height;
};

TEST(PaneFontHeight, SizeAndKeyGiveTheRequestedHeight) {
    const HeightCase cases[] = {
        {0, 0x04, 20},  {0, 0x02, 14},  {0, 0x01, 0},   {0, 0x06, 20},
        {15, 0x04, 18}, {15, 0x02, 11}, {15, 0x06, 18}, {15, 0x11, 15},
    };
    for (const HeightCase& c : cases) {
        EXPECT_EQ(PaneFontHeight(c.size, c.key), c.height) << c.size << " " << int(c.key);
    }
}

TEST_F(PaneTest, SelectStyleBuildsTheFontRequestFromTheSettings) {
    Rect rect{0, 0, 100, 100};
    pane = CreatePane(&surface, &display, &rect, SettingsOfSize(15), 10);
    SelectStyle(pane.get(), 0xDC);
    const auto created = surface.CallsOf(DrawOp::CreateFont);
    ASSERT_EQ(created.size(), 1u);
    const auto request = surface.FontOf(FontHandle{created[0].handle});
    ASSERT_TRUE(request);
    EXPECT_EQ(std::u16string(request->faceName), u"Ezra");
    EXPECT_EQ(request->height, 18);
    EXPECT_EQ(request->weight, kFontWeightBold);
    EXPECT_EQ(surface.SelectedFont().id, created[0].handle);
}

TEST_F(PaneTest, SelectStyleSetsColourOnlyWhenAsked) {
    MakePane(100, 100);
    surface.SetTextColor(0x123456);
    SelectStyle(pane.get(), 0xB1);
    EXPECT_EQ(surface.GetTextColor(), 0x123456u);
    SelectStyle(pane.get(), 0xDC | kStyleSetColour);
    EXPECT_EQ(surface.GetTextColor(), 0xFF0000u);
    SelectStyle(pane.get(), 0x59 | kStyleSetColour);
    EXPECT_EQ(surface.GetTextColor(), 0x000000u);
    SelectStyle(pane.get(), 0xDC | 0x200);
    EXPECT_EQ(surface.GetTextColor(), 0xFF0000u);
    EXPECT_FALSE(SelectStyle(nullptr, 1));
}

TEST_F(PaneTest, SelectStyleReturnsTheFontSelectedBefore) {
    MakePane(100, 100);
    const FontHandle original = surface.SelectedFont();
    const FontHandle before = SelectStyle(pane.get(), 0xB1);
    EXPECT_EQ(before, original);
    const FontHandle paragraphFont = surface.SelectedFont();
    EXPECT_EQ(SelectStyle(pane.get(), 0xDC), paragraphFont);
}

// Every code from 16 to 127, as one run.
std::vector<std::uint8_t> AllTableCodes() {
    std::vector<std::uint8_t> codes;
    for (int code = 16; code < 16 + kWidthTableSize; ++code) codes.push_back(std::uint8_t(code));
    return codes;
}

std::size_t MeasuredEntries(const FontSlot& slot) {
    return std::size_t(std::count_if(std::begin(slot.widths), std::end(slot.widths),
                                     [](std::uint16_t w) { return w != kUnmeasuredWidth; })) -
           (kWidthTableSize - kMeasuredCodes);
}

TEST_F(PaneTest, EachCodeOfAKeyIsMeasuredOnceOnItsFirstNeed) {
    MakePane(100, 100);
    SelectStyle(pane.get(), 0x59);
    // Selecting a new key makes its font and measures nothing yet; the points are 0 already.
    EXPECT_EQ(surface.CountOf(DrawOp::CreateFont), 1u);
    EXPECT_EQ(surface.CountOf(DrawOp::GetTextExtent), 0u);
    ASSERT_EQ(pane->widths, pane->fonts->widths);
    for (int code = 16; code < 16 + kWidthTableSize; ++code) {
        const bool point = code >= 21 && code <= 31;
        EXPECT_EQ(pane->widths[code - 16], point ? 0 : kUnmeasuredWidth) << code;
    }
    const std::uint8_t run[] = {'a', 'b', 25, 'a', 0, 'c', 200};
    surface.ClearCalls();
    const std::uint16_t* w = MeasuredWidths(pane.get(), run, 5);
    EXPECT_EQ(w, pane->widths);
    // 'a' and 'b' once each; the point, the 0 and whatever follows the count are not measured.
    EXPECT_EQ(surface.CountOf(DrawOp::GetTextExtent), 2u);
    EXPECT_EQ(w['a' - 16], kLetter);
    EXPECT_EQ(w['b' - 16], kLetter);
    EXPECT_EQ(w['c' - 16], kUnmeasuredWidth);
    surface.ClearCalls();
    MeasuredWidths(pane.get(), run, 6);
    EXPECT_EQ(surface.CountOf(DrawOp::GetTextExtent), 1u);  // 'c' only

    surface.ClearCalls();
    SelectStyle(pane.get(), 0xD9);  // the same key, 0x19
    MeasuredWidths(pane.get(), run, 6);
    EXPECT_EQ(surface.CountOf(DrawOp::GetTextExtent), 0u);
    EXPECT_EQ(surface.CountOf(DrawOp::CreateFont), 0u);
    EXPECT_EQ(SlotCount(*pane), 1u);
    EXPECT_EQ(MeasuredEntries(*pane->fonts), 3u);
    // 0x58 has key 0x18: a second slot, although its font is alike, with a table of its own.
    SelectStyle(pane.get(), 0x58);
    EXPECT_EQ(SlotCount(*pane), 2u);
    EXPECT_EQ(pane->fonts->key, 0x18);  // new slots go to the head
    EXPECT_EQ(pane->widths, pane->fonts->widths);
    EXPECT_EQ(MeasuredEntries(*pane->fonts), 0u);
    EXPECT_EQ(MeasuredWidths(nullptr, run, 1), nullptr);
}

// The table is measured in its own font and layout, whatever is selected or in force when a code
// is first needed; the font selected is given back.
TEST_F(PaneTest, CodesAreMeasuredInTheTablesFontAndLayout) {
    MakePane(100, 100, 128);
    const FontHandle original = surface.SelectedFont();
    SelectStyle(pane.get(), 0xB1);
    const FontHandle tableFont = pane->fonts->font;
    surface.SelectObject(original);
    display.options.layout = 1488;
    surface.ClearCalls();
    const std::uint8_t run[] = {17, 'a'};
    const std::uint16_t* w = MeasuredWidths(pane.get(), run, 2);
    ASSERT_EQ(surface.CountOf(DrawOp::GetTextExtent), 2u);
    for (const DrawCall& call : surface.calls) {
        if (call.op == DrawOp::GetTextExtent) {
            EXPECT_EQ(call.font, tableFont);
        }
    }
    EXPECT_EQ(surface.SelectedFont(), original);
    // Code 17 (a point and a letter) is measured by its letter as layout 128 has it: a byte, not
    // the Unicode letter of layout 1488.
    const GlyphUnits units = GlyphUnitsOf(17, 128);
    ASSERT_NE(units.second, 0);
    ASSERT_NE(units.second, GlyphUnitsOf(17, 1488).second);
    EXPECT_EQ(surface.calls[1].text, std::u16string(1, units.second));
    EXPECT_EQ(w['a' - 16], kLetter);
}

// Fitting on the pane's table measures what the fit reaches and gives what a table measured whole
// gives, whatever the limit: below a code's width, between codes, past the run, and above the
// value an unmeasured entry holds.
TEST_F(PaneTest, FitOnThePaneMeasuresWhatItReaches) {
    const std::vector<std::uint8_t> all = AllTableCodes();
    const std::uint8_t run[] = {'a', 'z', 25, ' ', 'b', '-', 'c', 0};
    for (std::uint32_t limit : {0u, 7u, 8u, 20u, 24u, 0x7FFFu, 0xFFFEu, 0x10000u}) {
        for (std::int32_t largest : {3, 7, 8}) {
            SCOPED_TRACE(testing::Message() << limit << " " << largest);
            MakePane(100, 100);
            SelectStyle(pane.get(), kPara);
            const RunFit fit = FitPaneCodes(pane.get(), run, limit, largest);
            const std::size_t measured = MeasuredEntries(*pane->fonts);
            MeasuredWidths(pane.get(), all.data(), std::int32_t(all.size()));
            const RunFit whole = FitCodes(pane->widths, run, limit, largest);
            EXPECT_EQ(fit.count, whole.count);
            EXPECT_EQ(fit.width, whole.width);
            // Nothing beyond the run is measured.
            EXPECT_LE(measured, 6u);
        }
    }
}

TEST_F(PaneTest, WidthTableUnderEachLayout) {
    const std::vector<std::uint8_t> all = AllTableCodes();
    for (std::int32_t layout : {1488, 128, 224, 97}) {
        SCOPED_TRACE(layout);
        MakePane(100, 100, layout);
        SelectStyle(pane.get(), 0xB1);
        surface.ClearCalls();
        const std::uint16_t* w = MeasuredWidths(pane.get(), all.data(), std::int32_t(all.size()));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w, pane->fonts->widths);
        EXPECT_EQ(surface.CountOf(DrawOp::GetTextExtent), kMeasuredCodes);
        for (int code = 21; code <= 31; ++code) EXPECT_EQ(w[code - 16], 0) << code;
        EXPECT_EQ(w[32 - 16], kSpace);
        EXPECT_EQ(w['-' - 16], 6);
        EXPECT_EQ(w['a' - 16], kLetter);
        EXPECT_EQ(w['z' - 16], 12);      // shin
        EXPECT_EQ(w[65 - 16], 12);       // shin with its dot
        EXPECT_EQ(w[16 - 16], kLetter);  // a point and a letter: the letter's width
        EXPECT_EQ(w[89 - 16], kLetter);  // holam and letter
        EXPECT_EQ(w[124 - 16], 6);       // '|' shown as itself
    }
}

TEST_F(PaneTest, FailedFontLeavesTheWidthsAndIsTriedAgain) {
    MakePane(100, 100);
    SelectStyle(pane.get(), 0xB1);
    const std::uint16_t* widths = pane->widths;
    surface.failFonts = true;
    const FontHandle selected = surface.SelectedFont();
    SelectStyle(pane.get(), 0xDC);
    EXPECT_EQ(surface.SelectedFont(), selected);
    EXPECT_EQ(pane->widths, widths);
    EXPECT_EQ(SlotCount(*pane), 2u);
    surface.failFonts = false;
    SelectStyle(pane.get(), 0xDC);
    EXPECT_EQ(SlotCount(*pane), 3u);  // a further slot, with a font this time
    EXPECT_TRUE(pane->fonts->font);
    EXPECT_EQ(pane->widths, pane->fonts->widths);
}

TEST_F(PaneTest, ApplyPaneSettingsRemakesFontsLaysOutAndPaints) {
    MakePane(60, 100);
    ASSERT_EQ(Layout({{kTitle, 0, "aa"}, {kPara, 0, "aaa bbb ccc"}}), kLayoutOk);
    ASSERT_EQ(pane->lineCount, 3);
    const std::size_t slots = SlotCount(*pane);
    surface.ClearCalls();

    const PaneSettings bigger = SettingsOfSize(30);
    EXPECT_EQ(ApplyPaneSettings(pane.get(), &bigger), 0);
    EXPECT_EQ(pane->settings.fontSize, 30);
    EXPECT_EQ(surface.CountOf(DrawOp::DeleteObject), slots);
    EXPECT_EQ(surface.CountOf(DrawOp::CreateFont), slots);
    EXPECT_EQ(SlotCount(*pane), slots);
    // Each table is put in use afresh and its codes measured again as they are needed (each
    // measuring call is one entry of a table), and the text laid out in the new size: letters are
    // still 8 wide, but rows are taller.
    std::size_t measured = 0;
    for (const FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        EXPECT_FALSE(IsUnmeasured(*slot));
        measured += MeasuredEntries(*slot);
    }
    EXPECT_GE(measured, 3u);  // at least 'a' of the title, 'a', 'b', 'c' and space of the text
    EXPECT_EQ(surface.CountOf(DrawOp::GetTextExtent), measured);
    for (const FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        if (slot->key != StyleKey(kPara)) continue;
        EXPECT_EQ(slot->widths[' ' - 16], kSpace);
        EXPECT_EQ(slot->widths['c' - 16], kLetter);
    }
    EXPECT_EQ(pane->lines[1].height, 30 + 30 / 4);
    EXPECT_EQ(pane->lines[0].height, 37 + 37 / 4);
    EXPECT_GT(surface.CountOf(DrawOp::DrawText), 0u);  // and painted
    EXPECT_EQ(surface.LiveFontCount(), slots);
}

TEST_F(PaneTest, ApplyPaneSettingsResults) {
    EXPECT_EQ(ApplyPaneSettings(nullptr, nullptr), -1);
    MakePane(60, 100);
    const PaneSettings settings = SettingsOfSize(12);
    EXPECT_EQ(ApplyPaneSettings(pane.get(), &settings), 1);  // no text to lay out
    EXPECT_EQ(pane->settings.fontSize, 12);
}

TEST_F(PaneTest, FontsAreDeletedOnceThroughApplyNoneAndFree) {
    MakePane(60, 100);
    ASSERT_EQ(Layout({{kTitle, 0, "aa"}, {kPara, 0, "b"}, {kCentred, 0, "c"}}), kLayoutOk);
    const std::size_t fonts = surface.LiveFontCount();
    ASSERT_EQ(fonts, 4u);  // key 1 and the three styles
    EXPECT_EQ(ApplyPaneSettings(pane.get(), nullptr), 0);
    EXPECT_EQ(surface.LiveFontCount(), 0u);
    FreePane(pane.release(), true);
    std::map<std::uint32_t, int> deletions;
    for (const DrawCall& c : surface.CallsOf(DrawOp::DeleteObject)) ++deletions[c.handle];
    EXPECT_EQ(deletions.size(), fonts);
    for (const auto& [handle, times] : deletions) EXPECT_EQ(times, 1) << handle;
}

TEST_F(PaneTest, FreeWithoutTheRecordEmptiesThePane) {
    MakePane(60, 100);
    ASSERT_EQ(Layout({{kPara, 0, "a"}}), kLayoutOk);
    FreePane(pane.get(), false);
    EXPECT_FALSE(pane->text);
    EXPECT_FALSE(pane->lines);
    EXPECT_FALSE(pane->fonts);
    EXPECT_EQ(surface.LiveFontCount(), 0u);
    // The record itself stays usable.
    ASSERT_EQ(Layout({{kPara, 0, "a"}}), kLayoutOk);
    EXPECT_EQ(pane->lineCount, 1);
}

}  // namespace
