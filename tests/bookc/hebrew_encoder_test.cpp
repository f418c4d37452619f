/*
 * Tests the line encoder, which turns UTF-8 Hebrew text into one-byte codes. Each case runs
 * EncodeLine through the Codes helper, which flattens the clusters with ReadingOrderCodes so that
 * each point code comes before its letter's code. Parameterized suites check the dagesh,
 * combined-mark, point, letter and punctuation codes and expect no diagnostics. A round-trip test
 * walks the whole mapped code range of the display table. Rejection cases check that each bad
 * character yields one diagnostic naming its place, the character and a reason.
 */
#include "hebrew_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_order.h"
#include "textpane/char_tables.h"

namespace {

// Every encode in this file uses this place, so rejection messages must begin with "book/t.txt:7:"
// followed by the column of the bad character.
const SourcePlace kPlace{"book/t.txt", 7, 0};

// Encodes a line and returns its codes in reading order (points before their letter).
std::vector<std::uint8_t> Codes(const std::string& utf8, Diagnostics* diagnostics = nullptr) {
    // When the caller passes no sink, errors go to this local list and are dropped, so callers
    // that only want codes can ignore them.
    Diagnostics local;
    Diagnostics& d = diagnostics ? *diagnostics : local;
    const std::vector<CodeCluster> clusters = EncodeLine(utf8, kPlace, d);
    return ReadingOrderCodes(clusters);
}

// Builds UTF-8 from UTF-16 text with one ToUtf8 call per code unit, so the round-trip test can
// feed display-table entries to the encoder.
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) out += ToUtf8(text[i]);
    return out;
}

// One named case: the UTF-8 input and the exact reading-order codes it must give. The name becomes
// the test's suffix through the lambda passed to each instantiation.
struct EncodingCase {
    const char* name;
    std::string text;
    std::vector<std::uint8_t> codes;
};

class Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, GivesTheCodes) {
    Diagnostics diagnostics;
    EXPECT_EQ(Codes(GetParam().text, &diagnostics), GetParam().codes);
    // The text after << is evaluated only when the check fails, so front() is reached only when at
    // least one diagnostic exists.
    EXPECT_TRUE(diagnostics.empty()) << FormatDiagnostic(diagnostics.front());
}

// Letters with a dagesh (or mappiq) become the letter's combined code.
INSTANTIATE_TEST_SUITE_P(
    DageshLetters, Encoding,
    testing::Values(
        EncodingCase{"bet", "\u05D1\u05BC", {69}}, EncodingCase{"gimel", "\u05D2\u05BC", {70}},
        EncodingCase{"dalet", "\u05D3\u05BC", {71}},
        EncodingCase{"he_mappiq", "\u05D4\u05BC", {72}},
        EncodingCase{"vav_shuruk", "\u05D5\u05BC", {73}},
        EncodingCase{"zayin", "\u05D6\u05BC", {74}}, EncodingCase{"tet", "\u05D8\u05BC", {75}},
        EncodingCase{"yod", "\u05D9\u05BC", {76}}, EncodingCase{"final_kaf", "\u05DA\u05BC", {77}},
        EncodingCase{"kaf", "\u05DB\u05BC", {78}}, EncodingCase{"lamed", "\u05DC\u05BC", {79}},
        EncodingCase{"mem", "\u05DE\u05BC", {80}}, EncodingCase{"nun", "\u05E0\u05BC", {81}},
        EncodingCase{"samekh", "\u05E1\u05BC", {82}}, EncodingCase{"pe", "\u05E4\u05BC", {83}},
        EncodingCase{"tsadi", "\u05E6\u05BC", {84}}, EncodingCase{"qof", "\u05E7\u05BC", {85}},
        EncodingCase{"resh", "\u05E8\u05BC", {20}},
        EncodingCase{"shin_no_dot", "\u05E9\u05BC", {86}},
        EncodingCase{"tav", "\u05EA\u05BC", {87}}),
    [](const auto& info) { return std::string(info.param.name); });

// Shin and sin dots, holam on vav and lamed, final kaf with qamats or sheva; the marks may be
// typed in any order.
INSTANTIATE_TEST_SUITE_P(
    CombinedMarks, Encoding,
    testing::Values(EncodingCase{"shin_dot", "\u05E9\u05C1", {65}},
                    EncodingCase{"sin_dot", "\u05E9\u05C2", {66}},
                    EncodingCase{"shin_dagesh_shin_dot", "\u05E9\u05BC\u05C1", {67}},
                    EncodingCase{"shin_dot_then_dagesh", "\u05E9\u05C1\u05BC", {67}},
                    EncodingCase{"shin_dagesh_sin_dot", "\u05E9\u05BC\u05C2", {68}},
                    EncodingCase{"shin_dot_with_holam", "\u05E9\u05C1\u05B9", {31, 65}},
                    EncodingCase{"holam_male", "\u05D5\u05B9", {88}},
                    EncodingCase{"holam_haser_for_vav", "\u05D5\u05BA", {88}},
                    EncodingCase{"shuruk_with_holam_keeps_a_point", "\u05D5\u05BC\u05B9", {31, 73}},
                    EncodingCase{"lamed_holam", "\u05DC\u05B9", {90}},
                    EncodingCase{"lamed_dagesh_holam", "\u05DC\u05BC\u05B9", {89}},
                    EncodingCase{"lamed_holam_dagesh", "\u05DC\u05B9\u05BC", {89}},
                    EncodingCase{"bet_holam_is_a_point", "\u05D1\u05B9", {31, 98}},
                    EncodingCase{"final_kaf_qamats", "\u05DA\u05B8", {16}},
                    EncodingCase{"final_kaf_qamats_qatan", "\u05DA\u05C7", {16}},
                    EncodingCase{"final_kaf_dagesh_qamats", "\u05DA\u05B8\u05BC", {17}},
                    EncodingCase{"final_kaf_sheva", "\u05DA\u05B0", {18}},
                    EncodingCase{"final_kaf_dagesh_sheva", "\u05DA\u05BC\u05B0", {19}},
                    EncodingCase{"final_kaf_patah_is_a_point", "\u05DA\u05B7", {23, 107}},
                    EncodingCase{"dagesh_then_vowel", "\u05D1\u05BC\u05B8", {22, 69}},
                    EncodingCase{"vowel_then_dagesh", "\u05D1\u05B8\u05BC", {22, 69}},
                    EncodingCase{"presentation_shin_dot", "\uFB2A", {65}},
                    EncodingCase{"presentation_bet_dagesh", "\uFB31", {69}},
                    EncodingCase{"presentation_vav_holam", "\uFB4B", {88}},
                    EncodingCase{"presentation_alef_patah", "\uFB2E", {23, 97}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every point on a plain letter, letters and final forms, and the punctuation.
INSTANTIATE_TEST_SUITE_P(
    PointsLettersPunctuation, Encoding,
    testing::Values(EncodingCase{"hiriq", "\u05D1\u05B4", {21, 98}},
                    EncodingCase{"qamats", "\u05D1\u05B8", {22, 98}},
                    EncodingCase{"qamats_qatan", "\u05D1\u05C7", {22, 98}},
                    EncodingCase{"patah", "\u05D1\u05B7", {23, 98}},
                    EncodingCase{"tsere", "\u05D1\u05B5", {24, 98}},
                    EncodingCase{"segol", "\u05D1\u05B6", {25, 98}},
                    EncodingCase{"qubuts", "\u05D1\u05BB", {26, 98}},
                    EncodingCase{"sheva", "\u05D1\u05B0", {27, 98}},
                    EncodingCase{"hataf_qamats", "\u05D1\u05B3", {28, 98}},
                    EncodingCase{"hataf_patah", "\u05D1\u05B2", {29, 98}},
                    EncodingCase{"hataf_segol", "\u05D1\u05B1", {30, 98}},
                    EncodingCase{"holam", "\u05D1\u05B9", {31, 98}},
                    EncodingCase{"alef_to_tav", "\u05D0\u05EA", {97, 123}},
                    EncodingCase{
                        "final_forms", "\u05DA\u05DD\u05DF\u05E3\u05E5", {107, 110, 112, 116, 118}},
                    EncodingCase{"maqaf", "\u05D0\u05BE\u05D1", {97, 45, 98}},
                    EncodingCase{"sof_pasuq", "\u05D0\u05C3", {97, ':'}},
                    EncodingCase{"geresh", "\u05D2\u05F3", {99, '\''}},
                    EncodingCase{"gershayim", "\u05D0\u05F4\u05D1", {97, '"', 98}},
                    EncodingCase{"ascii",
                                 " 09!\"(),-.:;?@[]_|~",
                                 {' ', '0', '9', '!', '"', '(', ')', ',', '-', '.', ':', ';', '?',
                                  '@', '[', ']', '_', '|', '~'}}),
    [](const auto& info) { return std::string(info.param.name); });

// The encoder is the display table turned around: each code's own characters encode back to it.
TEST(EncodingTable, EveryCodeOfTheTableEncodesBackToItself) {
    // Walks every code from kFirstMappedCode to kLastMappedCode. The table is indexed from the
    // first mapped code, so kFirstMappedCode reads entry 0.
    for (int code = kFirstMappedCode; code <= kLastMappedCode; ++code) {
        const UnicodePair& pair = kLayout1488[code - kFirstMappedCode];
        std::u16string text;
        // A point cannot stand alone, since a point at the start of a line is rejected. Each point
        // is therefore typed after bet, whose plain code is 98, and must come out as the point
        // code followed by 98.
        if (IsPointCode(static_cast<std::uint8_t>(code))) {
            text = std::u16string(u"\u05D1") + pair.first;  // a point needs a letter
            EXPECT_EQ(Codes(Utf8(text)), (std::vector<std::uint8_t>{std::uint8_t(code), 98}))
                << code;
            continue;
        }
        // Combined codes list the point first; as typed, the letter comes first.
        text = pair.second ? std::u16string{pair.second, pair.first} : std::u16string{pair.first};
        EXPECT_EQ(Codes(Utf8(text)), (std::vector<std::uint8_t>{std::uint8_t(code)})) << code;
    }
}

// A character the encoder must refuse. The message must start with "book/t.txt:7:" and the 1-based
// column, and must contain both the character as the message spells it and the reason fragment.
struct RejectionCase {
    const char* name;
    std::string text;
    int column;
    const char* character;  // as the message names it
    const char* reason;
};

class Rejection : public testing::TestWithParam<RejectionCase> {};

TEST_P(Rejection, NamesTheLineColumnAndCharacter) {
    Diagnostics diagnostics;
    Codes(GetParam().text, &diagnostics);
    // Each case holds exactly one bad character, so exactly one diagnostic is expected. ASSERT
    // stops the test before diagnostics[0] could be read from an empty list.
    ASSERT_EQ(diagnostics.size(), 1u);
    const std::string message = FormatDiagnostic(diagnostics[0]);
    EXPECT_TRUE(message.starts_with("book/t.txt:7:" + std::to_string(GetParam().column) + ": "))
        << message;
    EXPECT_NE(message.find(GetParam().character), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Rejection,
    testing::Values(RejectionCase{"latin_capital", "\u05D0A", 2, "U+0041 'A'", "Latin"},
                    RejectionCase{"latin_small", "\u05E9z\u05D1", 2, "U+007A 'z'", "Latin"},
                    RejectionCase{"cantillation", "\u05D1\u0591", 2, "U+0591", "cantillation"},
                    RejectionCase{"meteg", "\u05D1\u05B8\u05BD", 3, "U+05BD", "meteg"},
                    RejectionCase{"dagesh_on_alef", "\u05D0\u05BC", 2, "U+05BC", "U+05D0"},
                    RejectionCase{"dagesh_on_final_mem", "\u05DD\u05BC", 2, "U+05BC", "U+05DD"},
                    RejectionCase{"precomposed_alef_mappiq", "\u05D1\uFB30", 2, "U+05BC", "U+05D0"},
                    RejectionCase{"shin_dot_on_bet", "\u05D1\u05C1", 2, "U+05C1", "U+05D1"},
                    RejectionCase{"shin_and_sin_dot", "\u05E9\u05C1\u05C2", 2, "U+05C1", "U+05E9"},
                    RejectionCase{"point_at_line_start", "\u05B8\u05D0", 1, "U+05B8",
                                  "must follow"},
                    RejectionCase{"point_on_digit", "1\u05B8", 2, "U+05B8", "Hebrew letters"},
                    RejectionCase{"point_twice", "\u05D1\u05B8\u05B8", 3, "U+05B8", "twice"},
                    RejectionCase{"brace", "\u05D0{", 2, "U+007B '{'", "tav"},
                    RejectionCase{"tab", "\u05D0\t\u05D1", 2, "U+0009", "control"},
                    RejectionCase{"euro_sign", "\u20AC", 1, "U+20AC", "no code"},
                    RejectionCase{"invalid_utf8", "\u05D0\xFF", 2, "0xFF", "UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodingErrors, EveryBadCharacterOfALineIsReported) {
    Diagnostics diagnostics;
    Codes("AB \u05D0 C", &diagnostics);
    ASSERT_EQ(diagnostics.size(), 3u);
    EXPECT_EQ(diagnostics[0].place.column, 1);
    EXPECT_EQ(diagnostics[1].place.column, 2);
    EXPECT_EQ(diagnostics[2].place.column, 6);
}

}  // namespace
