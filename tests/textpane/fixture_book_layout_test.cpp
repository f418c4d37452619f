#include <gtest/gtest.h>

#include "content/chunk.h"
#include "coverage.h"
#include "pane_fixture.h"

namespace {

// Every article chunk of the fixture book, laid out in each character layout at a narrow and a
// wide width: the table covers every code once, and painting from the first and the last page
// succeeds.
TEST_F(PaneTest, EveryFixtureChunkIsCoveredOnceByItsLines) {
    ASSERT_GT(kProgramResources.count, 0u);
    int chunks = 0;
    for (std::size_t k = 0; k < kProgramResources.count; ++k) {
        const RawResource& r = kProgramResources.entries[k];
        const int chunk = r.id - kResourceIdBase;
        if (chunk < 1 || chunk > 48) continue;  // the index is no article
        const std::size_t unpacked = std::size_t{r.data[8]} << 8 | r.data[9];
        ++chunks;
        for (std::int32_t layout : {1488, 128, 224, 97}) {
            for (std::int32_t width : {100, 800}) {
                SCOPED_TRACE(testing::Message()
                             << "chunk " << chunk << " layout " << layout << " width " << width);
                MakePane(width, 300, layout);
                int result = 0;
                ChunkText text = LoadChunk(chunk, &result);
                ASSERT_TRUE(text);
                ASSERT_EQ(LayoutPane(pane.get(), std::move(text), unpacked + 1), kLayoutOk);
                EXPECT_GT(pane->lineCount, 0);
                EXPECT_TRUE(EveryCodeCoveredOnce(*pane));
                EXPECT_EQ(PaintPane(pane.get(), true), 0);
                EXPECT_GT(pane->drawnRows, 0);
                pane->topRow = pane->maxTopRow;
                EXPECT_EQ(PaintPane(pane.get(), true), 0);
            }
        }
    }
    EXPECT_GT(chunks, 0);
}

}  // namespace
