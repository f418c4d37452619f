// Pages of the real book drawn by the Qt surface (glyph runs on one painter, clipped only where a
// glyph would paint outside its box) come out pixel for pixel as when every glyph is drawn with a
// painter, a shaping and a clip of its own.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "book_chunks.h"
#include "per_glyph_surface.h"
#include "platform/qt_draw_surface.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"

namespace {

struct PageCase {
    const char16_t* face;
    std::int32_t layout;
    std::int32_t fontSize;
    std::int32_t width;
    int chunk;
    std::uint16_t topRow;
    bool hit;  // a search hit over a few lines, highlighted
};

PaneSettings Settings(const PageCase& c) {
    PaneSettings settings{};
    std::char_traits<char16_t>::copy(settings.faceName, c.face,
                                     std::char_traits<char16_t>::length(c.face));
    settings.fontSize = c.fontSize;
    settings.FontAsciiBase = c.layout;
    return settings;
}

std::size_t Inked(const QImage& image) {
    std::size_t inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) inked += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    return inked;
}

// Paints the page on the surface and returns its picture.
template <class Surface>
QImage PaintPage(Surface& surface, const PageCase& c, std::int32_t height) {
    DisplayContext display;
    display.options = DisplayOptions{c.layout, false};
    const Rect rect{0, 0, c.width, height};
    PaneHandle pane = CreatePane(&surface, &display, &rect, Settings(c), 100);
    EXPECT_TRUE(pane);
    if (!pane) return {};
    LoadedChunk loaded = LoadArticleChunk(c.chunk);
    EXPECT_TRUE(loaded.text);
    if (!loaded.text) return {};
    EXPECT_EQ(LayoutPane(pane.get(), std::move(loaded.text), loaded.length), kLayoutOk);
    pane->topRow = c.topRow;
    if (c.hit) {
        pane->hitStart = 40;
        pane->hitEnd = 400;
    }
    PaintPane(pane.get(), true);
    return surface.Image().copy();
}

TEST(QtGlyphRunTest, PagesMatchTheGlyphByGlyphWay) {
    const PageCase cases[] = {
        {u"David CLM", 1488, 0, 480, 1, 0, false},
        {u"David CLM", 1488, 18, 300, 3, 4, true},
        {u"Frank Ruehl CLM", 1488, 28, 480, 2, 2, false},
        {u"Frank Ruehl CLM", 128, 20, 480, 5, 0, true},
        {u"Ezra SIL", 1488, 24, 640, 7, 6, false},
        {u"Ezra SIL", 224, 18, 480, 1, 3, true},
        {u"DejaVu Sans", 1488, 16, 480, 9, 0, false},
        {u"DejaVu Sans", 97, 22, 480, 4, 1, false},
        {u"Miriam Mono CLM", 128, 32, 480, 11, 0, false},
    };
    constexpr std::int32_t kHeight = 360;
    for (const PageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " size " << c.fontSize
                                        << " chunk " << c.chunk << " row " << c.topRow);
        QtDrawSurface runs(c.width, kHeight, 96);
        PerGlyphSurface glyphs(c.width, kHeight);
        const QImage byRuns = PaintPage(runs, c, kHeight);
        const QImage byGlyphs = PaintPage(glyphs, c, kHeight);
        ASSERT_GT(Inked(byGlyphs), 1000u);
        EXPECT_TRUE(byRuns == byGlyphs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
