/*
 * Tests LoadChunkFrom against an in-memory resource table. The fixture builds stored chunks with
 * StoredChunk and lists them under resource ids. The tests check that chunk n is found as resource
 * n + 1000 and that the index chunk is found as resource 32767. They also check that each failure
 * sets its own result code and shows no message.
 */
#include "content/chunk.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_message_box.h"

namespace {

// A stored chunk: header L, number, number again, then P, U, the stream and four zero bytes.
std::vector<std::uint8_t> StoredChunk(std::uint16_t number, const std::vector<std::uint8_t>& stream,
                                      std::uint16_t unpacked) {
    // Fields are written big-endian, high byte first. The payload length counts the four 2-byte
    // fields after it plus the stream, so 3 stream bytes give 11.
    auto packed = static_cast<std::uint16_t>(stream.size());
    auto payloadLength = static_cast<std::uint16_t>(packed + 8);
    std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(payloadLength >> 8), static_cast<std::uint8_t>(payloadLength),
        static_cast<std::uint8_t>(number >> 8),        static_cast<std::uint8_t>(number),
        static_cast<std::uint8_t>(number >> 8),        static_cast<std::uint8_t>(number),
        static_cast<std::uint8_t>(packed >> 8),        static_cast<std::uint8_t>(packed),
        static_cast<std::uint8_t>(unpacked >> 8),      static_cast<std::uint8_t>(unpacked)};
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    bytes.insert(bytes.end(), 4, 0);
    return bytes;
}

class LoadChunkFromTable : public ::testing::Test {
  protected:
    std::vector<std::uint8_t> article = StoredChunk(3, {'a', 'b', 'c'}, 3);
    std::vector<std::uint8_t> index = StoredChunk(1, {'i', 'x'}, 2);
    // The header claims 32 payload bytes but only 6 follow, so chunk 7 (resource 1007) must fail
    // with kChunkBadHeader.
    std::vector<std::uint8_t> truncated = {0x00, 0x20, 0, 5, 0, 5, 0, 1};  // L claims 32 bytes
    // Resource 1005 points at a real chunk but gives a size of 0, which makes chunk 5 unloadable.
    // No resource 1049 exists, so chunk 49 is missing.
    std::vector<RawResource> entries = {
        {1003, article.data(), article.size()},
        {1005, article.data(), 0},
        {1007, truncated.data(), truncated.size()},
        {32767, index.data(), index.size()},
    };
    ResourceTable table{entries.data(), entries.size()};
    RecordingMessageBox messages;
};

}  // namespace

TEST_F(LoadChunkFromTable, FindsChunkNAsResourceNPlus1000) {
    int result = 0;
    std::size_t length = 0;
    ChunkText text = LoadChunkFrom(table, 3, &result, &length);
    ASSERT_TRUE(text);
    EXPECT_EQ(length, 3u);
    // Reads one byte past the 3-byte text to check that the loaded text ends in a NUL.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text.get()), 4), std::string("abc\0", 4));
    EXPECT_EQ(result, 0);
}

TEST_F(LoadChunkFromTable, TheIndexChunkIsResource32767) {
    // With a null result pointer and no length pointer, the load must still succeed without
    // writing through either.
    ChunkText text = LoadChunkFrom(table, kIndexChunk, nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(text[0], 'i');
}

TEST_F(LoadChunkFromTable, ReportsEachFailureByItsCode) {
    struct Case {
        int chunk;
        int code;
    };
    // Chunk numbers of 0 or below fail with the result left at 0, not at an error code.
    const Case cases[] = {
        {0, 0}, {-3, 0}, {49, kChunkMissing}, {5, kChunkUnloadable}, {7, kChunkBadHeader}};
    for (const Case& c : cases) {
        int result = 0;
        EXPECT_FALSE(LoadChunkFrom(table, c.chunk, &result)) << c.chunk;
        EXPECT_EQ(result, c.code) << c.chunk;
    }
    // None of these failures may show a message box.
    EXPECT_TRUE(messages.shown.empty());
}
