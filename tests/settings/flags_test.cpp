/*
 * Checks how the packed settings word is read: the default word's meaning, single-bit flags at
 * their own positions, and the two three-bit paging fields that turn a pane's drawn row count into
 * a scroll step.
 */
#include "settings/flags.h"

#include <gtest/gtest.h>

TEST(Flags, DefaultWordMeansTapsPageVerticallyAndScrollBarsFollow) {
    // 3507748928 is 0xD1140040: bit 31 pages by tap, bit 28 makes the tap axis vertical, bits
    // 20-22 and 24-26 each hold 1, bit 6 makes the scroll bars follow, and bit 11, the reverse
    // flag, is clear.
    EXPECT_EQ(kDefaultFlags, 3507748928u);
    EXPECT_TRUE(ScrollBarsFollowPanes(kDefaultFlags));
    EXPECT_FALSE(IsReversed(kDefaultFlags));
    EXPECT_TRUE(TapAxisIsVertical(kDefaultFlags));
    EXPECT_TRUE(TapsPage(kDefaultFlags));
    EXPECT_EQ(KeyPageField(kDefaultFlags), 1u);
    EXPECT_EQ(TapPageField(kDefaultFlags), 1u);
    EXPECT_EQ(KeyPageRows(kDefaultFlags, 10), 9);
    EXPECT_EQ(TapPageRows(kDefaultFlags, 10), 9);
}

TEST(Flags, SingleBitsAreReadFromTheirOwnPositions) {
    EXPECT_TRUE(ScrollBarsFollowPanes(0x40));
    EXPECT_TRUE(ScrollBarsFollowPanes(0x80));
    // Either bit 6 or bit 7 is enough; with both clear, no other bit turns the scroll bars on.
    EXPECT_FALSE(ScrollBarsFollowPanes(~0xC0u));
    EXPECT_TRUE(IsReversed(kDefaultFlags | 0x800));
    EXPECT_FALSE(IsReversed(~0x800u));
    EXPECT_FALSE(TapAxisIsVertical(kDefaultFlags & ~0x10000000u));
    EXPECT_FALSE(TapsPage(kDefaultFlags & ~0x80000000u));
}

TEST(Flags, PageRowsHalveForFieldValuesTwoAndFourOnlyAndMoveAtLeastOneRow) {
    struct Case {
        std::uint32_t field;
        std::int32_t drawnRows;
        std::int32_t expected;
    };
    // With 10 rows field 2 gives 10 / 2 = 5 and field 1 gives 10 - 1 = 9; with 0 to 2 rows each
    // result is raised to 1.
    const Case cases[] = {
        {0, 10, 9}, {1, 10, 9}, {2, 10, 5}, {2, 11, 5}, {3, 10, 9}, {4, 11, 5}, {5, 10, 9},
        {7, 10, 9}, {2, 1, 1},  {1, 0, 1},  {1, 1, 1},  {2, 0, 1},  {1, 2, 1},  {4, 2, 1},
    };
    for (const Case& c : cases) {
        // The key field (bits 20-22) and the tap field (bits 24-26) are read independently.
        const std::uint32_t keyOnly = (kDefaultFlags & ~kFlagKeyPageMask) | (c.field << 20);
        const std::uint32_t tapOnly = (kDefaultFlags & ~kFlagTapPageMask) | (c.field << 24);
        EXPECT_EQ(KeyPageRows(keyOnly, c.drawnRows), c.expected) << "key field " << c.field;
        // The untouched field keeps its default 1, which pages by drawn rows less one.
        const std::int32_t otherField = PageStep(c.drawnRows - 1);
        EXPECT_EQ(TapPageRows(keyOnly, c.drawnRows), otherField) << "key field " << c.field;
        EXPECT_EQ(TapPageRows(tapOnly, c.drawnRows), c.expected) << "tap field " << c.field;
        EXPECT_EQ(KeyPageRows(tapOnly, c.drawnRows), otherField) << "tap field " << c.field;
    }
}
