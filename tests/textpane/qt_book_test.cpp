// The real book on the Qt surface, offscreen: every article chunk in every character layout, at a
// narrow and a wide width, is laid out with every code covered once and painted page by page.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <vector>

#include "book_chunks.h"
#include "book_pane.h"
#include "coverage.h"
#include "platform/qt_draw_surface.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"
#include "textpane/scroll.h"

namespace {

constexpr std::int32_t kPaneHeight = 320;

std::size_t InkedPixels(const QImage& image) {
    std::size_t inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
        }
    }
    return inked;
}

struct BookCase {
    std::int32_t layout;
    std::int32_t width;
};

std::string BookCaseName(const ::testing::TestParamInfo<BookCase>& info) {
    return "Layout" + std::to_string(info.param.layout) + "Width" +
           std::to_string(info.param.width);
}

// A Qt surface of the case's width with one pane over all of it, in the case's layout.
struct BookPane {
    explicit BookPane(const BookCase& c) : surface(c.width, kPaneHeight, 96) {
        display.options = DisplayOptions{c.layout, false};
        const Rect rect{0, 0, c.width, kPaneHeight};
        pane = CreatePane(&surface, &display, &rect, BookPaneSettings(c.layout), 100);
    }
    QtDrawSurface surface;
    DisplayContext display;
    PaneHandle pane;
};

class QtBookTest : public ::testing::TestWithParam<BookCase> {};

TEST_P(QtBookTest, EveryChunkLaysOutAndPaints) {
    const BookCase c = GetParam();
    const std::vector<int> chunks = ArticleChunkNumbers();
    ASSERT_EQ(chunks.size(), 48u);
    BookPane book(c);
    ASSERT_TRUE(book.pane);
    QtDrawSurface& surface = book.surface;
    PaneHandle& pane = book.pane;
    for (int chunk : chunks) {
        SCOPED_TRACE(testing::Message() << "chunk " << chunk);
        LoadedChunk loaded = LoadArticleChunk(chunk);
        ASSERT_TRUE(loaded.text);
        ASSERT_EQ(LayoutPane(pane.get(), std::move(loaded.text), loaded.length), kLayoutOk);
        pane->topRow = 0;
        EXPECT_TRUE(EveryCodeCoveredOnce(*pane));
        ASSERT_EQ(PaintPane(pane.get(), true), 0);
        ASSERT_GT(pane->drawnRows, 0);
        EXPECT_GT(InkedPixels(surface.Image()), 0u);
        // Page to the end as the page keys do, painting each page.
        int pages = 1;
        while (ScrollPane(pane.get(), pane->drawnRows - 1, kScrollPaintIfMoved, true) !=
               kScrollNotMoved) {
            ASSERT_GT(pane->drawnRows, 0);
            ASSERT_LT(++pages, 10000);
        }
        EXPECT_GE(pane->topRow, pane->maxTopRow);
    }
}

INSTANTIATE_TEST_SUITE_P(Book, QtBookTest,
                         ::testing::Values(BookCase{1488, 240}, BookCase{1488, 800},
                                           BookCase{128, 240}, BookCase{128, 800},
                                           BookCase{224, 240}, BookCase{224, 800},
                                           BookCase{97, 240}, BookCase{97, 800}),
                         BookCaseName);

class HiddenPointsBookTest : public ::testing::TestWithParam<BookCase> {};

// Hiding the points changes what is drawn and nothing of where: every chunk's line table, row
// count and largest top row are the same in both states, and a pointed first page has less ink.
TEST_P(HiddenPointsBookTest, EveryChunkKeepsItsLinesAndLosesInk) {
    const BookCase c = GetParam();
    BookPane book(c);
    ASSERT_TRUE(book.pane);
    QtDrawSurface& surface = book.surface;
    DisplayContext& display = book.display;
    PaneHandle& pane = book.pane;
    const std::vector<int> chunks = ArticleChunkNumbers();
    ASSERT_EQ(chunks.size(), 48u);
    for (int chunk : chunks) {
        SCOPED_TRACE(testing::Message() << "chunk " << chunk);
        std::vector<std::array<std::uint32_t, 7>> tables[2];
        std::size_t ink[2] = {};
        for (bool hidden : {false, true}) {
            display.options.pointsHidden = hidden;
            LoadedChunk loaded = LoadArticleChunk(chunk);
            ASSERT_TRUE(loaded.text);
            ASSERT_EQ(LayoutPane(pane.get(), std::move(loaded.text), loaded.length), kLayoutOk);
            pane->topRow = 0;
            ASSERT_EQ(PaintPane(pane.get(), true), 0);
            tables[hidden] = LineTable(*pane);
            ink[hidden] = InkedPixels(surface.Image());
        }
        ASSERT_GT(tables[0].size(), 1u);
        EXPECT_EQ(tables[0], tables[1]);
        // The main text (odd chunks) is pointed; the commentary has no points to lose.
        if (chunk % 2 == 1)
            EXPECT_LT(ink[1], ink[0]);
        else
            EXPECT_EQ(ink[1], ink[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Book, HiddenPointsBookTest,
                         ::testing::Values(BookCase{1488, 240}, BookCase{1488, 800},
                                           BookCase{128, 240}, BookCase{128, 800}),
                         BookCaseName);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
