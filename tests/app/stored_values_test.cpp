// Stored values a user can break with the settings tool: what the reader uses instead, and what
// it writes back at exit. The suite also runs under AddressSanitizer and UBSan, where the values
// that once overflowed the pane and font arithmetic (INT_MAX, INT_MIN) must pass cleanly.

#include <climits>

#include "app/commands.h"
#include "app/event_codes.h"
#include "app_fixture.h"
#include "core/utf8.h"
#include "settings/value_ranges.h"

namespace {

using StoredValuesTest = AppTest;

constexpr std::int64_t kNotWritten = INT64_MIN;  // the exit leaves the stored value as it is

struct Case {
    const char16_t* name;
    bool makerKey;
    std::int64_t stored;
    std::int32_t inUse;
    std::int64_t atExit;  // read back after the exit, or kNotWritten
};

std::int32_t InUse(const AppState& app, std::u16string_view name) {
    if (name == kLessonValue) return app.Lesson;
    if (name == kBottomSectionValue) return app.BottomSection;
    if (name == kFontSizeValue) return app.PaneSettings.fontSize;
    if (name == kFontAsciiBaseValue) return app.PaneSettings.FontAsciiBase;
    if (name == kChosenFontSizeValue) return app.ChosenFontSize;
    if (name == kNightValue) return app.Display.colours.paper == kNightPalette.paper ? 1 : 0;
    return app.SurroundingGutter;
}

}  // namespace

TEST_F(StoredValuesTest, ValuesOutOfRangeAreCorrectedAndTheCorrectionIsWrittenAtExit) {
    const Case cases[] = {
        {kLessonValue, false, 2, 1, 1},
        {kLessonValue, false, 46, 45, 45},
        {kLessonValue, false, 48, 1, 1},
        {kLessonValue, false, -1, 1, 1},  // low 16 bits: 65535
        {kLessonValue, false, 47, 47, 47},
        {kBottomSectionValue, false, 11, 12, 12},
        {kBottomSectionValue, false, 99, 12, 12},
        {kBottomSectionValue, false, -11, 12, 12},
        {kBottomSectionValue, false, 91, 12, 12},
        {kBottomSectionValue, false, 0, 12, 12},
        {kBottomSectionValue, false, INT_MAX, 12, 12},
        {kBottomSectionValue, false, 1, 1, 1},
        {kBottomSectionValue, false, 34, 34, 34},
        {kFontSizeValue, false, 5000, 0, 0},
        {kFontSizeValue, false, INT_MAX, 0, 0},
        {kFontSizeValue, false, INT_MIN, 0, 0},
        {kFontSizeValue, false, -1, 0, 0},
        {kFontSizeValue, false, 200, 200, 200},
        // Out of range, the chosen size becomes the size in use (here the default, 0).
        {kChosenFontSizeValue, false, 201, 0, 0},
        {kChosenFontSizeValue, false, INT_MIN, 0, 0},
        {kChosenFontSizeValue, false, 20, 20, 20},
        {kFontAsciiBaseValue, false, 0, 1488, 1488},
        {kFontAsciiBaseValue, false, 1487, 1488, 1488},
        {kFontAsciiBaseValue, false, INT_MIN, 1488, 1488},
        {kFontAsciiBaseValue, false, 97, 97, 97},
        {kNightValue, false, 2, 0, 0},
        {kNightValue, false, -1, 0, 0},
        {kNightValue, false, 1, 1, 1},
        {kSurroundingGutterValue, true, -1, 0, kNotWritten},
        {kSurroundingGutterValue, true, 1000, 0, kNotWritten},
        {kSurroundingGutterValue, true, INT_MAX, 0, kNotWritten},
        {kSurroundingGutterValue, true, INT_MIN, 0, kNotWritten},
        {kSurroundingGutterValue, true, 64, 64, kNotWritten},
    };
    for (const Case& c : cases) {
        const std::string label = Utf16ToUtf8(c.name) + " " + std::to_string(c.stored);
        std::filesystem::remove(storePath);
        ReopenStore();
        StoreFaceName();
        const std::u16string_view key = c.makerKey ? std::u16string_view(MakerKey) : SettingsKey;
        const auto bits = static_cast<std::uint32_t>(c.stored);
        const std::uint8_t data[4] = {std::uint8_t(bits), std::uint8_t(bits >> 8),
                                      std::uint8_t(bits >> 16), std::uint8_t(bits >> 24)};
        CurrentSettingsStore()->WriteValue(key, c.name, ValueType::kNumber, data, 4);

        FakeWindowServices w;
        AppState a;
        StartUp(a, w, kShowNormal, [] { return 0; });
        HandleSize(a, 480, 90);
        HandleSize(a, 640, 240);
        HandlePaint(a);
        EXPECT_EQ(InUse(a, c.name), c.inUse) << label;
        // What is in use is what is shown: the article and the commentary after it, the panes
        // inside the window, every font at a size the surface can make.
        EXPECT_EQ(ShownChunk(a.TopPane.get()), a.Lesson) << label;
        EXPECT_EQ(ShownChunk(a.BottomPane.get()), a.Lesson + 1) << label;
        EXPECT_EQ(a.TopPane->settings.fontSize, a.PaneSettings.fontSize) << label;
        EXPECT_GT(a.TopPane->height, 0) << label;
        EXPECT_GE(a.TopPane->left, 0) << label;
        EXPECT_LE(a.TopPane->left + a.TopPane->width + w.scrollBarWidth, 640) << label;
        EXPECT_LE(a.TopPane->top + a.TopPane->height, 240) << label;
        HandleCommand(a, kCmdExit);

        ReopenStore();
        ValueInfo info;
        std::uint8_t back[4] = {};
        ASSERT_TRUE(CurrentSettingsStore()->ReadValue(key, c.name, back, 4, &info)) << label;
        const auto written = static_cast<std::int32_t>(back[0] | (back[1] << 8) | (back[2] << 16) |
                                                       (std::uint32_t{back[3]} << 24));
        const std::int64_t expected =
            c.atExit == kNotWritten ? static_cast<std::int32_t>(bits) : c.atExit;
        EXPECT_EQ(written, expected) << label;
    }
}

TEST_F(StoredValuesTest, ACorrectedLessonStartsBothPanesAtTheirFirstRow) {
    StoreFaceName();
    StoreNumber(kLessonValue, 10);
    StoreNumber(kLastPositionValue, 30);
    StoreNumber(kBottomSectionLastPositionValue, 20);
    Start();
    EXPECT_EQ(app.Lesson, 9);
    EXPECT_EQ(app.TopPane->topRow, 0);
    EXPECT_EQ(app.BottomPane->topRow, 0);
    // Next keeps the odd parity: main text above, its commentary below.
    HandleCommand(app, kCmdNextArticle);
    EXPECT_EQ(ShownChunk(app.TopPane.get()), 11);
    EXPECT_EQ(ShownChunk(app.BottomPane.get()), 12);
    HandleCommand(app, kCmdExit);
}
