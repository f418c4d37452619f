#include "app/save_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/load_settings.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

namespace {

// A fresh store file per test, installed as the current store.
class SaveSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() /
               ("pelmora-save-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        std::filesystem::remove(path);
        Reopen();
    }
    void TearDown() override {
        SetCurrentSettingsStore(nullptr);
        std::filesystem::remove(path);
    }
    void Reopen() { SetCurrentSettingsStore(OpenSqliteSettingsStore(path)); }
    bool Stored(const char16_t* name) {
        ValueInfo info;
        return CurrentSettingsStore()->QueryValue(SettingsKey, name, &info);
    }
    std::filesystem::path path;
};

}  // namespace

TEST_F(SaveSettingsTest, ExitRightAfterStartWritesFlagsSectionAndPanePositions) {
    PersistedValues values;
    LoadSettings(values);
    SaveSettings(values, {.top = 7, .bottom = 3});
    Reopen();
    EXPECT_EQ(ReadSettingNumber(kFlagsValue, 0), static_cast<std::int32_t>(0xD1140040));
    EXPECT_EQ(ReadSettingNumber(kBottomSectionValue, 0), 12);
    EXPECT_EQ(ReadSettingNumber(kLastPositionValue, -1), 7);
    EXPECT_EQ(ReadSettingNumber(kBottomSectionLastPositionValue, -1), 3);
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
    values.SearchString[0] = 0;
    SaveSettings(values, {});
    Reopen();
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
    values.LoadedValues &= ~(kLoadedFlags | kLoadedBottomSection);  // as if memory ran out first
    SaveSettings(values, {});
    Reopen();
    EXPECT_EQ(ReadSettingNumber(kFlagsValue, 0), 0x800);
    EXPECT_EQ(ReadSettingNumber(kBottomSectionValue, 0), 34);
}
