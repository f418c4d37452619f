#include "display_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chunk_printer.h"
#include "nfd.h"

namespace {

std::vector<CodeCluster> Clusters(const std::string& utf8) {
    Diagnostics diagnostics;
    std::vector<CodeCluster> clusters = EncodeLine(utf8, {"t.txt", 1, 0}, diagnostics);
    EXPECT_TRUE(diagnostics.empty());
    return clusters;
}

std::vector<std::uint8_t> Display(const std::string& utf8) {
    return DisplayOrderCodes(Clusters(utf8));
}

using Codes = std::vector<std::uint8_t>;

// On screen, from the left: resh with its tsere, then bet with dagesh and sheva. Each letter's
// point codes come right before the letter's code.
TEST(DisplayOrder, PointsComeBeforeTheirLetterInScreenOrder) {
    EXPECT_EQ(Display("\u05D1\u05B0\u05BC\u05E8\u05B5"), (Codes{24, 121, 27, 69}));
}

TEST(DisplayOrder, ReadingOrderKeepsLogicalOrderWithPointsFirst) {
    EXPECT_EQ(ReadingOrderCodes(Clusters("\u05D1\u05B0\u05BC\u05E8\u05B5")),
              (Codes{27, 69, 24, 121}));
}

TEST(DisplayOrder, DigitRunKeepsReadingLeftToRight) {
    // "bšnt 120 šnh": the words swap sides, the number still reads 1, 2, 0.
    EXPECT_EQ(Display("\u05D1\u05E9\u05E0\u05EA 120 \u05E9\u05E0\u05D4"),
              (Codes{101, 113, 122, ' ', '1', '2', '0', ' ', 123, 113, 122, 98}));
}

TEST(DisplayOrder, BracketsAreMirrored) {
    EXPECT_EQ(Display("\u05D0 (\u05D1)"), (Codes{'(', 98, ')', ' ', 97}));
    EXPECT_EQ(Display("\u05D0 [\u05D1]"), (Codes{'[', 98, ']', ' ', 97}));
    EXPECT_EQ(Display("\u05D0 <\u05D1>"), (Codes{'<', 98, '>', ' ', 97}));
}

TEST(DisplayOrder, SentencePunctuationEndsUpOnTheLeft) {
    EXPECT_EQ(Display("\u05E9\u05DC\u05D5\u05DD."), (Codes{'.', 110, 102, 109, 122}));
    EXPECT_EQ(Display("\u05DB\u05DC\u05BE\u05D4\u05E2\u05DD"),
              (Codes{110, 115, 101, '-', 109, 108}));
}

TEST(DisplayOrder, EmptyTextGivesNoCodes) {
    EXPECT_TRUE(DisplayOrderCodes({}).empty());
}

// Printing stored codes runs the bidi algorithm backwards; for the kinds of text the book holds
// this gives back exactly what was written.
TEST(DisplayOrder, PrintingRecoversTheReadingOrder) {
    const char* const sentences[] = {
        "\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA "
        "\u05D1\u05BC\u05B8\u05E8\u05B8\u05D0",
        "\u05D4\u05D9\u05DC\u05D3 \u05E7\u05E8\u05D0 120 \u05D3\u05E4\u05D9\u05DD "
        "(\u05D5\u05DC\u05D0 \u05E0\u05D7).",
        "\u05DB\u05BC\u05B8\u05EA\u05D5\u05BC\u05D1 \"\u05D0\" - [\u05D1], 7 "
        "\u05D0\u05D5\u05EA\u05D9\u05D5\u05EA; \u05D2'?",
        "133:1-3 \u05E4\u05E8\u05E7 \u05D0:",
    };
    for (const char* sentence : sentences) {
        EXPECT_EQ(CodesToText(Display(sentence), true), Nfd(sentence)) << sentence;
    }
}

}  // namespace
