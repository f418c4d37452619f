/*
 * Tests how verse places are found in compiled chunk text. Compile parses one chunk, builds its
 * text and calls FindVersePlaces, and each place is checked against its verse's line as re-encoded
 * by StoredRightToLeft. Other tests check that verse markers leave the chunk text unchanged, that
 * bad verse numbering is reported at its source line, and that BookVerses reports a verse given in
 * two chunks.
 */
#include "verse_places.h"

#include <gtest/gtest.h>

#include <string>

#include "book_compiler.h"
#include "chunk_text.h"

namespace {

// Keeps the parsed chunks next to the text and places built from them; all three steps append to
// the one diagnostics list.
struct Compiled {
    std::vector<ChunkSource> chunks;
    Bytes text;
    std::vector<VersePlace> places;
    Diagnostics diagnostics;
};

Compiled Compile(const std::string& source) {
    Compiled c;
    c.chunks = ParseBook({{"v.txt", source}}, c.diagnostics);
    // Later steps read chunks[0], so any count other than one fails the test and returns early
    // with empty text and places.
    if (c.chunks.size() != 1) {
        ADD_FAILURE() << "expected one chunk";
        return c;
    }
    c.text = BuildChunkText(c.chunks[0], c.diagnostics);
    c.places = FindVersePlaces(c.chunks[0], c.text, c.diagnostics);
    return c;
}

// A verse's line as it stands stored right to left: its clusters last to first, each one's points
// before its letter.
Bytes StoredRightToLeft(const std::string& line) {
    // The verse lines used here encode without errors, so neither the diagnostics nor the empty
    // place are checked.
    Diagnostics ignored;
    const std::vector<CodeCluster> clusters = EncodeLine(line, {}, ignored);
    Bytes codes;
    // Walking the clusters from last to first, with each cluster's points placed before its base,
    // gives the right-to-left stored order that a place's lowest-to-first span is compared with.
    for (auto c = clusters.rbegin(); c != clusters.rend(); ++c) {
        codes.insert(codes.end(), c->points.begin(), c->points.end());
        codes.push_back(c->base);
    }
    return codes;
}

// Two chapters in one chunk, a title that is no verse, a verse with points and maqaf, a column
// record led by its number, and a record opening with a space.
const std::string kVerse1 =
    "\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA "
    "\u05D1\u05BC\u05B8\u05E8\u05B8\u05D0\u05BE\u05D0\u05B5\u05DC\u05C3";
const std::string kVerse2 = "\u05D5\u05B0\u05D4\u05B8\u05D0\u05B8\u05E8\u05B6\u05E5\u05C3";
const std::string kVerse3 = "\u05D2 \u05D5\u05B7\u05D9\u05BC\u05B9\u05D0\u05DE\u05B6\u05E8\u05C3";
const std::string kVerse2_1 = " \u05D0\u05B5\u05DC\u05BC\u05B6\u05D4\u05C3";
const std::string kVerse2_2 = "\u05D6\u05B6\u05D4\u05C3";
const std::string kSource =
    "@chunk 7\n@verses 4\n@title\n\u05E4\u05E8\u05E7 \u05D3\n"
    "@para\n" +
    kVerse1 + "\n" + kVerse2 +
    "\n"
    "@column\n" +
    kVerse3 +
    "\n"
    "@rule 150\n"
    "@verses 5\n"
    "@para\n" +
    kVerse2_1 + "\n" + kVerse2_2 + "\n";

TEST(VersePlaces, EachPlaceHoldsItsVerseStoredFromItsFirstLetterDown) {
    const Compiled c = Compile(kSource);
    for (const Diagnostic& d : c.diagnostics) ADD_FAILURE() << FormatDiagnostic(d);
    struct Expected {
        int chapter, verse;
        const std::string& line;
    };
    const Expected expected[] = {
        {4, 1, kVerse1}, {4, 2, kVerse2}, {4, 3, kVerse3}, {5, 1, kVerse2_1}, {5, 2, kVerse2_2}};
    ASSERT_EQ(c.places.size(), std::size(expected));
    for (std::size_t k = 0; k < c.places.size(); ++k) {
        SCOPED_TRACE(k);
        const VersePlace& p = c.places[k];
        EXPECT_EQ(p.chapter, expected[k].chapter);
        EXPECT_EQ(p.verse, expected[k].verse);
        EXPECT_EQ(p.chunk, 7);
        // The leading space of the second chapter's first line is the record's indentation,
        // not part of the verse.
        std::string line = expected[k].line;
        // Drops the record's indentation before encoding; for kVerse2_1 this removes its one
        // leading space.
        line.erase(0, line.find_first_not_of(' '));
        const Bytes own = StoredRightToLeft(line);
        ASSERT_LT(p.first, c.text.size());
        // A verse fills the text from lowest up to first inclusive, with its first letter stored
        // highest. The span length, first - lowest + 1, must therefore equal the encoded line's
        // length.
        ASSERT_EQ(p.first - p.lowest + 1u, own.size());
        EXPECT_EQ(Bytes(c.text.begin() + p.lowest, c.text.begin() + p.first + 1), own);
    }
}

TEST(VersePlaces, VersesLeaveTheChunkTextAsItWas) {
    std::string plain = kSource;
    // Erases each "@verses" line along with its newline, searching again from the start after
    // every erase, so the same source compiles with no verse markers.
    for (std::size_t at; (at = plain.find("@verses")) != std::string::npos;)
        plain.erase(at, plain.find('\n', at) + 1 - at);
    const Compiled without = Compile(plain);
    EXPECT_TRUE(without.places.empty());
    // Verse markers must not change a single byte of the chunk text.
    EXPECT_EQ(Compile(kSource).text, without.text);
}

// A source with one verse error, the 1-based source line where it must be reported and a fragment
// its message must contain.
struct BadVerses {
    const char* name;
    std::string source;
    int line;
    const char* message;
};

class VerseError : public testing::TestWithParam<BadVerses> {};

TEST_P(VerseError, IsReportedAtItsLine) {
    const Compiled c = Compile(GetParam().source);
    ASSERT_EQ(c.diagnostics.size(), 1u);
    EXPECT_EQ(c.diagnostics[0].place.line, GetParam().line);
    EXPECT_NE(c.diagnostics[0].message.find(GetParam().message), std::string::npos)
        << c.diagnostics[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerseError,
    testing::Values(
        // Verse 2 led by the number 4 (dalet).
        BadVerses{"column_number_not_its_verse",
                  "@chunk 1\n@verses 1\n@para\n\u05D0\u05C3\n@column\n\u05D3 \u05D1\u05C3\n", 6,
                  "'\u05D3' is not that of verse 1:2"},
        BadVerses{"column_without_number", "@chunk 1\n@verses 1\n@column\n\u05D1\u05D2\u05C3\n", 4,
                  "is not that of verse 1:1"},
        BadVerses{"chapter_zero", "@chunk 1\n@verses 0\n@para\n\u05D0\n", 2,
                  "chapter 0 is outside 1 to 255"},
        BadVerses{"verses_in_index", "@index\n@verses 1\n@entry 1 1 1\n\u05D0\n", 2,
                  "belongs in an article chunk"},
        // A line that opens with digits runs left to right inside the record: the verse's first
        // code is not its highest.
        BadVerses{"verse_led_by_digits", "@chunk 1\n@verses 1\n@para\n\u05D0\u05C3\n12 \u05D1\n", 5,
                  "is not stored as one run"}),
    [](const testing::TestParamInfo<BadVerses>& info) { return std::string(info.param.name); });

// Verse 3:1 appears in chunks 1 and 3. Both places are still returned, and a single diagnostic
// names the two chunks.
TEST(VersePlaces, AVerseGivenTwiceInTheBookIsReported) {
    Diagnostics diagnostics;
    const std::vector<ChunkSource> chunks =
        ParseBook({{"a.txt", "@chunk 1\n@verses 3\n@para\n\u05D0\u05C3\n"},
                   {"b.txt", "@chunk 3\n@verses 3\n@para\n\u05D1\u05C3\n"}},
                  diagnostics);
    const std::vector<VersePlace> places =
        BookVerses(CompileChunks(chunks, diagnostics), diagnostics);
    EXPECT_EQ(places.size(), 2u);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].message.find("verse 3:1 is given twice (chunks 1 and 3)"),
              std::string::npos)
        << diagnostics[0].message;
}

}  // namespace
