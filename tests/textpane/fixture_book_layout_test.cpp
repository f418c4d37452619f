#include <gtest/gtest.h>

#include "book_chunks.h"
#include "coverage.h"
#include "pane_fixture.h"

namespace {

// Every article chunk of the fixture book, laid out in each character layout at a narrow and a
// wide width: the table covers every code once, and painting from the first and the last page
// succeeds.
TEST_F(PaneTest, EveryFixtureChunkIsCoveredOnceByItsLines) {
    const std::vector<int> chunks = ArticleChunkNumbers();
    ASSERT_FALSE(chunks.empty());
    for (int chunk : chunks) {
        for (std::int32_t layout : {1488, 128, 224, 97}) {
            for (std::int32_t width : {100, 800}) {
                SCOPED_TRACE(testing::Message()
                             << "chunk " << chunk << " layout " << layout << " width " << width);
                MakePane(width, 300, layout);
                LoadedChunk loaded = LoadArticleChunk(chunk);
                ASSERT_TRUE(loaded.text);
                ASSERT_EQ(LayoutPane(pane.get(), std::move(loaded.text), loaded.length), kLayoutOk);
                EXPECT_GT(pane->lineCount, 0);
                EXPECT_TRUE(EveryCodeCoveredOnce(*pane));
                EXPECT_EQ(PaintPane(pane.get(), true), 0);
                EXPECT_GT(pane->drawnRows, 0);
                pane->topRow = pane->maxTopRow;
                EXPECT_EQ(PaintPane(pane.get(), true), 0);
            }
        }
    }
}

}  // namespace
