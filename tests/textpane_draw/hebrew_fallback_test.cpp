#include "platform/hebrew_fallback.h"

#include <gtest/gtest.h>

#include "textpane/char_tables.h"

namespace {

TEST(HebrewFallbackTest, KnownPositions) {
    struct {
        char16_t unit;
        char16_t expected;
    } const cases[] = {
        {0xE0, 0x05D0},             // layout 224 alef
        {0xFA, 0x05EA},             // layout 224 tav
        {0x80, 0x05D0},             // layout 128 alef
        {0x9A, 0x05EA},             // layout 128 tav
        {0xC4, 0x05B4},             // layout 128 hiriq
        {0xC9, 0x05B9},             // layout 128 holam
        {0xB2, 0xFB48},             // layout 128 resh with dagesh
        {0xA7, 0xFB39},             // yod with dagesh, although one pair reuses the position
        {0xA9, 0xFB3B},             // kaf with dagesh, likewise
        {0x9B, 0},                  // positions that stand for nothing
        {0xFB, 0},      {0x41, 0},  // ASCII and Unicode Hebrew are not font positions
        {0x05D0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HebrewForFontPosition(c.unit), c.expected) << std::hex << int(c.unit);
    }
}

// Every single character of the 8-bit tables shows as the Unicode character of the same code.
TEST(HebrewFallbackTest, InvertsTheLayoutTables) {
    for (int row = 0; row < kMappedCodeCount; ++row) {
        const int code = kFirstMappedCode + row;
        const BytePair byte128 = kLayout128[row];
        if (byte128.second == 0 && byte128.first >= 128) {
            EXPECT_EQ(HebrewForFontPosition(byte128.first), kLayout1488[row].first)
                << "layout 128, code " << code;
        }
        if (code >= 97) {
            EXPECT_EQ(HebrewForFontPosition(kLayout224[row]), kLayout1488[row].first)
                << "layout 224, code " << code;
        }
    }
}

}  // namespace
