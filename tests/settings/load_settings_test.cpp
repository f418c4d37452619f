/*
 * Tests loading persisted settings from an SQLite store into PersistedValues: stored values fill
 * their fields and are cut to size, while absent values leave the defaults. Loading runs as eleven
 * ordered steps, and step n sets bit n-1 of LoadedValues once it succeeds; steps 8 and 11 are
 * handed to caller hooks. Locked or damaged stores give defaults with nothing marked, and running
 * out of memory stops loading at the failing step after the out-of-memory handler runs once.
 */
#include "settings/load_settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

#include "core/memory.h"
#include "settings/settings_io.h"
#include "settings/sqlite_store.h"
#include "settings/value_ranges.h"
#include "store_fixture.h"

namespace {

// Every step except the two hook steps; without hooks their bits stay clear.
constexpr std::uint32_t kReadSteps = kLoadedEverything & ~(kLoadedIndexBitmaps | kLoadedBookmarks);

std::u16string FaceName(const PersistedValues& values) {
    return std::u16string(values.PaneSettings.faceName);
}

std::string SearchString(const PersistedValues& values) {
    return reinterpret_cast<const char*>(values.SearchString);
}

// The values of a fresh record when the store holds nothing; 0xD1140040 is the default flags word,
// 3507748928.
void ExpectDefaults(const PersistedValues& values) {
    EXPECT_EQ(FaceName(values), u"");
    EXPECT_EQ(SearchString(values), "");
    EXPECT_EQ(values.PaneSettings.fontSize, 0);
    EXPECT_EQ(values.PaneSettings.FontAsciiBase, 1488);
    EXPECT_EQ(values.LastPosition, 0);
    EXPECT_EQ(values.Flags, 0xD1140040u);
    EXPECT_EQ(values.Lesson, 0);
    EXPECT_EQ(values.BottomSection, 12);
    EXPECT_EQ(values.BottomSectionLastPosition, 0);
    EXPECT_TRUE(values.ShowPoints);
    EXPECT_EQ(values.Night, 0);
}

class LoadSettingsTest : public StoreTest {};

TEST_F(LoadSettingsTest, AnEmptyStoreGivesEveryDefault) {
    PersistedValues values;
    EXPECT_EQ(LoadSettings(values), 0);
    ExpectDefaults(values);
    EXPECT_EQ(values.LoadedValues, kReadSteps) << "steps without a hook stay unmarked";
}

TEST_F(LoadSettingsTest, StoredValuesFillTheirFields) {
    PutText(u"FontName", u"Ezra SIL");
    Put(u"SearchString", ValueType::kBytes, Bytes(std::string_view("\xE0\xE1\0", 3)));
    PutNumber(u"FontSize", 18);
    PutNumber(u"FontAsciiBase", 224);
    PutNumber(u"LastPosition", 0x12345);
    // 3507750976 is the default 3507748928 plus 2048, bit 11, the reverse flag.
    PutText(u"Flags", u"3507750976");  // the default with Reverse, stored as text
    PutNumber(u"Lesson", 65537);
    PutNumber(u"BottomSection", 34);
    PutNumber(u"BottomSectionLastPosition", 40);
    PutNumber(u"ShowPoints", 0);
    PutNumber(u"Night", 1);

    PersistedValues values;
    EXPECT_EQ(LoadSettings(values), 0);
    EXPECT_EQ(FaceName(values), u"Ezra SIL");
    EXPECT_EQ(SearchString(values), "\xE0\xE1");
    EXPECT_EQ(values.PaneSettings.fontSize, 18);
    EXPECT_EQ(values.PaneSettings.FontAsciiBase, 224);
    EXPECT_EQ(values.LastPosition, 0x2345) << "low 16 bits";
    EXPECT_EQ(values.Flags, 0xD1140040u | kFlagReverse);
    EXPECT_EQ(values.Lesson, 1) << "65537 keeps its low 16 bits";
    EXPECT_EQ(values.BottomSection, 34);
    EXPECT_EQ(values.BottomSectionLastPosition, 40);
    EXPECT_FALSE(values.ShowPoints);
    EXPECT_EQ(values.Night, 1);
}

TEST_F(LoadSettingsTest, LongNamesAndStringsAreCutToTheirFields) {
    const std::u16string fortyUnits(40, u'F');
    PutText(u"FontName", fortyUnits);
    Put(u"SearchString", ValueType::kBytes, Bytes(std::string(40, 'S')));

    PersistedValues values;
    // Filling with 0xEE makes the string read below run past 33 bytes unless the loader writes its
    // own terminator after them.
    std::memset(values.SearchString, 0xEE, sizeof values.SearchString);
    ASSERT_EQ(LoadSettings(values), 0);
    // The face name keeps 31 units and the search string 33 bytes.
    EXPECT_EQ(FaceName(values), fortyUnits.substr(0, 31));
    EXPECT_EQ(SearchString(values), std::string(33, 'S'));
}

TEST_F(LoadSettingsTest, EmptyStoredNameAndStringLeaveTheFieldsAsTheyWere) {
    PutText(u"FontName", u"");
    Put(u"SearchString", ValueType::kBytes, {});

    PersistedValues values;
    ASSERT_EQ(LoadSettings(values), 0);
    EXPECT_EQ(FaceName(values), u"") << "an empty face name opens the font chooser";
    EXPECT_EQ(SearchString(values), "");
    // An empty stored value still counts as loaded.
    EXPECT_EQ(values.LoadedValues, kReadSteps);
}

TEST_F(LoadSettingsTest, ABottomSectionOtherThanTheSixCodesIsCorrectedToTwelve) {
    // Loading keeps the stored code; the start-up corrections replace one the frame cannot use
    // (a units digit of 0 would divide by zero when the lower pane is sized).
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {10, 12}, {20, 12}, {0, 12}, {-10, 12}, {100, 12}, {1, 1},
        {13, 13}, {34, 34}, {7, 12}, {-5, 12},  {11, 12},  {91, 12},
    };
    for (const auto& [stored, expected] : cases) {
        // A negative code goes in as its unsigned bit pattern and must come back as the same
        // signed number.
        PutNumber(u"BottomSection", static_cast<std::uint32_t>(stored));
        PersistedValues values;
        ASSERT_EQ(LoadSettings(values), 0);
        EXPECT_EQ(values.BottomSection, stored);
        // The kLoadedBottomSection bit is returned only when the code was replaced, so 13 gives 0
        // and 7 gives the bit.
        const std::uint32_t corrected = CorrectStoredValues(values);
        EXPECT_EQ(values.BottomSection, expected) << "stored " << stored;
        EXPECT_EQ(corrected, stored == expected ? 0u : std::uint32_t{kLoadedBottomSection});
    }
}

TEST_F(LoadSettingsTest, UnusableStoresGiveDefaultsAndRefuseWrites) {
    // 2048 bytes of 0x5A are no database; the second path lies in a folder that does not exist.
    const std::filesystem::path corrupt = folder_.path() / "corrupt.sqlite";
    WriteFile(corrupt, std::vector<std::uint8_t>(2048, 0x5A));
    const std::filesystem::path missingFolder = folder_.path() / "absent" / "settings.sqlite";
    for (const std::filesystem::path& path : {corrupt, missingFolder}) {
        UseStoreAt(path);
        PersistedValues values;
        EXPECT_EQ(LoadSettings(values), 0) << path;
        ExpectDefaults(values);
        // A result of 0 is the refusal a write to such a store gives.
        EXPECT_EQ(WriteSettingNumber(u"Flags", 1), 0) << path;
        EXPECT_EQ(WriteSettingText(u"FontName", u"x"), 0) << path;
    }
}

TEST_F(LoadSettingsTest, ALockedStoreGivesDefaults) {
    PutNumber(u"Flags", 0);
    PutNumber(u"BottomSection", 13);
    PutText(u"FontName", u"Frank");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath_.c_str(), &other), SQLITE_OK);
    // A second connection holding an exclusive transaction keeps the loader from reading the
    // store.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    UseStoreAt(storePath_);
    PersistedValues values;
    EXPECT_EQ(LoadSettings(values), 0);
    ExpectDefaults(values);
    // Nothing counts as loaded, so the exit writes none of these defaults over the stored values.
    EXPECT_EQ(values.LoadedValues, 0u);
    sqlite3_close(other);
}

TEST_F(LoadSettingsTest, MissingValuesAndADamagedStoreAreToldApart) {
    // A store file without these values: every step loads (its default).
    PutNumber(u"Unrelated", 1);
    PersistedValues present;
    ASSERT_EQ(LoadSettings(present), 0);
    // Absent values count as loaded with their defaults, while the damaged file below marks
    // nothing.
    EXPECT_EQ(present.LoadedValues, kLoadedEverything & ~(kLoadedIndexBitmaps | kLoadedBookmarks));

    const std::filesystem::path corrupt = folder_.path() / "damaged.sqlite";
    WriteFile(corrupt, std::vector<std::uint8_t>(2048, 0x5A));
    UseStoreAt(corrupt);
    PersistedValues damaged;
    ASSERT_EQ(LoadSettings(damaged), 0);
    ExpectDefaults(damaged);
    EXPECT_EQ(damaged.LoadedValues, 0u);
}

TEST_F(LoadSettingsTest, HooksRunAtTheirPlaceInTheOrder) {
    PersistedValues values;
    std::vector<std::uint32_t> loadedAtHook;
    LoadSettingsHooks hooks;
    hooks.loadIndexBitmaps = [&] {
        loadedAtHook.push_back(values.LoadedValues);
        return true;
    };
    hooks.loadBookmarks = [&] {
        loadedAtHook.push_back(values.LoadedValues);
        return true;
    };
    ASSERT_EQ(LoadSettings(values, hooks), 0);
    ASSERT_EQ(loadedAtHook.size(), 2u);
    // kLoadedIndexBitmaps - 1 has every lower bit set, so the bitmap hook sees exactly steps 1 to
    // 7 marked and the bookmark hook steps 1 to 10.
    EXPECT_EQ(loadedAtHook[0], kLoadedIndexBitmaps - 1) << "bitmaps come right after Lesson";
    EXPECT_EQ(loadedAtHook[1], kLoadedBookmarks - 1) << "bookmarks come after the lower pane's row";
    EXPECT_EQ(values.LoadedValues, kLoadedEverything);
}

// Every step is stored so that it needs exactly one working buffer: allocation n belongs to
// step n. Failing it must stop loading there, with steps 1 to n-1 loaded and marked, and nothing
// after them read, marked or run.
TEST_F(LoadSettingsTest, RunningOutOfMemoryStopsLoadingAtThatStep) {
    // Every value differs from its default, so a step that did not load shows up in stepLoaded.
    PutText(u"FontName", u"Frank");
    Put(u"SearchString", ValueType::kBytes, Bytes("AB"));
    PutText(u"FontSize", u"18");
    PutText(u"FontAsciiBase", u"224");
    PutText(u"LastPosition", u"5");
    PutText(u"Flags", u"3507750976");
    PutText(u"Lesson", u"7");
    PutText(u"BottomSection", u"13");
    PutText(u"BottomSectionLastPosition", u"9");
    Put(u"Bookmarks", ValueType::kBytes, {7, 0, 0, 0});

    PersistedValues values;
    std::uint32_t bookmarkBytes = 0;
    int bookmarkCalls = 0;
    LoadSettingsHooks hooks;
    // The bitmap hook makes step 8's one allocation itself and fails by returning false when it
    // gets none.
    hooks.loadIndexBitmaps = [] { return AllocOrQuit(16) != nullptr; };
    hooks.loadBookmarks = [&] {
        ++bookmarkCalls;
        ReadStatus status;
        Owned<std::uint8_t> list =
            ReadSettingBlob(kBookmarksValue, nullptr, &bookmarkBytes, &status);
        // Only running out of memory makes the bookmark hook fail; a missing or short list still
        // returns true.
        return status != ReadStatus::kOutOfMemory;
    };
    std::uint32_t loadedAtShutdown = 0;
    // LoadedValues is captured when the handler runs, to show the marks are already final at that
    // moment.
    SetOutOfMemoryHandler([&] {
        ++outOfMemoryCalls_;
        loadedAtShutdown = values.LoadedValues;
    });

    // With injection off, a full run shows how many allocations loading makes.
    InjectAllocationFailure(0);
    ASSERT_EQ(LoadSettings(values, hooks), 0);
    ASSERT_EQ(AllocationCount(), 11u) << "one working buffer per step";
    // A complete load that stepLoaded compares each field against.
    const PersistedValues full = values;
    ASSERT_EQ(full.LoadedValues, kLoadedEverything);

    // Each step's field, compared between a run that loaded it and a fresh record.
    const auto stepLoaded = [&](const PersistedValues& v, int step) {
        switch (step) {
            case 1:
                return FaceName(v) == FaceName(full);
            case 2:
                return SearchString(v) == SearchString(full);
            case 3:
                return v.PaneSettings.fontSize == full.PaneSettings.fontSize;
            case 4:
                return v.PaneSettings.FontAsciiBase == full.PaneSettings.FontAsciiBase;
            case 5:
                return v.LastPosition == full.LastPosition;
            case 6:
                return v.Flags == full.Flags;
            case 7:
                return v.Lesson == full.Lesson;
            case 9:
                return v.BottomSection == full.BottomSection;
            case 10:
                return v.BottomSectionLastPosition == full.BottomSectionLastPosition;
            default:
                return true;  // hooks keep their state elsewhere
        }
    };

    for (int failing = 1; failing <= 11; ++failing) {
        values = PersistedValues{};
        outOfMemoryCalls_ = 0;
        bookmarkCalls = 0;
        bookmarkBytes = 0;
        InjectAllocationFailure(failing);
        EXPECT_EQ(LoadSettings(values, hooks), kLoadSettingsOutOfMemory) << "step " << failing;

        // Step n owns bit n-1, so for failing 3 the mask is 0b11: steps 1 and 2.
        const std::uint32_t loadedBefore = (1u << (failing - 1)) - 1;
        EXPECT_EQ(values.LoadedValues, loadedBefore) << "step " << failing;
        EXPECT_EQ(loadedAtShutdown, loadedBefore) << "step " << failing;
        EXPECT_EQ(outOfMemoryCalls_, 1) << "step " << failing;
        // The count equals failing: the failed attempt is the last allocation made.
        EXPECT_EQ(AllocationCount(), static_cast<std::uint64_t>(failing))
            << "nothing is read after step " << failing;
        for (int step = 1; step < failing; ++step) {
            EXPECT_TRUE(stepLoaded(values, step)) << "step " << step << " before " << failing;
        }
        // Steps 8 and 11 fill no field here, so stepLoaded reports them true and they are left
        // out.
        if (failing != 8 && failing != 11) {
            EXPECT_FALSE(stepLoaded(values, failing)) << "the failing step must leave its field";
        }
        // The bookmark hook runs only when it is the failing step, and then it reads no bytes.
        EXPECT_EQ(bookmarkCalls, failing == 11 ? 1 : 0);
        EXPECT_EQ(bookmarkBytes, 0u);
    }
}

}  // namespace
