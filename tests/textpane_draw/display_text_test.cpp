/*
 * Tests converting a record's 8-bit codes into UTF-16 display text under each character layout,
 * with reversal and hidden points, and checks the extra count the conversion reports. One table of
 * cases runs both through a caller's reusable ConversionBuffer and through an owned result.
 * Further tests use InjectAllocationFailure to drive the buffer's growth and its failures, then
 * cover ReverseDisplayText, hidden points over every code, and ToShownText, the side text for
 * layout 128.
 */
#include "textpane/display_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// expectedExtra is the number of display units minus the number of codes converted. A code that
// gives a letter and point pair adds 1, and each point a layout drops subtracts 1: {97, 21, 22,
// 98} in layout 224 gives two letters, so -2.
struct ConversionCase {
    const char* name;
    std::int32_t layout;
    bool reverse;
    std::vector<std::uint8_t> codes;  // a 0 is appended, as in a record
    std::int32_t n;                   // -1: all the codes
    std::u16string expected;
    std::int32_t expectedExtra;
};

// Letters 97 to 123 run in order: layout 128 puts them at 0x80 to 0x9A, and layouts 224 and 97 put
// them at 0xE0 to 0xFA. Reversal turns the whole unit string round, pairs included, and mirrors
// brackets, except in layout 97.
const ConversionCase kCases[] = {
    {"unicode_point_with_letter_gives_pair", 1488, false, {16}, -1, u"\u05B8\u05DA", 1},
    {"unicode_first_letter", 1488, false, {97}, -1, u"\u05D0", 0},
    {"unicode_point", 1488, false, {21}, -1, u"\u05B4", 0},
    {"layout224_point_gives_nothing", 224, false, {21}, -1, u"", -1},
    {"layout224_first_letter", 224, false, {97}, -1, u"\u00E0", 0},
    {"layout224_points_dropped_between_letters",
     224,
     false,
     {97, 21, 22, 98},
     -1,
     u"\u00E0\u00E1",
     -2},
    {"layout128_last_letter", 128, false, {123}, -1, u"\u009A", 0},
    {"layout128_holam_pair", 128, false, {89}, -1, u"\u00C9\u00A9", 1},
    {"layout97_letters_as_layout224", 97, false, {97, 123}, -1, u"\u00E0\u00FA", 0},
    {"codes_outside_table_keep_their_value", 1488, false, {5, 124, 200}, -1, u"\u0005|\u00C8", 0},
    {"zero_code_ends_the_run", 1488, false, {97, 0, 98}, 3, u"\u05D0", 0},
    {"n_limits_the_run", 224, false, {97, 98, 99}, 2, u"\u00E0\u00E1", 0},
    {"empty_run", 1488, false, {}, 0, u"", 0},
    {"empty_run_reversed", 224, true, {}, 0, u"", 0},
    {"zero_n_converts_nothing", 224, false, {97, 98}, 0, u"", 0},
    {"reverse_layout224_mirrors_brackets", 224, true, {120, 40, 121}, -1, u"\u00F8)\u00F7", 0},
    {"reverse_never_in_layout97", 97, true, {120, 40, 121}, -1, u"\u00F7(\u00F8", 0},
    {"reverse_unicode_over_pairs", 1488, true, {97, 16, 40}, -1, u")\u05DA\u05B8\u05D0", 1},
    {"reverse_layout128_over_pairs", 128, true, {89, 91, 98}, -1, u"\u0081]\u00A9\u00C9", 1},
    {"reverse_skips_dropped_points", 224, true, {97, 21, 98}, -1, u"\u00E1\u00E0", -1},
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {
  protected:
    // Resets failure injection after each case, so a case that stops partway leaves no pending
    // failure for the next.
    void TearDown() override { InjectAllocationFailure(0); }

    // The case's codes with the 0 terminator a record carries. The zero_code case shows that a 0
    // inside the run also ends it, whatever n says.
    std::vector<std::uint8_t> Record() const {
        std::vector<std::uint8_t> codes = GetParam().codes;
        codes.push_back(0);
        return codes;
    }
    std::int32_t N() const {
        const ConversionCase& c = GetParam();
        // -1 in the table stands for every code, so N gives the count without the appended 0.
        return c.n < 0 ? std::int32_t(c.codes.size()) : c.n;
    }
    DisplayOptions Options() const { return {GetParam().layout, GetParam().reverse}; }
};

TEST_P(ConversionTest, ThroughSharedBuffer) {
    const std::vector<std::uint8_t> codes = Record();
    ConversionBuffer buffer;
    // 99 is a value no case expects, so the check shows that the conversion wrote extra.
    std::int32_t extra = 99;
    const char16_t* text = ToDisplayText(codes.data(), N(), buffer, &extra, Options());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), GetParam().expected);
    EXPECT_EQ(extra, GetParam().expectedExtra);
    // The display text's length is the codes converted plus the extra count.
    const std::int32_t converted =
        std::int32_t(std::u16string(text).size()) - GetParam().expectedExtra;
    EXPECT_LE(converted, N());
}

TEST_P(ConversionTest, IntoOwnedBuffer) {
    const std::vector<std::uint8_t> codes = Record();
    std::int32_t extra = 99;
    Owned<char16_t> text = ToDisplayText(codes.data(), N(), &extra, Options());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text.get()), GetParam().expected);
    EXPECT_EQ(extra, GetParam().expectedExtra);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

const DisplayOptions kUnicode{1488, false};

TEST(ConversionBufferTest, GrowsOnlyAndIsReused) {
    const std::uint8_t codes[] = {97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 0};
    ConversionBuffer buffer;

    ASSERT_NE(ToDisplayText(codes, 3, buffer, nullptr, kUnicode), nullptr);
    // capacity counts codes, not units: 3 after a run of 3, and 10 after a run of 10.
    EXPECT_EQ(buffer.capacity, 3);
    const char16_t* first = buffer.units.get();

    // A smaller run reuses the buffer without allocating.
    InjectAllocationFailure(1, true);
    // The next allocation is set to fail, so a run of 2 that succeeds at the same address shows no
    // allocation took place.
    const char16_t* text = ToDisplayText(codes, 2, buffer, nullptr, kUnicode);
    EXPECT_EQ(text, first);
    EXPECT_EQ(buffer.capacity, 3);
    EXPECT_EQ(std::u16string(text), u"\u05D0\u05D1");
    InjectAllocationFailure(0);

    // A longer run replaces it with one for exactly that many codes.
    text = ToDisplayText(codes, 10, buffer, nullptr, kUnicode);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(buffer.capacity, 10);
    EXPECT_EQ(std::u16string(text).size(), 10u);
}

TEST(ConversionBufferTest, RoomForEveryCodeGivingAPair) {
    // 2n + 2 units: n pairs and the terminator fit (run under AddressSanitizer to see overruns).
    const std::vector<std::uint8_t> codes(40, 16);
    ConversionBuffer buffer;
    std::int32_t extra = 0;
    // All 40 codes give a pair, so the result has extra 40 and 80 units, the full 2n of the
    // buffer's 2n + 2.
    const char16_t* text = ToDisplayText(codes.data(), 40, buffer, &extra, kUnicode);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(extra, 40);
    EXPECT_EQ(std::u16string(text).size(), 80u);
}

TEST(ConversionBufferTest, FailedGrowthReturnsNothingAndKeepsTheOldBuffer) {
    const std::uint8_t codes[] = {97, 98, 99, 100, 0};
    ConversionBuffer buffer;
    ASSERT_NE(ToDisplayText(codes, 2, buffer, nullptr, kUnicode), nullptr);
    const char16_t* old = buffer.units.get();

    InjectAllocationFailure(1);
    std::int32_t extra = 99;
    // A run of 4 needs more than the capacity of 2, and the allocation fails. The result is null,
    // extra is set to 0, and the old units and capacity remain.
    EXPECT_EQ(ToDisplayText(codes, 4, buffer, &extra, kUnicode), nullptr);
    InjectAllocationFailure(0);
    EXPECT_EQ(buffer.units.get(), old);
    EXPECT_EQ(buffer.capacity, 2);
    EXPECT_EQ(extra, 0);
}

TEST(ConversionBufferTest, OwnedConversionFailsWithoutMemory) {
    const std::uint8_t codes[] = {97, 0};
    // The owned form allocates its result each time, so one failing allocation returns null even
    // for a single code.
    InjectAllocationFailure(1);
    EXPECT_EQ(ToDisplayText(codes, 1, nullptr, kUnicode), nullptr);
    InjectAllocationFailure(0);
}

TEST(ReverseDisplayTextTest, MirrorsBracketsOnly) {
    std::u16string text = u"(a[b]{c})<d>";
    // Only round, square and curly brackets swap. "(a[b]{c})<d>" reversed is ">d<)}c{]b[a(", and
    // mirroring those three kinds gives ">d<({c}[b]a)", with the angle brackets left as they are.
    EXPECT_EQ(ReverseDisplayText(text.data(), std::int32_t(text.size())), 0);
    EXPECT_EQ(text, u">d<({c}[b]a)");
}

TEST(ReverseDisplayTextTest, ReversesOnlyTheCountGiven) {
    std::u16string text = u"abcdef";
    // Only the first 3 units turn round; the rest stay in place.
    EXPECT_EQ(ReverseDisplayText(text.data(), 3), 0);
    EXPECT_EQ(text, u"cbadef");
}

TEST(ReverseDisplayTextTest, WithoutWorkingMemoryTheTextStaysUnreversed) {
    std::u16string text = u"ab(";
    InjectAllocationFailure(1);
    // ReverseDisplayText returns 1 when it cannot get working memory, and it leaves the text as
    // given.
    EXPECT_EQ(ReverseDisplayText(text.data(), 3), 1);
    InjectAllocationFailure(0);
    EXPECT_EQ(text, u"ab(");

    // The conversion still returns its text, in reading order.
    const std::uint8_t codes[] = {97, 40, 0};
    ConversionBuffer buffer;
    ASSERT_NE(ToDisplayText(codes, 2, buffer, nullptr, kUnicode), nullptr);
    InjectAllocationFailure(1);
    // The buffer already has room from the first call, so the injected failure falls on the
    // reversal, and the text comes back unreversed with its bracket unmirrored.
    const char16_t* converted = ToDisplayText(codes, 2, buffer, nullptr, {1488, true});
    InjectAllocationFailure(0);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(std::u16string(converted), u"\u05D0(");
}

}  // namespace

// With the points hidden, no code of the book gives a combining mark or a pointed letter form,
// and a letter that carries a point gives the same letter as the unpointed layouts show.
TEST(HiddenPointsTest, EveryCodeGivesNoPointAndItsPlainLetter) {
    // Each code from 1 to 255 is converted on its own with points hidden. The layout 224
    // conversion of the same code serves as the reference for its plain letter.
    for (int code = 1; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const std::uint8_t codes[] = {std::uint8_t(code), 0};
        const Owned<char16_t> plain =
            ToDisplayText(codes, 1, nullptr, DisplayOptions{1488, false, true});
        const Owned<char16_t> bare = ToDisplayText(codes, 1, nullptr, DisplayOptions{224, false});
        ASSERT_TRUE(plain && bare);
        const std::u16string shown(plain.get());
        for (char16_t unit : shown) {
            // 0x0591 to 0x05C7 holds the Hebrew combining marks, and 0xFB1D to 0xFB4F the pointed
            // letter forms.
            EXPECT_FALSE(unit >= 0x0591 && unit <= 0x05C7) << std::hex << int(unit);
            EXPECT_FALSE(unit >= 0xFB1D && unit <= 0xFB4F) << std::hex << int(unit);
        }
        const char16_t b = bare[0];
        // A layout 224 letter at 0xE0 + k must become U+05D0 + k, so code 97, at 0xE0, gives alef.
        // Codes 21 to 31 must give nothing, and any other code keeps its own value.
        if (b >= 224 && b <= 250 && code >= 16 && code <= 123) {
            EXPECT_EQ(shown, std::u16string(1, char16_t(0x05D0 + (b - 224))));
        } else if (code >= 21 && code <= 31) {
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(shown, std::u16string(1, char16_t(code)));
        }
    }
}

TEST(HiddenPointsTest, RunsDropPointsAndReverse) {
    struct Case {
        DisplayOptions options;
        std::vector<std::uint8_t> codes;
        std::u16string expected;
        std::int32_t extra;
    };
    // A dropped point counts -1 in extra, as in layout 224, so four codes giving three letters
    // give -1. A pair with points hidden gives only its letter, so its extra is 0, not 1.
    const Case cases[] = {
        // bet with dagesh, patah, shin with its dot, holam male: bet, shin, vav
        {{1488, false, true}, {69, 23, 65, 88}, u"\u05D1\u05E9\u05D5", -1},
        // the pair of qamats and final kaf gives only the letter; reversed with the brackets
        {{1488, true, true}, {97, 16, 40}, u")\u05DA\u05D0", 0},
        {{128, false, true}, {89, 22, 97}, u"\u008C\u0080", -1},
        // shown again, the same codes give their points
        {{1488, false, false}, {69, 23}, u"\uFB31\u05B7", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> codes = c.codes;
        codes.push_back(0);
        ConversionBuffer buffer;
        std::int32_t extra = 99;
        const char16_t* text =
            ToDisplayText(codes.data(), std::int32_t(c.codes.size()), buffer, &extra, c.options);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text), c.expected);
        EXPECT_EQ(extra, c.extra);
    }
}

// Beside layout 128's font positions, what each stands for: the pairs whose letter shares the
// position of another letter form (167, 169) are told apart by their code.
TEST(ShownTextTest, Layout128PositionsWithWhatTheyStandFor) {
    struct {
        const char* name;
        std::int32_t layout;
        bool reverse;
        bool pointsHidden;
        std::vector<std::uint8_t> codes;
        std::u16string shown;  // empty: no text beside the display text
    } const cases[] = {
        {"qamats_final_kaf_dagesh", 128, false, false, {17}, u"\u05B8\uFB3A"},
        {"yod_dagesh_on_the_same_position", 128, false, false, {22, 76}, u"\u05B8\uFB39"},
        {"shva_final_kaf_dagesh", 128, false, false, {19}, u"\u05B0\uFB3A"},
        {"holam_lamed_dagesh", 128, false, false, {89}, u"\u05B9\uFB3C"},
        {"reversed_with_brackets", 128, true, false, {40, 17, 97}, u"\u05D0\uFB3A\u05B8)"},
        {"points_hidden", 128, false, true, {17, 21, 97}, u"\u05DA\u05D0"},
        {"outside_the_table_left_to_the_surface",
         128,
         false,
         false,
         {124, 200},
         std::u16string(2, u'\0')},
        {"other_layouts_need_nothing", 224, false, false, {17}, u""},
        {"unicode_needs_nothing", 1488, false, false, {17}, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> codes = c.codes;
        codes.push_back(0);
        const DisplayOptions options{c.layout, c.reverse, c.pointsHidden};
        ConversionBuffer display;
        ConversionBuffer shownBuffer;
        std::int32_t extra = 0;
        const std::int32_t n = std::int32_t(c.codes.size());
        const char16_t* units = ToDisplayText(codes.data(), n, display, &extra, options);
        ASSERT_NE(units, nullptr);
        // ToShownText returns null for the layouts that need no side text. For layout 128, its
        // units line up one for one with the display units, so its length is n plus extra.
        const char16_t* shown = ToShownText(codes.data(), n, shownBuffer, options);
        if (c.shown.empty()) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(std::size_t(n + extra), c.shown.size());
        // The length is passed explicitly because codes outside the table leave zeros in the shown
        // text, and a zero would end a terminated string early.
        EXPECT_EQ(std::u16string(shown, c.shown.size()), c.shown);
    }
}
