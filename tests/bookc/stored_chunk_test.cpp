/*
 * Tests the stored chunk format and the compiler's size limit. BuildStoredChunk wraps a packed
 * stream in a big-endian header and a trailer, and ReadStoredHeader reads that header back.
 * ResourceId maps chunk numbers to resource ids, while FitsStoredChunk and CompileChunks enforce
 * the 16-bit limits.
 */
#include "stored_chunk.h"

#include <gtest/gtest.h>

#include <string>

#include "book_compiler.h"
#include "chunk_text.h"

namespace {

TEST(StoredChunk, HeaderFieldsAreBigEndianWithATrailer) {
    const Bytes stream = {0xAA, 0xBB, 0xCC};
    // Built from chunk 0x0102, text length 0x0304 and 3 packed bytes. The payload length 0x000B is
    // 3 + 8, followed by the number twice, packed length 3, the text length, the stream and four
    // zero bytes.
    EXPECT_EQ(BuildStoredChunk(0x0102, 0x0304, stream),
              (Bytes{0x00, 0x0B, 0x01, 0x02, 0x01, 0x02, 0x00, 0x03, 0x03, 0x04,  //
                     0xAA, 0xBB, 0xCC, 0, 0, 0, 0}));
}

TEST(StoredChunk, IndexCarriesNumbersOneAnd0x00FF) {
    // Chunk 31767 is the one stored as resource 32767. Its header carries 1 and 0x00FF instead of
    // its own number. The whole stored size is the payload length plus 6, here 148 + 6.
    const Bytes stored = BuildStoredChunk(31767, 258, Bytes(140, 'x'));
    StoredHeader header;
    ASSERT_TRUE(ReadStoredHeader(stored, header));
    EXPECT_EQ(header.payloadLength, 148);  // P + 8
    EXPECT_EQ(header.number, 1);
    EXPECT_EQ(header.secondNumber, 0x00FF);
    EXPECT_EQ(header.packedLength, 140);
    EXPECT_EQ(header.textLength, 258);
    EXPECT_EQ(stored.size(), header.payloadLength + 6u);
}

TEST(StoredChunk, ResourceIds) {
    EXPECT_EQ(ResourceId(1), 1001);
    EXPECT_EQ(ResourceId(48), 1048);
    EXPECT_EQ(ResourceId(31767), 32767);
}

TEST(StoredChunk, SixteenBitLimits) {
    // The arguments are text length, then packed length. Stored size is packed + 14, so 65521
    // gives exactly 65535. A text length of 65536 or 0 is refused.
    EXPECT_TRUE(FitsStoredChunk(65535, 65521));   // stored size 65535
    EXPECT_FALSE(FitsStoredChunk(65535, 65522));  // stored size 65536
    EXPECT_FALSE(FitsStoredChunk(65536, 100));
    EXPECT_FALSE(FitsStoredChunk(0, 1));
}

// An article of one paragraph holding `letters` alefs: text = letters + 2 + 1 + 3 bytes.
std::vector<ChunkSource> OneParagraph(std::size_t letters) {
    std::string alefs;
    for (std::size_t i = 0; i < letters; ++i) alefs += "\u05D0";
    Diagnostics diagnostics;
    return ParseBook({{"big.txt", "@chunk 1\n@para\n" + alefs + "\n"}}, diagnostics);
}

TEST(StoredChunk, TextOf65535BytesIsTheLargestAccepted) {
    Diagnostics diagnostics;
    // By the helper's count, 65529 alefs give 65529 + 6 = 65535 text bytes. One more alef gives
    // 65536, and that chunk is dropped with a single diagnostic.
    const std::vector<CompiledChunk> largest = CompileChunks(OneParagraph(65529), diagnostics);
    EXPECT_TRUE(diagnostics.empty());
    ASSERT_EQ(largest.size(), 1u);
    EXPECT_EQ(largest[0].text.size(), 65535u);

    const std::vector<CompiledChunk> tooLarge = CompileChunks(OneParagraph(65530), diagnostics);
    EXPECT_TRUE(tooLarge.empty());
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(FormatDiagnostic(diagnostics[0]),
              "big.txt:1: chunk 1 text is 65536 bytes, more than the 65535 a chunk can hold");
}

}  // namespace
