/*
 * Checks ParseVerseReference and HebrewNumeralValue against tables of typed inputs. The
 * parameterized suite feeds each ReferenceCase through the parser and expects either no result or
 * the given chapter and verse. The inputs mix ASCII digits and Hebrew numerals, colon or space
 * separators, surrounding spaces and marks, and malformed forms. A second test runs Hebrew numeral
 * strings through HebrewNumeralValue, where 0 stands for a rejected numeral.
 */
#include "content/verse_reference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReferenceCase {
    const char* name;
    std::u16string typed;
    int chapter;  // 0: not a reference
    // With a nonzero chapter, a verse of 0 means the text named a chapter alone, as in "12" giving
    // 12 and 0.
    int verse;
};

class TypedReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(TypedReference, ReadsAsItsChapterAndVerse) {
    const ReferenceCase& c = GetParam();
    const std::optional<VerseReference> reference = ParseVerseReference(c.typed);
    if (c.chapter == 0) {
        // Google Test builds the streamed message only when the expectation fails, that is, when a
        // reference was parsed, so the dereference reports what was wrongly read.
        EXPECT_FALSE(reference) << reference->chapter << ":" << reference->verse;
        return;
    }
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->chapter, c.chapter);
    EXPECT_EQ(reference->verse, c.verse);
}

// Each case's name becomes its test name, so names must stay unique and use only letters, digits
// and underscores. The table shows that digits in one part and a Hebrew numeral in the other are
// accepted ("3:" then a numeral gives 3:24). Digits and a letter within one part are rejected, as
// are a zero in either part, a third number, a sign, and "1000".
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedReference,
    testing::Values(
        ReferenceCase{"colon", u"12:1", 12, 1}, ReferenceCase{"space", u"12 1", 12, 1},
        ReferenceCase{"chapter_alone", u"12", 12, 0},
        ReferenceCase{"spaces_around", u"  25 : 34 ", 25, 34},
        ReferenceCase{"hebrew_colon", u"\u05D9\u05D1:\u05D0", 12, 1},
        ReferenceCase{"hebrew_space", u"\u05D9\u05D1 \u05D0", 12, 1},
        ReferenceCase{"hebrew_chapter_alone", u"\u05DB\u05D4", 25, 0},
        ReferenceCase{"gershayim_and_geresh", u"\u05D9\u05F4\u05D1:\u05D0\u05F3", 12, 1},
        ReferenceCase{"ascii_marks", u"\u05D9\"\u05D1 \u05D0'", 12, 1},
        ReferenceCase{"fifteen_sixteen", u"\u05D8\u05D5:\u05D8\u05D6", 15, 16},
        ReferenceCase{"mixed_numerals", u"3:\u05DB\u05D3", 3, 24},
        ReferenceCase{"letters", u"xyz", 0, 0}, ReferenceCase{"empty", u"", 0, 0},
        ReferenceCase{"blank", u"   ", 0, 0}, ReferenceCase{"chapter_zero", u"0:1", 0, 0},
        ReferenceCase{"verse_zero", u"1:0", 0, 0},
        ReferenceCase{"nothing_after_colon", u"12:", 0, 0},
        ReferenceCase{"nothing_before_colon", u":1", 0, 0},
        ReferenceCase{"three_numbers", u"12:1:2", 0, 0},
        ReferenceCase{"three_numbers_spaced", u"12 1 3", 0, 0},
        ReferenceCase{"too_many_digits", u"1000", 0, 0}, ReferenceCase{"sign", u"-1", 0, 0},
        ReferenceCase{"hebrew_out_of_order", u"\u05D1\u05D9", 0, 0},
        ReferenceCase{"digits_and_letters_in_one", u"1\u05D0", 0, 0}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

struct NumeralCase {
    std::u16string text;
    int value;  // 0: not a numeral
};

TEST(HebrewNumeral, ValuesAndMalformedNumerals) {
    // Letters must run from larger to smaller values and repeat no unit or ten, so 999 is the
    // largest value accepted and three 400s (1200) fail. The 15 and 16 cases expect 15 and 16 from
    // their two-letter spellings.
    const NumeralCase cases[] = {
        {u"\u05D0", 1},
        {u"\u05D8", 9},
        {u"\u05D9", 10},
        {u"\u05DC\u05D4", 35},
        {u"\u05E7", 100},
        {u"\u05EA\u05E7", 500},
        {u"\u05EA\u05EA\u05E7\u05E6\u05D8", 999},
        {u"\u05E9\u05C1\u05B8\u05DC", 330},  // vowel points skipped
        {u"\u05DA", 20},                     // a final form counts as its letter
        {u"\u05D8\u05D5", 15},
        {u"\u05D8\u05D6", 16},
        {u"", 0},
        {u"\u05D0\u05D0", 0},        // two units
        {u"\u05DB\u05D9", 0},        // two tens
        {u"\u05D8\u05D0", 0},        // nine then one
        {u"\u05E9\u05EA", 0},        // a larger hundred after a smaller one
        {u"\u05F3\u05D0", 0},        // a geresh before any letter
        {u"\u05D0 \u05D1", 0},       // a space inside
        {u"\u05EA\u05EA\u05EA", 0},  // 1200: above 999
        {u"12", 0},
    };
    // The cases carry no names, so the index k identifies a failing case.
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(HebrewNumeralValue(cases[k].text), cases[k].value) << "case " << k;
}

}  // namespace
