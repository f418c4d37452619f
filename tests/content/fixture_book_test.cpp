#include <gtest/gtest.h>

#include "content/chunk.h"
#include "recording_message_box.h"

// Every chunk the book compiler stored must come back through LoadChunk at exactly its length.
TEST(FixtureBook, EveryStoredChunkDecodesToItsTextLength) {
    RecordingMessageBox messages;
    ASSERT_GT(kProgramResources.count, 0u);
    bool sawIndex = false;
    for (std::size_t k = 0; k < kProgramResources.count; ++k) {
        const RawResource& r = kProgramResources.entries[k];
        const int chunk = r.id == 32767 ? kIndexChunk : r.id - kResourceIdBase;
        sawIndex |= chunk == kIndexChunk;
        const std::size_t unpacked = std::size_t{r.data[8]} << 8 | r.data[9];  // U in the header
        int result = 0;
        std::size_t length = 0;
        ChunkText text = LoadChunk(chunk, &result, &length);
        ASSERT_TRUE(text) << "chunk " << chunk << " code " << result;
        EXPECT_EQ(length, unpacked) << "chunk " << chunk;
        EXPECT_EQ(text[unpacked], 0) << "chunk " << chunk;
        // Article texts end in four NULs inside the decoded length.
        if (chunk != kIndexChunk) {
            for (std::size_t z = unpacked - 4; z < unpacked; ++z) EXPECT_EQ(text[z], 0) << chunk;
        }
    }
    EXPECT_TRUE(sawIndex);
    EXPECT_TRUE(messages.shown.empty());
}
