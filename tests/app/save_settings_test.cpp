/*
 * Checks the exit's settings writer by itself, against the fixture's fresh store. Each test loads
 * values with LoadSettings, may change the loaded struct, and calls SaveSettings with the two
 * panes' top rows. It then reopens the store and reads back what landed. Together the tests pin
 * down three rules: empty or zero values leave the stored one alone, values whose loaded bit is
 * clear are skipped, and what is written is what the next LoadSettings returns.
 */
#include "app/save_settings.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "settings/load_settings.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

// The exit writes on their own, on a fresh store file (the application fixture's).
using SaveSettingsTest = AppTest;

TEST_F(SaveSettingsTest, ExitRightAfterStartWritesFlagsSectionAndPanePositions) {
    PersistedValues values;
    LoadSettings(values);
    // The second argument carries the top and bottom panes' first rows; they come back below as
    // the two last-position values, 7 and 3.
    SaveSettings(values, {.top = 7, .bottom = 3});
    ReopenStore();
    EXPECT_EQ(ReadSettingNumber(kFlagsValue, 0), static_cast<std::int32_t>(0xD1140040));
    EXPECT_EQ(ReadSettingNumber(kBottomSectionValue, 0), 12);
    EXPECT_EQ(ReadSettingNumber(kLastPositionValue, -1), 7);
    EXPECT_EQ(ReadSettingNumber(kBottomSectionLastPositionValue, -1), 3);
    EXPECT_EQ(ReadSettingNumber(kShowPointsValue, -1), 1) << "points shown by default";
    EXPECT_EQ(ReadSettingNumber(kNightValue, -1), 0) << "day colours by default";
    // Empty or zero values keep what the store held, which here is nothing.
    EXPECT_FALSE(Stored(kSearchStringValue));
    EXPECT_FALSE(Stored(kFontNameValue));
    EXPECT_FALSE(Stored(kLessonValue));
    EXPECT_FALSE(Stored(kFontSizeValue));
}

TEST_F(SaveSettingsTest, AnEmptySearchStringLeavesTheStoredOne) {
    const std::uint8_t stored[] = {'a', 'b', 0};
    WriteSettingString8(kSearchStringValue, stored);
    PersistedValues values;
    LoadSettings(values);
    // An empty string counts as nothing to save, so the stored "ab" must still be there after the
    // exit writes.
    values.SearchString[0] = 0;
    SaveSettings(values, {});
    ReopenStore();
    std::uint8_t buffer[kSearchStringCapacity] = {};
    ReadSettingString8(kSearchStringValue, buffer, sizeof buffer);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "ab");
}

TEST_F(SaveSettingsTest, ValuesNeverLoadedAreNotWritten) {
    WriteSettingNumber(kFlagsValue, 0x800);
    WriteSettingNumber(kBottomSectionValue, 34);
    PersistedValues values;
    LoadSettings(values);
    values.Flags = 0;
    values.BottomSection = 12;
    // With the two loaded bits cleared, SaveSettings must skip Flags and BottomSection even though
    // the struct now holds 0 and 12, so the stored 0x800 and 34 survive.
    values.LoadedValues &= ~(kLoadedFlags | kLoadedBottomSection);  // as if memory ran out first
    SaveSettings(values, {});
    ReopenStore();
    EXPECT_EQ(ReadSettingNumber(kFlagsValue, 0), 0x800);
    EXPECT_EQ(ReadSettingNumber(kBottomSectionValue, 0), 34);
}

TEST_F(SaveSettingsTest, HiddenPointsStayHiddenAtTheNextStart) {
    PersistedValues values;
    LoadSettings(values);
    values.ShowPoints = false;
    SaveSettings(values, {});
    ReopenStore();
    EXPECT_EQ(ReadSettingNumber(kShowPointsValue, -1), 0);
    // A second load on fresh values proves that the written 0 is read back as hidden points, not
    // replaced by the default.
    PersistedValues next;
    LoadSettings(next);
    EXPECT_FALSE(next.ShowPoints);
}
