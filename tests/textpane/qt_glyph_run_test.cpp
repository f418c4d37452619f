// Pages of the real book drawn by the Qt surface (glyph runs on one painter, clipped only where a
// glyph would paint outside its box) come out pixel for pixel as when every glyph is drawn with a
// painter, a shaping and a clip of its own.
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include "book_chunks.h"
#include "per_glyph_surface.h"
#include "platform/qt_draw_surface.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"
#include "textpane/pane_display.h"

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

struct SpriteCase {
    PageCase page;
    qreal ratio;
    bool night;
    bool selection;      // a mouse selection over part of the page
    bool copies = true;  // glyphs are copied from sprites (else Qt draws every one)
};

// Paints the page on a Qt surface with glyph sprites on or off; keeps the surface's sprite masks.
QImage PaintSpritePage(const SpriteCase& c, bool sprites, std::int32_t height,
                       std::vector<QtDrawSurface::SpriteMask>* masks, std::size_t* drawn) {
    QtDrawSurface surface(c.page.width, height, 96, c.ratio);
    surface.SetGlyphSprites(sprites);
    DisplayContext display;
    display.options = DisplayOptions{c.page.layout, false};
    display.colours = c.night ? kNightPalette : kDayPalette;
    const Rect rect{0, 0, c.page.width, height};
    PaneHandle pane = CreatePane(&surface, &display, &rect, Settings(c.page), 100);
    LoadedChunk loaded = LoadArticleChunk(c.page.chunk);
    if (!pane || !loaded.text) return {};
    EXPECT_EQ(LayoutPane(pane.get(), std::move(loaded.text), loaded.length), kLayoutOk);
    pane->topRow = c.page.topRow;
    if (c.page.hit) {
        pane->hitStart = 40;
        pane->hitEnd = 400;
    }
    if (c.selection) pane->selection = PaneSelection{700, 1100, true};
    PaintPane(pane.get(), true);
    // Drawn again without erasing, every glyph lands on its own ink: Qt must blend them all.
    if (c.selection) PaintPane(pane.get(), false);
    // The picture first: handing it out draws the glyphs still queued.
    QImage image = surface.Image().copy();
    if (masks) *masks = surface.SpriteMasks();
    if (drawn) *drawn = surface.SpritesDrawn();
    return image;
}

// Paints the glyph with Qt at its phase in an image whose pixels the caller chose, and returns
// the pixels that changed, from the glyph's whole device position.
std::set<std::pair<int, int>> ChangedByQt(const QtDrawSurface::SpriteMask& mask, qreal ratio,
                                          QColor pen, const std::function<QRgb(int, int)>& under) {
    const QRectF ink = mask.raw.boundingRect(mask.glyph);
    const QRect box =
        QRectF(ink.x() * ratio, ink.y() * ratio, ink.width() * ratio, ink.height() * ratio)
            .toAlignedRect()
            .adjusted(-8, -8, 8, 8);
    QImage image(box.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) image.setPixel(x, y, under(x, y));
    }
    const QImage before = image.copy();
    {
        QPainter painter(&image);
        const QPointF position((-box.x() + mask.phase.x()) / ratio,
                               (-box.y() + mask.phase.y()) / ratio);
        if (mask.outline) {
            // A point fitted to the pixel grid: its outline, filled.
            const PointOutline outline = FitPointToPixels(mask.raw, mask.glyph, ratio);
            EXPECT_TRUE(outline.fitted);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(outline.path.translated(position), pen);
        } else {
            painter.setPen(pen);
            QGlyphRun run;
            run.setRawFont(mask.raw);
            run.setGlyphIndexes({mask.glyph});
            run.setPositions({position});
            painter.drawGlyphRun(QPointF(), run);
        }
    }
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            if (image.pixel(x, y) != before.pixel(x, y)) changed.emplace(x + box.x(), y + box.y());
        }
    }
    return changed;
}

// Glyphs copied from pre-blended sprites give the pixels Qt's own blending gives: real pages in
// several faces, layouts and sizes, with a hit, a selection (drawn twice, ink over ink) and the
// night colours, at device pixel ratio 1 and 2, points fitted to the pixel grid among them. And
// every glyph a sprite was made of (or point outline) paints, under Qt, no pixel outside the
// sprite's mask, whatever the pixels under it hold: the copy may test only the masked pixels for
// the background.
TEST(QtGlyphRunTest, GlyphSpritesGiveQtsPixels) {
    const SpriteCase cases[] = {
        {{u"David CLM", 1488, 0, 480, 1, 0, true}, 1.0, false, false},
        {{u"David CLM", 1488, 28, 480, 3, 2, false}, 2.0, true, true},
        {{u"Frank Ruehl CLM", 128, 20, 480, 5, 0, true}, 2.0, false, true},
        {{u"Frank Ruehl CLM", 224, 24, 320, 2, 1, false}, 1.0, true, false},
        {{u"DejaVu Sans", 1488, 16, 480, 9, 0, true}, 1.0, true, true},
        {{u"Ezra SIL", 224, 18, 480, 1, 3, true}, 2.0, true, false},
        {{u"Miriam Mono CLM", 128, 32, 480, 11, 0, false}, 1.0, false, true},
        {{u"David CLM", 128, 48, 480, 23, 0, true}, 1.0, false, false},
        // Titles past Qt's glyph cache size, drawn as outlines, beside body text that is not.
        {{u"DejaVu Sans", 1488, 28, 480, 1, 0, false}, 2.0, false, false},
        {{u"DejaVu Sans", 224, 28, 320, 2, 0, true}, 2.0, true, true},
        // Every glyph past Qt's glyph cache size, in runs Qt fills as one outline: a glyph
        // apart from the others is copied, glyphs near one another are not. Faces of cubic
        // curves on the 1/64 pixel grid fill alike everywhere; faces of quadratic curves (the
        // TrueType ones) do not, and Qt draws all their glyphs.
        {{u"David CLM", 1488, 72, 480, 7, 1, false}, 1.0, false, true},
        {{u"David CLM", 128, 72, 480, 9, 3, false}, 1.0, true, false},
        {{u"David CLM", 1488, 36, 480, 2, 0, true}, 2.0, false, true},
        {{u"David CLM", 128, 36, 320, 6, 1, false}, 2.0, true, false},
        // Pages with many letters and points near one another.
        {{u"David CLM", 1488, 36, 480, 13, 0, false}, 2.0, false, false},
        {{u"David CLM", 1488, 36, 480, 23, 0, false}, 2.0, false, false},
        {{u"Frank Ruehl CLM", 1488, 72, 480, 3, 1, true}, 1.0, true, true, false},
        {{u"Ezra SIL", 224, 36, 480, 5, 2, false}, 2.0, true, false, false},
    };
    constexpr std::int32_t kHeight = 360;
    std::mt19937 random(8);
    std::size_t outlineMasks = 0;  // sprites of points drawn from their fitted outlines
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "layout " << c.page.layout << " size " << c.page.fontSize << " chunk "
                     << c.page.chunk << " ratio " << c.ratio << " night " << c.night);
        std::vector<QtDrawSurface::SpriteMask> masks;
        std::size_t drawn = 0;
        const QImage withSprites = PaintSpritePage(c, true, kHeight, &masks, &drawn);
        const QImage withQt = PaintSpritePage(c, false, kHeight, nullptr, nullptr);
        ASSERT_GT(Inked(withQt), 1000u);
        if (c.copies) {
            EXPECT_GT(drawn, 10u);
        }
        ASSERT_EQ(withSprites.size(), withQt.size());
        // The pictures must be equal; a difference is told by its count and its first pixel.
        int differing = 0;
        QPoint first;
        for (int y = 0; y < withQt.height(); ++y) {
            for (int x = 0; x < withQt.width(); ++x) {
                if (withSprites.pixel(x, y) != withQt.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y() << ": sprites 0x"
                                << std::hex << withSprites.pixel(first) << ", Qt 0x"
                                << withQt.pixel(first);

        for (const QtDrawSurface::SpriteMask& mask : masks) {
            outlineMasks += mask.outline;
            std::set<std::pair<int, int>> touched;
            for (const QPoint& p : mask.touched) touched.emplace(p.x(), p.y());
            // Black under a white pen shows the faintest coverage; noise shows pixels painted
            // where none should be, dark noise under light pens and light under dark.
            std::uniform_int_distribution<int> dark(0, 24), light(200, 255), any(0, 255);
            const std::pair<QColor, std::function<QRgb(int, int)>> grounds[] = {
                {Qt::white, [](int, int) { return qRgb(0, 0, 0); }},
                {Qt::black, [](int, int) { return qRgb(255, 255, 255); }},
                {QColor(220, 220, 220),
                 [&](int, int) { return qRgb(dark(random), dark(random), dark(random)); }},
                {QColor(0, 0, 255),
                 [&](int, int) { return qRgb(light(random), light(random), light(random)); }},
                {QColor(any(random), any(random), any(random)),
                 [&](int, int) { return qRgb(any(random), any(random), any(random)); }},
            };
            std::set<std::pair<int, int>> changedOnBlack;
            for (const auto& [pen, under] : grounds) {
                const auto changed = ChangedByQt(mask, c.ratio, pen, under);
                if (changedOnBlack.empty()) changedOnBlack = changed;
                for (const auto& pixel : changed) {
                    ASSERT_TRUE(touched.contains(pixel))
                        << "glyph " << mask.glyph << " paints " << pixel.first << ","
                        << pixel.second << " outside its mask";
                }
            }
            EXPECT_EQ(changedOnBlack, touched) << "glyph " << mask.glyph;
        }
    }
    // The small Culmus pages fit their points to the pixel grid: those sprites were compared too.
    EXPECT_GT(outlineMasks, 0u);
}

// The row of the line that holds a text offset.
std::uint16_t RowOf(const TextPane& pane, std::size_t offset) {
    std::uint16_t row = 0;
    for (const LineEntry* line = pane.lines.get(); line->style != 0; ++line) {
        if (offset >= line->start && offset < std::size_t(line->start) + line->length) return row;
        row += RowsOf(*line);
    }
    return 0;
}

struct WordCase {
    const char16_t* face;
    int chunk;
    std::uint8_t code;  // a pair whose letter sits on the position of another letter in layout 128
    bool reverse;
    bool hit;  // the word inside a highlighted hit
};

// Paints the page that starts at the line holding the case's code, under the layout.
QImage PaintWordPage(const WordCase& c, std::int32_t layout) {
    constexpr std::int32_t kWidth = 480;
    constexpr std::int32_t kHeight = 200;
    QtDrawSurface surface(kWidth, kHeight, 96);
    DisplayContext display;
    display.options = DisplayOptions{layout, c.reverse};
    const Rect rect{0, 0, kWidth, kHeight};
    PaneSettings settings = Settings(PageCase{c.face, layout, 24, kWidth, c.chunk, 0, false});
    PaneHandle pane = CreatePane(&surface, &display, &rect, settings, 100);
    LoadedChunk loaded = LoadArticleChunk(c.chunk);
    if (!pane || !loaded.text) return {};
    EXPECT_EQ(LayoutPane(pane.get(), std::move(loaded.text), loaded.length), kLayoutOk);
    const std::uint8_t* text = pane->text.get();
    const std::uint8_t* found = std::find(text, text + pane->textLength, c.code);
    EXPECT_NE(found, text + pane->textLength);
    const std::size_t offset = found - text;
    pane->topRow = RowOf(*pane, offset);
    if (c.hit) {
        pane->hitStart = std::uint16_t(offset - 12);
        pane->hitEnd = std::uint16_t(offset + 3);
    }
    PaintPane(pane.get(), true);
    return surface.Image().copy();
}

// Layout 128 puts the letters of codes 17, 19 and 89 on positions that also stand for other
// letter forms; the page must still show, and measure, the letters the codes stand for, which
// are those of layout 1488 in a face without glyphs on the 8-bit positions.
TEST(QtGlyphRunTest, Layout128ShowsWhatLayout1488Shows) {
    const WordCase cases[] = {
        {u"David CLM", 23, 17, false, false},        // final kaf with dagesh and qamats
        {u"David CLM", 41, 19, false, true},         // final kaf with dagesh and shva
        {u"Frank Ruehl CLM", 37, 89, false, false},  // lamed with dagesh and holam
        {u"DejaVu Sans", 23, 17, true, true},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "chunk " << c.chunk << " code " << int(c.code));
        const QImage unicode = PaintWordPage(c, 1488);
        ASSERT_GT(Inked(unicode), 1000u);
        EXPECT_TRUE(PaintWordPage(c, 128) == unicode);
    }
}

// The display-text paths (a run drawn centred, a run fitted by measuring) under layout 128 give
// the pixels and widths of layout 1488 too.
TEST(QtGlyphRunTest, Layout128RunsAsDisplayTextMatchLayout1488) {
    LoadedChunk loaded = LoadArticleChunk(23);
    ASSERT_TRUE(loaded.text);
    const std::uint8_t* text = loaded.text.get();
    const std::uint8_t* word = std::find(text, text + loaded.length, std::uint8_t(17));
    ASSERT_NE(word, text + loaded.length);
    // The pair is its word's last letter, leftmost in display order: the word follows it.
    word -= 1;
    constexpr std::int32_t kCount = 9;
    auto draw = [&](std::int32_t layout, bool reverse, RunFit* fit) {
        QtDrawSurface surface(200, 60, 96);
        DisplayContext display;
        display.options = DisplayOptions{layout, reverse};
        FontRequest request{};
        std::char_traits<char16_t>::copy(request.faceName, u"David CLM", 9);
        request.height = 32;
        request.weight = kFontWeightNormal;
        surface.SelectObject(surface.CreateFontIndirect(request));
        DrawCentred(surface, display, word, kCount, PaneBox{0, 0, 200, 60});
        *fit = FitRun(surface, display, word, 0x7FFF, kCount);
        return surface.Image().copy();
    };
    for (const bool reverse : {false, true}) {
        RunFit unicodeFit{}, fit128{};
        const QImage unicode = draw(1488, reverse, &unicodeFit);
        ASSERT_GT(Inked(unicode), 100u);
        EXPECT_TRUE(draw(128, reverse, &fit128) == unicode) << "reverse " << reverse;
        EXPECT_EQ(fit128.count, unicodeFit.count);
        EXPECT_EQ(fit128.width, unicodeFit.width);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
