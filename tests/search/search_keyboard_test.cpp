#include "search/search_keyboard.h"

#include <gtest/gtest.h>

namespace {

// A text box in display order, as the handheld's edit control holds it: units left to right and
// a selection [start, end).
class FakeTextBox : public SearchTextBox {
  public:
    void ReplaceSelection(char16_t unit) override {
        if (text.size() - (end - start) >= std::size_t(kSearchBoxLimit)) return;
        text.replace(std::size_t(start), std::size_t(end - start), 1, unit);
        start = end = start + 1;
    }
    std::int32_t SelectionStart() override { return start; }
    void SetSelection(std::int32_t s, std::int32_t e) override {
        start = s;
        end = e;
    }
    std::u16string text;
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// Base units that put the picture at (14, 142): 7 * 8 / 4 and 71 * 16 / 8.
constexpr DialogBaseUnits kUnits{8, 16};
constexpr std::int32_t kOx = 14;
constexpr std::int32_t kOy = 142;

struct TapCase {
    std::int32_t rx;
    std::int32_t ry;
    std::int32_t position;
};

TEST(KeyAt, FollowsThePictureGeometry) {
    EXPECT_EQ(KeyboardLeft(kUnits), kOx);
    EXPECT_EQ(KeyboardTop(kUnits), kOy);
    // Truncation happens after the product: 7 * 5 / 4 = 8 and 71 * 13 / 8 = 115.
    EXPECT_EQ(KeyboardLeft({5, 13}), 8);
    EXPECT_EQ(KeyboardTop({5, 13}), 115);
    const TapCase cases[] = {
        {152, 0, 1},        // top row, rightmost key
        {0, 0, 9},          // top row, leftmost key
        {17, 25, 17},       // middle row, second column from the left
        {0, 74, 27},        // bottom row, leftmost
        {136, 74, 19},      // bottom row, rightmost
        {34, 80, 0},        // space bar band, column 2
        {118, 94, 0},       // space bar band, column 6
        {33, 80, kNoKey},   // left of the space bar
        {119, 80, kNoKey},  // right of it (column 7)
        {153, 0, 1},        // the right border line counts as the rightmost key
        {153, 80, kNoKey}, {-1, 0, kNoKey}, {0, -1, kNoKey}, {154, 0, kNoKey}, {0, 95, kNoKey},
    };
    for (const TapCase& c : cases)
        EXPECT_EQ(KeyAt(kUnits, kOx + c.rx, kOy + c.ry), c.position)
            << "rx " << c.rx << ", ry " << c.ry;
}

TEST(KeyUnit, GivesTheLetterInTheLayout) {
    EXPECT_EQ(KeyUnit(1, 1488), 0x05D0);
    EXPECT_EQ(KeyUnit(1, 224), 0x00E0);
    EXPECT_EQ(KeyUnit(1, 97), 97);
    EXPECT_EQ(KeyUnit(11, 1488), 0x05DB);  // kaf, then its final form
    EXPECT_EQ(KeyUnit(12, 1488), 0x05DA);
    EXPECT_EQ(KeyUnit(27, 128), 128 + 26);
    EXPECT_EQ(KeyUnit(0, 1488), u' ');
    EXPECT_EQ(KeyUnit(28, 1488), 0);
    EXPECT_EQ(KeyUnit(-1, 1488), 0);
}

TEST(InsertKey, EachKeyGoesInFrontOfTheLastSoTheWordGrowsLeftward) {
    FakeTextBox box;
    for (std::int32_t position : {1, 2, 3}) InsertKey(&box, position, 1488);
    EXPECT_EQ(box.text, (std::u16string{0x05D2, 0x05D1, 0x05D0}));
    std::uint8_t stored[34];
    box.text.push_back(0);
    StoreSearchText(box.text.c_str(), 1488, stored);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stored)), "cba");
}

TEST(InsertKey, TwoSpacesThenALetterStoreTheLetterAndOneSpace) {
    FakeTextBox box;
    KeyboardTap(&box, kUnits, kOx + 60, kOy + 85, 1488);  // space bar
    KeyboardTap(&box, kUnits, kOx + 60, kOy + 85, 1488);
    KeyboardTap(&box, kUnits, kOx + 152, kOy + 1, 1488);  // position 1
    EXPECT_EQ(box.text, (std::u16string{0x05D0, u' ', u' '}));
    std::uint8_t stored[34];
    box.text.push_back(0);
    StoreSearchText(box.text.c_str(), 1488, stored);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stored)), "a ");
}

TEST(InsertKey, ReplacesASelectionAndIgnoresBadPositions) {
    FakeTextBox box;
    box.text = u"xyz";
    box.SetSelection(0, 3);  // all selected, as after "Not Found!"
    InsertKey(&box, 2, 1488);
    EXPECT_EQ(box.text, u"\u05D1");
    InsertKey(&box, 28, 1488);
    InsertKey(&box, -1, 1488);
    InsertKey(nullptr, 1, 1488);
    EXPECT_EQ(box.text, u"\u05D1");
}

TEST(StoreSearchText, TurnsTheLayoutsLettersIntoCodes) {
    struct Case {
        std::u16string text;
        std::int32_t layout;
        std::string stored;
    };
    const Case cases[] = {
        {u"\u05D2\u05D1\u05D0", 1488, "cba"},
        {u"\u00E2\u00E1\u00E0", 224, "cba"},
        {u"\u0082\u0080", 128, "ca"},
        {u"cba", 97, "cba"},
        {u"a", 1488, "a"},                  // a Latin letter keeps its low 8 bits
        {u"\u05D0*\u05D1?", 1488, "a*b?"},  // typed wildcards are kept
        {u"\u05D0   \u05D1", 1488, "a b"},  // a run of spaces keeps one
        {u"\u05EA\u05DA", 224, ""},  // Unicode letters are not layout 224's: they have no code
        {u"\u05D0\u052A\u05D1", 1488, "ab"},   // not a "*" by its low byte
        {u"\u05D0\u0100\u05D1", 1488, "ab"},   // not the string's end by its low byte
        {u"\u05D0\u05B8\u05D1", 1488, "ab"},   // a point has no code of its own here
        {u"\u05D0\u05BE\u05D1", 1488, "a-b"},  // Hebrew punctuation is stored as the book has it
        {u"\u05D0\u05C3", 1488, "a:"},
        {u"\u05D0\u05F3\u05D1\u05F4\u05D2", 1488, "a'b\"c"},
    };
    for (const Case& c : cases) {
        std::uint8_t stored[34];
        StoreSearchText(c.text.c_str(), c.layout, stored);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(stored)), c.stored);
    }
}

TEST(StoreSearchText, KeepsThirtyThreeLettersWhole) {
    FakeTextBox box;
    for (int i = 0; i < 40; ++i) InsertKey(&box, 1 + i % 27, 1488);
    ASSERT_EQ(box.text.size(), 33u);  // the box takes no more
    std::uint8_t stored[34];
    stored[33] = 0xFF;
    box.text.push_back(0);
    StoreSearchText(box.text.c_str(), 1488, stored);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stored)).size(), 33u);
    EXPECT_EQ(stored[33], 0);
    EXPECT_EQ(stored[32], 'a');  // the first key tapped stands last: the word's first letter
}

TEST(BoxUnits, EveryLayoutShowsHebrewAndReadsItBack) {
    for (std::int32_t layout : {1488, 128, 224, 97}) {
        for (std::int32_t position = 1; position <= 27; ++position) {
            const char16_t key = KeyUnit(position, layout);
            const char16_t shown = BoxUnitFromLayout(key, layout);
            EXPECT_GE(shown, 0x05D0);
            EXPECT_LE(shown, 0x05EA);
            EXPECT_EQ(LayoutUnitFromBox(shown, layout), key) << layout << " " << position;
        }
        EXPECT_EQ(BoxUnitFromLayout(u'*', layout), u'*');
        EXPECT_EQ(LayoutUnitFromBox(u'?', layout), u'?');
    }
    // Layout 97 gets its letters' display text from the table it shares with layout 224.
    EXPECT_EQ(BoxUnitFromLayout(224, 97), 0x05D0);
}

TEST(ReadingToDisplayOrder, ReversesAndMirrorsBrackets) {
    EXPECT_EQ(ReadingToDisplayOrder(u"\u05D0\u05D1 (\u05D2)"), u"(\u05D2) \u05D1\u05D0");
    EXPECT_EQ(ReadingToDisplayOrder(ReadingToDisplayOrder(u"a[b*")), u"a[b*");
}

}  // namespace
