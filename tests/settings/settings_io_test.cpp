/*
 * Tests the settings reader and writer functions against a store that the StoreTest fixture
 * installs. The fixture's Put, PutText, PutNumber and Get helpers place or inspect raw typed
 * values directly. Each test stores raw data first and then calls a ReadSetting or WriteSetting
 * function. The results pin down how stored bytes become numbers, text and byte strings, and what
 * each reader returns when a value is missing or an allocation fails. The last test checks that
 * the current store's transaction holds writes back until commit.
 */
#include "settings/settings_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/memory.h"
#include "settings/persisted_values.h"
#include "settings/sqlite_store.h"
#include "store_fixture.h"

namespace {

class SettingsIoTest : public StoreTest {};

// A value not of number type is parsed as UTF-16 digits: each unit adds (unit - 0x30) to ten times
// the total, in 32-bit arithmetic that wraps. So "-1" gives -29, because '-' is 0x2D and so counts
// as -3, then -3 * 10 + 1. And "4294967297" wraps past 2^32 to 1.
TEST_F(SettingsIoTest, NumbersStoredAsTextAreReadDigitByDigitWithWrapping) {
    struct Case {
        ValueType type;
        std::vector<std::uint8_t> data;
        std::uint32_t expected;
    };
    // Every case stores under the same name, so each Put replaces the previous case's value. The
    // default 777 never appears in the expected results, even for empty data.
    const Case cases[] = {
        {ValueType::kText, TextBytes(u"3507748928"), 0xD1140040},
        {ValueType::kText, TextBytes(u"12"), 12},
        {ValueType::kText, TextBytes(u"1a"), 59},  // 'a' adds 0x61 - 0x30
        {ValueType::kText, TextBytes(u""), 0},     // empty text is 0, not the default
        {ValueType::kText, TextBytes(u"4294967297"), 1},
        {ValueType::kText, TextBytes(u"-1"), static_cast<std::uint32_t>(-3 * 10 + 1)},
        {ValueType::kText,
         TextBytes(u"7\0"
                   u"9",
                   true),
         7},  // stops at the first 0 unit
        {ValueType::kBytes, TextBytes(u"25", false),
         25},  // any type but number; ends with the data
        {ValueType::kBytes, {}, 0},
    };
    for (const Case& c : cases) {
        Put(u"FontSize", c.type, c.data);
        // Preset to kMissing so the check below proves that the read itself set kRead.
        ReadStatus status = ReadStatus::kMissing;
        EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(u"FontSize", 777, &status)),
                  c.expected)
            << "stored " << c.data.size() << " bytes";
        EXPECT_EQ(status, ReadStatus::kRead);
    }
}

// The name lookup ignores case, a missing name gives the default with kMissing, and a number-typed
// value is used only when its data fits in 32 bits.
TEST_F(SettingsIoTest, NumbersStoredAsNumbersAndMissingNumbers) {
    PutNumber(u"Flags", 0xD1140040);
    EXPECT_EQ(ReadSettingNumber(u"Flags", 0), static_cast<std::int32_t>(0xD1140040));
    EXPECT_EQ(ReadSettingNumber(u"fLAGS", 0), static_cast<std::int32_t>(0xD1140040));

    ReadStatus status = ReadStatus::kRead;
    EXPECT_EQ(ReadSettingNumber(u"Lesson", 12, &status), 12);
    EXPECT_EQ(status, ReadStatus::kMissing);

    // Eight bytes typed as number are not parsed as text, so the reader falls back to the default.
    Put(u"Wide", ValueType::kNumber, Bytes("12345678"));
    EXPECT_EQ(ReadSettingNumber(u"Wide", 5), 5) << "a number wider than 32 bits does not fit";

    // The maker's key, spelled in another case.
    ASSERT_TRUE(store_->WriteValue(u"SOFTWARE\\pelmora", u"surroundinggutter", ValueType::kNumber,
                                   NumberBytes(6).data(), 4));
    // ReadNumber takes the key explicitly and finds the value despite the other spelling of the
    // key path, while ReadSettingNumber looks only under the program's own key.
    EXPECT_EQ(ReadNumber(MakerKey, kSurroundingGutterValue, 0), 6);
    EXPECT_EQ(ReadSettingNumber(kSurroundingGutterValue, 0), 0) << "not under the program's key";
}

// With no current store, each reader returns its missing result and each writer or transaction
// call returns 0 instead of 1.
TEST_F(SettingsIoTest, WithoutAStoreReadsGiveDefaultsAndWritesFail) {
    SetCurrentSettingsStore(nullptr);
    EXPECT_EQ(ReadSettingNumber(u"Flags", 3), 3);
    EXPECT_EQ(ReadSettingText(u"FontName"), nullptr);
    EXPECT_EQ(WriteSettingNumber(u"Flags", 1), 0);
    EXPECT_EQ(WriteSettingText(u"FontName", u"x"), 0);
    EXPECT_EQ(BeginSettingsTransaction(), 0);
    EXPECT_EQ(CommitSettingsTransaction(), 0);
}

// ReadSettingText returns an owned buffer that ends in a 0 unit, or nullptr for a missing value.
TEST_F(SettingsIoTest, TextIsReturnedWithATerminatingUnitWhateverWasStored) {
    PutText(u"FontName", u"Ezra SIL");
    Owned<char16_t> text = ReadSettingText(u"FontName");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text.get()), u"Ezra SIL");

    // Stored without its 0 unit, and with an odd byte count.
    std::vector<std::uint8_t> odd = TextBytes(u"Ab", false);
    // The extra byte makes five bytes, A 0 b 0 c. The reader still turns that last lone byte into
    // a unit, so the result is "Abc".
    odd.push_back('c');
    Put(u"FontName", ValueType::kBytes, odd);
    text = ReadSettingText(u"FontName");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text.get()), u"Abc");

    EXPECT_EQ(ReadSettingText(u"Missing"), nullptr);
}

// Trailing zero bytes count as data: the size reported is the stored size, 6 here, not a length up
// to the first 0. For a value that exists, ReadSettingBlob with a null fallback gives the same
// result as ReadSettingBytes.
TEST_F(SettingsIoTest, BytesAndBlobsComeBackWithTheirExactSize) {
    const std::vector<std::uint8_t> stored = {7, 0, 9, 0, 0, 0};
    Put(u"Bookmarks", ValueType::kBytes, stored);

    std::uint32_t size = 0;
    Owned<std::uint8_t> bytes = ReadSettingBytes(u"Bookmarks", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.get(), bytes.get() + size), stored);

    size = 0;
    Owned<std::uint8_t> blob = ReadSettingBlob(u"Bookmarks", nullptr, &size);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(blob.get(), blob.get() + size), stored);

    EXPECT_EQ(ReadSettingBytes(u"Missing", &size), nullptr);
}

// On a missing value, ReadSettingBlob hands back the very allocation passed as the fallback. It
// leaves the size as it was and sets the status to kMissing.
TEST_F(SettingsIoTest, AMissingBlobGivesBackTheFallbackAndLeavesTheSizeAlone) {
    Owned<std::uint8_t> fallback = TryAllocateArray<std::uint8_t>(4);
    std::uint8_t* const fallbackAddress = fallback.get();
    std::uint32_t size = 12345;
    ReadStatus status = ReadStatus::kRead;
    Owned<std::uint8_t> result = ReadSettingBlob(u"Bookmarks", std::move(fallback), &size, &status);
    EXPECT_EQ(result.get(), fallbackAddress);
    EXPECT_EQ(size, 12345u);
    EXPECT_EQ(status, ReadStatus::kMissing);
}

// ReadSettingString8 copies at most capacity - 1 bytes, stops at a stored NUL or the end of the
// data, then writes a closing NUL: 40 bytes with capacity 34 give 33 bytes plus NUL. Empty data,
// or data starting with NUL, leaves the buffer unchanged, while capacity 1 over "ABC" still writes
// a lone NUL.
TEST_F(SettingsIoTest, EightBitStringsAreCutToCapacityAndEndAtTheirNul) {
    struct Case {
        std::vector<std::uint8_t> stored;
        std::size_t capacity;
        std::optional<std::string> expected;  // nothing: the buffer is left untouched
    };
    const Case cases[] = {
        {Bytes(std::string(40, 'x')), 34, std::string(33, 'x')},
        {Bytes(std::string_view("AB\0CD", 5)), 34, "AB"},
        {Bytes("ABC"), 34, "ABC"},  // no NUL stored
        {Bytes("ABC"), 2, "A"},
        {Bytes("ABC"), 1, ""},
        {{}, 34, std::nullopt},
        {{0, 'A'}, 34, std::nullopt},
    };
    for (const Case& c : cases) {
        Put(u"SearchString", ValueType::kBytes, c.stored);
        // Filled with 0xEE so that any byte written past the closing NUL, or any write at all in
        // the unchanged cases, shows up in the comparison.
        std::vector<std::uint8_t> buffer(48, 0xEE);
        ReadSettingString8(u"SearchString", buffer.data(), c.capacity);
        std::vector<std::uint8_t> expected(48, 0xEE);
        if (c.expected) {
            std::copy(c.expected->begin(), c.expected->end(), expected.begin());
            expected[c.expected->size()] = 0;
        }
        EXPECT_EQ(buffer, expected)
            << "capacity " << c.capacity << ", stored " << c.stored.size() << " bytes";
    }
}

// Each writer returns 1 on success. Numbers are stored as four bytes, lowest first, so 0xD1140040
// gives 40 00 14 D1. Text includes its 0 unit, an 8-bit string keeps its NUL, and a blob stores
// exactly the size passed, here 3 of the 4 bytes.
TEST_F(SettingsIoTest, WritersStoreTheTypesAndSizesTheReadersExpect) {
    ValueType type;
    std::vector<std::uint8_t> data;

    EXPECT_EQ(WriteSettingNumber(u"Flags", 0xD1140040), 1);
    ASSERT_TRUE(Get(u"Flags", &type, &data));
    EXPECT_EQ(type, ValueType::kNumber);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x40, 0x00, 0x14, 0xD1}));

    EXPECT_EQ(WriteSettingText(u"FontName", u"Frank"), 1);
    ASSERT_TRUE(Get(u"FontName", &type, &data));
    EXPECT_EQ(type, ValueType::kText);
    EXPECT_EQ(data, TextBytes(u"Frank"));  // (5 + 1) * 2 bytes

    const std::uint8_t search[] = {0xE0, 0xE1, 0};
    EXPECT_EQ(WriteSettingString8(u"SearchString", search), 1);
    ASSERT_TRUE(Get(u"SearchString", &type, &data));
    EXPECT_EQ(type, ValueType::kBytes);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0xE0, 0xE1, 0}));

    const std::uint8_t marks[] = {3, 0, 5, 0};
    EXPECT_EQ(WriteSettingBlob(u"Bookmarks", marks, 3), 1);
    ASSERT_TRUE(Get(u"Bookmarks", &type, &data));
    EXPECT_EQ(type, ValueType::kBytes);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{3, 0, 5}));

    // Read back through the readers.
    EXPECT_EQ(ReadSettingNumber(u"Flags", 0), static_cast<std::int32_t>(0xD1140040));
    EXPECT_EQ(std::u16string(ReadSettingText(u"FontName").get()), u"Frank");
}

// After the allocation failure is injected, each reader that needs a working buffer gives its
// missing result with kOutOfMemory. That means the default number, nullptr text, and an 8-bit
// buffer left as "z". outOfMemoryCalls_ reaching 3 shows that each of the three failed reads
// reported once.
TEST_F(SettingsIoTest, ReadersGiveTheirMissingResultWhenMemoryRunsOut) {
    PutText(u"FontSize", u"12");
    PutText(u"FontName", u"Frank");
    Put(u"SearchString", ValueType::kBytes, Bytes("AB"));
    PutNumber(u"Flags", 5);

    ReadStatus status = ReadStatus::kRead;
    InjectAllocationFailure(1, true);
    EXPECT_EQ(ReadSettingNumber(u"FontSize", 99, &status), 99);
    EXPECT_EQ(status, ReadStatus::kOutOfMemory);
    EXPECT_EQ(ReadSettingText(u"FontName", &status), nullptr);
    EXPECT_EQ(status, ReadStatus::kOutOfMemory);
    std::uint8_t buffer[4] = {'z', 0};
    ReadSettingString8(u"SearchString", buffer, sizeof buffer, &status);
    EXPECT_EQ(status, ReadStatus::kOutOfMemory);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "z");
    EXPECT_EQ(outOfMemoryCalls_, 3);

    // A number stored as a number needs no working buffer.
    EXPECT_EQ(ReadSettingNumber(u"Flags", 0, &status), 5);
    EXPECT_EQ(status, ReadStatus::kRead);
}

// Between Begin and Commit the writes go into the current store's open transaction. A second
// connection on the same file sees none of them until CommitSettingsTransaction returns 1.
TEST_F(SettingsIoTest, TheCurrentStoreTransactionBracketsWrites) {
    ASSERT_EQ(BeginSettingsTransaction(), 1);
    EXPECT_EQ(WriteSettingNumber(u"Flags", 1), 1);
    EXPECT_EQ(WriteSettingNumber(u"Lesson", 7), 1);
    std::unique_ptr<SettingsStore> observer = OpenSqliteSettingsStore(storePath_, 0);
    ValueInfo info;
    EXPECT_FALSE(observer->QueryValue(SettingsKey, u"Flags", &info));
    ASSERT_EQ(CommitSettingsTransaction(), 1);
    EXPECT_TRUE(observer->QueryValue(SettingsKey, u"Flags", &info));
    EXPECT_TRUE(observer->QueryValue(SettingsKey, u"Lesson", &info));
}

}  // namespace
