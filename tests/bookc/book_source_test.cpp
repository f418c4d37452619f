/*
 * Feeds malformed book sources through ParseBook and then BuildChunkText, and checks the
 * diagnostics that result. Every chunk that parses is also encoded, so errors from both stages
 * land in one Diagnostics list. Each bad case must give exactly one diagnostic, with the right
 * file, the right line and a given fragment in its message. Further tests cover a duplicate chunk
 * split across two files and the sorting of chunks gathered from several files.
 */
#include "book_source.h"

#include <gtest/gtest.h>

#include <string>

#include "chunk_text.h"

namespace {

// Parses and encodes the files and returns the errors.
Diagnostics ErrorsOf(const std::vector<SourceFile>& files) {
    Diagnostics diagnostics;
    for (const ChunkSource& chunk : ParseBook(files, diagnostics)) {
        BuildChunkText(chunk, diagnostics);
    }
    return diagnostics;
}

// name becomes the instantiated test's suffix. message is a fragment that must appear somewhere in
// the diagnostic text.
struct BadSource {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

class SourceError : public testing::TestWithParam<BadSource> {};

TEST_P(SourceError, IsReportedAtItsLine) {
    const Diagnostics diagnostics = ErrorsOf({{"b.txt", GetParam().text}});
    // Exactly one diagnostic, so a single bad line must not set off further errors, for example
    // from encoding a chunk left incomplete.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].place.file, "b.txt");
    EXPECT_EQ(diagnostics[0].place.line, GetParam().line);
    EXPECT_NE(diagnostics[0].message.find(GetParam().message), std::string::npos)
        << diagnostics[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceError,
    testing::Values(
        BadSource{"text_before_any_chunk", "\u05D0\n", 1, "text outside a record"},
        BadSource{"text_without_directive", "@chunk 1\n\u05D0\n@para\n\u05D1\n", 2,
                  "text outside a record"},
        BadSource{"text_after_blank_line", "@chunk 1\n@para\n\u05D0\n\n\u05D1\n", 5,
                  "text outside a record"},
        BadSource{"text_in_rule", "@chunk 1\n@rule 5\n\u05D0\n", 3, "rule record holds no text"},
        BadSource{"chunk_out_of_range", "@chunk 49\n", 1, "49 is outside 1 to 48"},
        BadSource{"chunk_not_a_number", "@chunk x1\n", 1, "not a number: 'x1'"},
        BadSource{"directive_with_extra_words", "@chunk 1\n@para \u05D0\n@para\n\u05D1\n", 2,
                  "expected '@para'"},
        BadSource{"style_zero", "@chunk 1\n@record 0 0\n@para\n\u05D1\n", 2, "style 0 is outside"},
        BadSource{"rule_too_long", "@chunk 1\n@rule 256\n@rule 0\n", 2, "rule length 256"},
        BadSource{"unknown_directive", "@chunk 1\n@bold\n@rule 0\n", 2,
                  "unknown directive '@bold'"},
        BadSource{"article_directive_in_index", "@index\n@para\n@entry 1 1 1\n\u05D0\n", 2,
                  "belongs in an article chunk"},
        BadSource{"entry_in_article", "@chunk 1\n@entry 1 1 1\n@rule 0\n", 2,
                  "belongs in the index"},
        BadSource{"entry_flags_zero", "@index\n@entry 0x4001 0 1\n@entry 1 1 1\n\u05D0\n", 2,
                  "entry flags 0 is outside"},
        BadSource{"chunk_without_records", "@chunk 1\n", 1, "holds no records"},
        BadSource{"record_without_text", "@chunk 1\n@para\n\n@para\n\u05D0\n", 2,
                  "record holds no text"},
        BadSource{"entry_without_title", "@index\n@entry 1 1 1\n", 2, "holds no title"},
        BadSource{"duplicate_in_one_file", "@chunk 3\n@para\n\u05D0\n@chunk 3\n@para\n\u05D1\n", 4,
                  "chunk 3 is defined twice (first at b.txt:1)"},
        BadSource{"bad_character", "@chunk 1\n@para\n\u05D0\n\u05D1x\n", 4, "U+0078 'x'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SourceErrors, DuplicateChunkAcrossFilesNamesBothPlaces) {
    const Diagnostics diagnostics =
        ErrorsOf({{"a.txt", "@index\n@entry 1 1 1\n\u05D0\n"},
                  {"b.txt", "# second\n@index\n@entry 1 1 1\n\u05D0\n"}});
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(FormatDiagnostic(diagnostics[0]),
              "b.txt:2: chunk 31767 is defined twice (first at a.txt:1)");
}

TEST(SourceFiles, ChunksFromSeveralFilesComeOutSortedByNumber) {
    Diagnostics diagnostics;
    const std::vector<ChunkSource> chunks =
        ParseBook({{"a.txt", "@index\n@entry 1 1 1\n\u05D0\n@chunk 4\n@para\n\u05D0\n"},
                   {"b.txt", "@chunk 2\n@para\n\u05D0\n@chunk 1\n@rule 0\n"}},
                  diagnostics);
    EXPECT_TRUE(diagnostics.empty());
    std::vector<int> numbers;
    for (const ChunkSource& chunk : chunks) numbers.push_back(chunk.number);
    // Numbers come out sorted across both files and regardless of their order within a file. The
    // index, as 31767, comes last.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 4, 31767}));
    EXPECT_EQ(chunks.back().kind, ChunkKind::Index);
}

}  // namespace
