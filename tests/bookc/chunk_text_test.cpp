/*
 * Checks the bytes BuildChunkText makes from small parsed sources, and the append helpers those
 * bytes are built from. An article record is a style byte, a second byte, its codes and a NUL.
 * Letters appear reversed, as in display order, and the text ends with three more NULs. An index
 * entry is a little-endian id, two bytes, its title codes and a NUL, and the index ends with five
 * zeros.
 */
#include "chunk_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Codes = std::vector<std::uint8_t>;

// Parses a single file named a.txt and expects exactly one chunk. Any diagnostic becomes a test
// failure, so these tests check only well-formed sources. It returns empty bytes when no chunk
// parsed.
Bytes TextOf(const std::string& source) {
    Diagnostics diagnostics;
    const std::vector<ChunkSource> chunks = ParseBook({{"a.txt", source}}, diagnostics);
    EXPECT_EQ(chunks.size(), 1u);
    Bytes text = chunks.empty() ? Bytes{} : BuildChunkText(chunks[0], diagnostics);
    for (const Diagnostic& d : diagnostics) ADD_FAILURE() << FormatDiagnostic(d);
    return text;
}

// Every kind of article record, the order of their codes and the four NULs at the end.
TEST(ArticleText, RecordsAsTheDirectivesGiveThem) {
    const Bytes text = TextOf(
        "@chunk 5\n"
        "@title\n\u05D0\u05D1\n"  // "alef bet" stored right to left
        "@center\n\u05D2\n"
        "@rule 0\n"
        "@rule 100\n"
        "@rule 210\n"
        "@record 0x21 5\n12 (3)\n"  // no right-to-left bit: reading order
        "@column\n\u05D0 \u05D1\n"
        "@para\n\u05D0\n\u05D1\n");                   // two lines joined with one space
    // @title gives 0xDC, @center gives 0x59, and @column and @para give 0xB1 with 0x40 or 0 as the
    // second byte. Each @rule N gives 0xC7, N, 0 with no codes, while @record keeps the style and
    // byte it is given.
    const Bytes expected = {0xDC, 0x00, 98,  97,  0,  //
                            0x59, 0x00, 99,  0,       //
                            0xC7, 0,    0,            //
                            0xC7, 100,  0,            //
                            0xC7, 210,  0,            //
                            0x21, 5,    '1', '2', ' ', '(', '3', ')', 0,  //
                            0xB1, 0x40, 98,  ' ', 97,  0,                 //
                            0xB1, 0x00, 98,  ' ', 97,  0,                 //
                            0,    0,    0};
    EXPECT_EQ(text, expected);
}

TEST(ArticleText, CommentsAreSkippedAndLineEndingsAndByteOrderMarkIgnored) {
    const Bytes plain = TextOf("@chunk 1\n@para\n\u05D0\n\u05D1\n");
    // The byte order mark, CRLF line ends, trailing spaces and # comment lines are all dropped,
    // leaving the same bytes as the plain source.
    EXPECT_EQ(TextOf("\xEF\xBB\xBF@chunk 1\r\n@para\r\n\u05D0  \r\n# a note\r\n\u05D1\r\n"), plain);
}

TEST(ArticleText, OnlyTheFirstLineKeepsItsLeadingSpaces) {
    // Continuation lines lose their leading spaces and are joined to the line before with one
    // space.
    EXPECT_EQ(TextOf("@chunk 1\n@record 0x21 0x40\n 1\n   2\n"),
              (Codes{0x21, 0x40, ' ', '1', ' ', '2', 0, 0, 0, 0}));
    // Right to left too: the leading space stays first, so the record continues an indentation.
    EXPECT_EQ(TextOf("@chunk 1\n@column\n \u05D0 \u05D1\n"),
              (Codes{0xB1, 0x40, ' ', 98, ' ', 97, 0, 0, 0, 0}));
}

TEST(IndexText, EntriesWithLittleEndianIdsAndAFiveByteEnd) {
    const Bytes text = TextOf(
        "@index\n"
        "@entry 0x4003 0x81 2\n\u05D0\u05D1 (1)\n"
        "@entry 258 0x21 0\n\u05D2\n");
    // The ids are written low byte first: 0x4003 becomes 03 40 and 258 becomes 02 01. The digit
    // group "(1)" keeps its left-to-right order but moves before the letters, which are reversed.
    const Bytes expected = {0x03, 0x40, 0x81, 2,  '(', '1',
                            ')',  ' ',  98,   97, 0,       // titles in display order
                            0x02, 0x01, 0x21, 0,  99,  0,  //
                            0,    0,    0,    0,  0};
    EXPECT_EQ(text, expected);
}

TEST(RecordLayout, AppendFunctions) {
    Bytes text;
    AppendRecord(text, 0xB1, 0x40, Codes{97, 98});
    AppendRuleRecord(text, 0xC7, 0);
    EndArticleText(text);
    // A rule record is style, length and NUL, and EndArticleText adds three zeros.
    EXPECT_EQ(text, (Codes{0xB1, 0x40, 97, 98, 0, 0xC7, 0, 0, 0, 0, 0}));

    Bytes index;
    AppendIndexEntry(index, 0xABCD, 0x81, 1, Codes{97});
    EndIndexText(index);
    // 0xABCD is written as CD AB. EndIndexText adds five zeros after the entry's NUL.
    EXPECT_EQ(index, (Codes{0xCD, 0xAB, 0x81, 1, 97, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
