// The font chooser's size list and where its controls go.

#include <gtest/gtest.h>

#include "fontchooser/dialog_geometry.h"
#include "fontchooser/size_choices.h"

namespace {

std::vector<std::u16string> Texts(std::initializer_list<std::int32_t> sizes) {
    std::vector<std::u16string> texts;
    for (const std::int32_t size : sizes) texts.push_back(DecimalText(size));
    return texts;
}

}  // namespace

TEST(SizeList, TheStoredSizeIsPutInPlaceAndSelected) {
    struct Case {
        std::int32_t stored;
        std::vector<std::u16string> entries;
        int selection;
    };
    const auto plain = Texts({10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 52, 72});
    const Case cases[] = {
        {0, plain, -1},  // no size stored: nothing selected
        {24, plain, 8},  // one of the choices
        {13, Texts({10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 26, 28, 32, 52, 72}), 3},
        {5, Texts({5, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 52, 72}), 0},
        // Selected, though "10" begins with it too: it stands in front.
        {1, Texts({1, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 52, 72}), 0},
        {60, Texts({10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 52, 60, 72}), 13},
        {80, plain, -1},  // above the largest: not listed, nothing selected
        {-5, Texts({-5, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 52, 72}), 0},
    };
    for (const Case& c : cases) {
        const SizeList list = BuildSizeList(c.stored);
        EXPECT_EQ(list.entries, c.entries) << c.stored;
        EXPECT_EQ(list.selection, c.selection) << c.stored;
    }
}

TEST(SizeList, AnEntrysTextGivesItsSize) {
    EXPECT_EQ(ParseSizeText(u"24"), 24);
    EXPECT_EQ(ParseSizeText(u"5"), 5);
    EXPECT_EQ(ParseSizeText(u""), 0);
    EXPECT_EQ(ParseSizeText(u"-5"), -5);  // not -25, as the digit rule alone would give
}

TEST(SizeList, AZoomStepGoesToTheNeighbouringChoice) {
    struct Case {
        std::int32_t size;
        int step;
        std::int32_t defaultHeight;
        std::int32_t expected;
    };
    const Case cases[] = {
        {12, +1, 13, 14},
        {14, -1, 13, 12},
        {32, +1, 13, 52},
        {52, -1, 13, 32},
        {72, +1, 13, 72},  // the largest choice: no larger one
        {10, -1, 13, 10},  // the smallest choice: no smaller one
        {13, +1, 13, 14},
        {13, -1, 13, 12},  // between two choices
        {80, +1, 13, 80},
        {80, -1, 13, 72},  // above the list
        {5, -1, 13, 5},
        {5, +1, 13, 10},  // below the list
        // The default size stands for its height in pixels, and a step leaves it for a choice.
        {0, +1, 13, 14},
        {0, -1, 13, 12},
        {0, +1, 14, 16},
        {0, -1, 14, 12},
        {0, -1, 10, 0},  // a default as small as the smallest choice stays
        {0, +1, 80, 0},  // a default larger than every choice stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSizeChoice(c.size, c.step, c.defaultHeight), c.expected)
            << c.size << " step " << c.step << " default " << c.defaultHeight;
}

TEST(FontDialogGeometry, A240By200ClientAreaPlacesEveryControl) {
    const FontDialogGeometry g = LayOutFontDialog(240, 200);
    EXPECT_EQ(g.faceList, (ControlBox{7, 7, 143, 117}));
    EXPECT_EQ(g.sizeList, (ControlBox{157, 59, 76, 65}));
    EXPECT_EQ(g.preview, (ControlBox{7, 124, 226, 62}));
    EXPECT_EQ(g.starsButton, (ControlBox{157, 7, 76, 10}));
    EXPECT_EQ(g.button224, (ControlBox{157, 24, 76, 10}));
    EXPECT_EQ(g.button5D0, (ControlBox{157, 41, 76, 10}));
}

TEST(FontDialogGeometry, DivisionsTruncateTowardZero) {
    // 2 * 241 - 28 = 454 and 2 * 201 - 28 = 374 are not multiples of three; a tiny area gives
    // negative thirds, which truncate toward zero rather than down.
    const FontDialogGeometry g = LayOutFontDialog(241, 201);
    EXPECT_EQ(g.faceList, (ControlBox{7, 7, 144, 117}));
    EXPECT_EQ(g.preview, (ControlBox{7, 124, 227, 63}));
    const FontDialogGeometry tiny = LayOutFontDialog(10, 10);
    EXPECT_EQ(tiny.faceList, (ControlBox{7, 7, -9, -9}));  // a = b = -8/3 = -2
}
