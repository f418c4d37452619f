#include "search/search_match.h"

#include <gtest/gtest.h>

#include "search_fixture.h"

namespace {

struct MatchCase {
    const char* name;
    std::string codes;    // one record's codes, stored order
    std::string pattern;  // stored order
    std::int32_t found;   // offset of the match's highest byte, -1 for none
    std::uint16_t length;
};

// Offsets: the record's codes begin at 2.
const MatchCase kCases[] = {
    {"plain word", "zcbaz", "cba", 5, 3},
    {"points between letters are skipped", std::string("c") + kHiriq + "b" + kQamats + "a", "cba",
     6, 5},
    {"points below the lowest letter belong to the hit, not those above the highest",
     std::string("x") + kHiriq + "cba" + kQamats + "y", "cba", 6, 4},
    {"a plain letter matches it with dagesh", std::string("a") + char(kBetDagesh), "ab", 3, 2},
    {"a letter with dagesh matches it plain", "ab", std::string("a") + char(kBetDagesh), 3, 2},
    {"final and non-final forms stay apart", "kba", "lba", -1, 0},
    {"? takes one letter", "cza", "c?a", 4, 3},
    {"? skips points to take a letter", std::string("cz") + kHiriq + "a", "c?a", 5, 4},
    {"? needs a letter", "ca", "c?a", -1, 0},
    {"* takes the empty run", "ca", "c*a", 3, 2},
    {"* takes a long run", "cxyzwvua", "c*a", 9, 8},
    {"* takes the nearest part before it", "cqcba", "c*ba", 6, 3},
    {"* fails when the part before it is missing", "xyba", "c*ba", -1, 0},
    {"a final star is compared literally", "ba", "b*", -1, 0},
    {"a final star matches a star", "b*a", "b*", 3, 2},
    {"a final question mark is compared literally", "ba", "b?", -1, 0},
    {"a final question mark matches one", "b?", "b?", 3, 2},
    // The star that ends the word in reading order stands for nothing, even at the record's end.
    {"a leading * matches nothing more", "cba", "*ba", 4, 2},
    {"a pattern of stars matches a star", "x*y", "**", 3, 1},
    {"the latest candidate in reading order wins", "bab", "b", 4, 1},
};

class MatchBackwardTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchBackwardTable, FindsTheMatchAndItsLength) {
    const MatchCase& c = GetParam();
    const std::vector<std::uint8_t> text = Chunk({Rec(c.codes)});
    const std::vector<std::uint8_t> pattern = Pattern(c.pattern);
    const std::int32_t top = std::int32_t(2 + c.codes.size() - 1);
    std::uint16_t length = 0xBEEF;
    const std::int32_t found =
        MatchBackward(text.data(), 2, pattern.data(), std::int32_t(c.pattern.size()), top, &length);
    EXPECT_EQ(found, c.found);
    if (c.found >= 0) {
        EXPECT_EQ(length, c.length);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchBackwardTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MatchCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(MatchBackward, StaysWithinTheGivenRange) {
    const std::vector<std::uint8_t> text = Chunk({Rec("cbaxcba")});
    const std::vector<std::uint8_t> pattern = Pattern("cba");
    std::uint16_t length = 0;
    // Highest position 5 cuts off the second word; the first begins at 4.
    EXPECT_EQ(MatchBackward(text.data(), 2, pattern.data(), 3, 7, &length), 4);
    // A lowest position of 3 leaves the first word one letter short.
    EXPECT_EQ(MatchBackward(text.data(), 3, pattern.data(), 3, 7, &length), -1);
}

TEST(SearchFold, FoldsAsTheSharedLayoutTableDoes) {
    EXPECT_EQ(SearchFold(0), 0);
    EXPECT_EQ(SearchFold('a'), 224);
    EXPECT_EQ(SearchFold('{'), 250);
    EXPECT_EQ(SearchFold(kBetDagesh), SearchFold('b'));
    EXPECT_EQ(SearchFold(21), 0);  // points are ignorable
    EXPECT_EQ(SearchFold(31), 0);
    EXPECT_EQ(SearchFold(' '), ' ');
    EXPECT_NE(SearchFold('k'), SearchFold('l'));
    // Codes the table does not cover fold apart from every letter, also from 224 to 250.
    EXPECT_NE(SearchFold(224), SearchFold('a'));
    EXPECT_NE(SearchFold(5), 0);
}

TEST(SplitRecords, ListsEveryRecordAndReadsAnIndentOfZeroAsAHeaderByte) {
    const std::vector<std::uint8_t> text = Chunk({Rec("ab", 0xB1, 0), Rec("c", 0x59, 0x40)});
    const RecordSpanList spans = SplitRecords(text.data(), text.size());
    ASSERT_TRUE(spans);
    EXPECT_EQ(spans->start, 0);
    EXPECT_EQ(spans->end, 4);
    ASSERT_TRUE(spans->next);
    EXPECT_EQ(spans->next->start, 5);
    EXPECT_EQ(spans->next->end, 8);
    EXPECT_FALSE(spans->next->next);

    const std::vector<std::uint8_t> empty = {0, 0, 0};
    EXPECT_FALSE(SplitRecords(empty.data(), empty.size()));
}

TEST(SplitRecords, ReportsMemoryRunningOut) {
    const std::vector<std::uint8_t> text = Chunk({Rec("ab"), Rec("c"), Rec("d")});
    InjectAllocationFailure(2);
    bool failed = false;
    const RecordSpanList spans = SplitRecords(text.data(), text.size(), &failed);
    InjectAllocationFailure(0);
    EXPECT_TRUE(failed);
    ASSERT_TRUE(spans);
    EXPECT_FALSE(spans->next);
}

// Two records: "cba" at offsets 2 to 4 (read a, b, c) and "fed" at 8 to 10 (read d, e, f).
class SearchChunkTest : public ::testing::Test {
  protected:
    std::uint16_t Search(const std::string& pattern, std::uint32_t start) {
        const std::vector<std::uint8_t> p = Pattern(pattern);
        length = 0;
        return SearchChunk(text.data(), text.size(), start, p.data(), &length);
    }
    std::vector<std::uint8_t> text = Chunk({Rec("cba"), Rec("fed")});
    std::uint16_t length = 0;
};

TEST_F(SearchChunkTest, NeverMatchesAcrossRecords) {
    EXPECT_EQ(Search("ed", 10), 10);   // inside one record
    EXPECT_EQ(Search("cbaf", 10), 0);  // the end of one record and the start of the next
    EXPECT_EQ(Search("edc", 10), 0);
}

TEST_F(SearchChunkTest, SearchesFromTheStartDownAndThenTheLaterRecords) {
    EXPECT_EQ(Search("a", 4), 4);
    EXPECT_EQ(Search("a", 3), 0);  // "a" lies above the start: already read
    EXPECT_EQ(Search("b", 3), 3);
    EXPECT_EQ(Search("f", 2), 8);  // the rest of the first record, then the second whole
    // On a record's header bytes nothing of that record is left; the later ones are searched.
    EXPECT_EQ(Search("a", 1), 0);
    EXPECT_EQ(Search("f", 1), 8);
    EXPECT_EQ(Search("f", 7), 0);        // on the second record's indent byte: none of it is left
    EXPECT_EQ(Search("a", 0x10000), 0);  // beyond the last record
}

TEST_F(SearchChunkTest, FromOffsetZeroSearchesTheWholeChunkTitleRecordIncluded) {
    EXPECT_EQ(Search("a", 0), 4);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(Search("f", 0), 8);
}

TEST_F(SearchChunkTest, NeverSearchesHeaderBytes) {
    // A style or indent byte equal to a pattern code is not a match.
    const std::vector<std::uint8_t> withHeaders = Chunk({Rec("x", 0xB1, 'a'), Rec("y", 'b', 0)});
    const std::vector<std::uint8_t> a = Pattern("a");
    const std::vector<std::uint8_t> b = Pattern("b");
    const std::vector<std::uint8_t> style = Pattern("\xB1");
    std::uint16_t n = 0;
    EXPECT_EQ(SearchChunk(withHeaders.data(), withHeaders.size(), 0, a.data(), &n), 0);
    EXPECT_EQ(SearchChunk(withHeaders.data(), withHeaders.size(), 0, b.data(), &n), 0);
    EXPECT_EQ(SearchChunk(withHeaders.data(), withHeaders.size(), 0, style.data(), &n), 0);
}

}  // namespace
