#include "core/unpointed.h"

#include <gtest/gtest.h>

namespace {

struct UnpointedCase {
    const char* name;
    std::u16string pointed;
    std::u16string bare;
};

const UnpointedCase kCases[] = {
    // bet with dagesh and sheva, shin with its dot: the letters alone
    {"dagesh_and_shin_dot", u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA",
     u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA"},
    {"sin_dot", u"\u05E9\u05C2\u05B8\u05E8\u05B8\u05D4", u"\u05E9\u05E8\u05D4"},
    // holam male: the vav stays, as a letter with its holam or as the one pointed form
    {"holam_male", u"\u05E7\u05D5\u05B9\u05DC", u"\u05E7\u05D5\u05DC"},
    {"holam_male_form", u"\u05E7\uFB4B\u05DC", u"\u05E7\u05D5\u05DC"},
    {"final_letters",
     u"\u05DE\u05B6\u05DC\u05B6\u05DA\u05B0 \u05D0\u05B7\u05E3 \u05DC\u05B8\u05DA\u05BC",
     u"\u05DE\u05DC\u05DA \u05D0\u05E3 \u05DC\u05DA"},
    {"final_kaf_with_dagesh_form", u"\u05DC\u05B8\uFB3A", u"\u05DC\u05DA"},
    {"maqaf_kept", u"\u05DB\u05BC\u05B8\u05DC\u05BE\u05D4\u05B8\u05E2\u05B8\u05DD",
     u"\u05DB\u05DC\u05BE\u05D4\u05E2\u05DD"},
    // cantillation (etnahta, tipeha) and paseq go; the sof pasuq ending the verse stays
    {"cantillation_and_verse_marks",
     u"\u05D1\u05BC\u05B8\u05E8\u05B8\u0591\u05D0 \u05D0\u0596\u05EA \u05C0 \u05D0\u05C3",
     u"\u05D1\u05E8\u05D0 \u05D0\u05EA  \u05D0\u05C3"},
    {"pointed_forms", u"\uFB2A\uFB2B\uFB2C\uFB2D\uFB31\uFB48\uFB49\uFB1D\uFB2E",
     u"\u05E9\u05E9\u05E9\u05E9\u05D1\u05E8\u05E9\u05D9\u05D0"},
    {"punctuation_digits_and_other_forms_kept", u"(12) a-b, \uFB4F\uFB20\uFB1E \u05F3",
     u"(12) a-b, \uFB4F\uFB20\uFB1E \u05F3"},
    {"range_ends", u"\u0590\u0591\u05C7\u05C8\u05D0", u"\u0590\u05C8\u05D0"},
    {"empty", u"", u""},
};

class UnpointedTest : public ::testing::TestWithParam<UnpointedCase> {};

TEST_P(UnpointedTest, RemovesPointsKeepsLettersAndMaqaf) {
    EXPECT_EQ(WithoutPoints(GetParam().pointed), GetParam().bare);
    // Already bare text comes back unchanged.
    EXPECT_EQ(WithoutPoints(GetParam().bare), GetParam().bare);
}

INSTANTIATE_TEST_SUITE_P(Words, UnpointedTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
