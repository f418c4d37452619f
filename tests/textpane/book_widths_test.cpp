// Width tables measured code by code on first need, against tables measured whole before use: for
// every article chunk of the book in layouts 1488, 128 and 224, on the fixed-metrics test surface
// and on the Qt surface, both give the same line table, draw the same pages (paged to the end, with
// a hit) and find the same code under the mouse; and every entry measured on need holds the width
// the surface gives the code in the table's own font.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <memory>
#include <tuple>
#include <vector>

#include "book_chunks.h"
#include "book_pane.h"
#include "platform/qt_draw_surface.h"
#include "textpane/char_tables.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"
#include "textpane/pane_glyphs.h"
#include "textpane/scroll.h"
#include "textpane/selection.h"
#include "textpane/test_surface.h"

namespace {

constexpr std::int32_t kPaneWidth = 320;
constexpr std::int32_t kPaneHeight = 300;

enum class Kind { Test, Qt };

struct WidthsCase {
    Kind kind;
    std::int32_t layout;
};

// One pane on a surface of its own.
struct Reader {
    Reader(Kind kind, std::int32_t layout) {
        if (kind == Kind::Qt) {
            auto qt = std::make_unique<QtDrawSurface>(kPaneWidth, kPaneHeight, 96);
            qtSurface = qt.get();
            surface = std::move(qt);
        } else {
            auto test = std::make_unique<TestSurface>();
            testSurface = test.get();
            surface = std::move(test);
        }
        display.options = DisplayOptions{layout, false};
        const Rect rect{0, 0, kPaneWidth, kPaneHeight};
        pane = CreatePane(surface.get(), &display, &rect, BookPaneSettings(layout), 100);
    }

    void ClearDrawing() {
        if (testSurface) testSurface->ClearCalls();
    }

    std::unique_ptr<DrawSurface> surface;
    TestSurface* testSurface = nullptr;
    QtDrawSurface* qtSurface = nullptr;
    DisplayContext display;
    PaneHandle pane;
};

// What was drawn: the test surface's drawing calls (selections and measuring left out, which the
// two ways of filling a table do differently), or the Qt surface's pixels.
using Call = std::tuple<int, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::u16string, std::uint32_t, Colour, Colour, int>;

struct Drawing {
    std::vector<Call> calls;
    QImage image;
    bool operator==(const Drawing&) const = default;
};

Drawing DrawingOf(const Reader& reader) {
    Drawing drawing;
    if (reader.qtSurface) {
        drawing.image = reader.qtSurface->Image().copy();
        return drawing;
    }
    for (const DrawCall& c : reader.testSurface->calls) {
        if (c.op != DrawOp::DrawText && c.op != DrawOp::ExtTextOut && c.op != DrawOp::FillRect &&
            c.op != DrawOp::Rectangle) {
            continue;
        }
        drawing.calls.emplace_back(int(c.op), c.x, c.y, c.rect.left, c.rect.top, c.rect.right,
                                   c.rect.bottom, c.text, c.font.id, c.textColour, c.bkColour,
                                   int(c.bkMode));
    }
    return drawing;
}

std::vector<std::uint8_t> AllTableCodes() {
    std::vector<std::uint8_t> codes;
    for (int code = 16; code < 16 + kWidthTableSize; ++code) codes.push_back(std::uint8_t(code));
    return codes;
}

// Measures the whole table of every key the text uses before it is laid out, in the order the
// layout first selects them, so that both readers make their fonts in the same order.
void MeasureWholeTables(TextPane* pane, const std::uint8_t* text, std::size_t length) {
    const std::vector<std::uint8_t> all = AllTableCodes();
    const FontHandle kept = SelectStyle(pane, 1);
    MeasuredWidths(pane, all.data(), std::int32_t(all.size()));
    for (std::size_t at = 0; at + 1 < length && text[at] != 0;) {
        const std::uint8_t style = text[at];
        const std::size_t end = RecordEnd(text, length, at + 2);
        if (IsRuleStyle(style)) {
            if (text[at + 1] == 0) {
                at += 3;
                continue;
            }
        } else {
            SelectStyle(pane, style);
            MeasuredWidths(pane, all.data(), std::int32_t(all.size()));
        }
        at = end + 1;
    }
    pane->surface->SelectObject(kept);
}

// Every entry measured holds what the surface gives the code's one display character (a pair's
// letter) in the table's font and the layout: the width a table measured whole gets.
void ExpectMeasuredEntriesAsTheSurfaceGives(TextPane* pane, std::int32_t layout) {
    DrawSurface& surface = *pane->surface;
    const DisplayOptions options{layout, false, false};
    std::size_t measured = 0;
    for (const FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        if (!slot->font || IsUnmeasured(*slot)) continue;
        const FontHandle kept = surface.SelectObject(slot->font);
        for (int code = 16; code < 16 + kWidthTableSize; ++code) {
            const std::uint16_t entry = slot->widths[code - 16];
            if (!HasAdvance(std::uint8_t(code))) {
                EXPECT_EQ(entry, 0) << code;
                continue;
            }
            if (entry == kUnmeasuredWidth) continue;
            const GlyphUnits units = GlyphUnitsOf(std::uint8_t(code), layout);
            const GlyphUnits shown = ShownGlyphUnitsOf(std::uint8_t(code), options);
            const char16_t unit = units.second != 0 ? units.second : units.first;
            const char16_t as = units.second != 0 ? shown.second : shown.first;
            EXPECT_EQ(entry, surface.GetTextExtentExPointAs(&unit, &as, 1, 0x7FFF).width)
                << "code " << code << " key " << int(slot->key);
            ++measured;
        }
        surface.SelectObject(kept);
    }
    EXPECT_GT(measured, 0u);
}

class BookWidthsTest : public ::testing::TestWithParam<WidthsCase> {};

TEST_P(BookWidthsTest, MeasuredOnNeedAsMeasuredWhole) {
    const WidthsCase c = GetParam();
    Reader lazy(c.kind, c.layout);
    Reader whole(c.kind, c.layout);
    ASSERT_TRUE(lazy.pane && whole.pane);
    const std::vector<int> chunks = ArticleChunkNumbers();
    ASSERT_EQ(chunks.size(), 48u);
    std::size_t unmeasuredLeft = 0;
    for (int chunk : chunks) {
        SCOPED_TRACE(testing::Message() << "chunk " << chunk);
        for (Reader* reader : {&lazy, &whole}) {
            LoadedChunk loaded = LoadArticleChunk(chunk);
            ASSERT_TRUE(loaded.text);
            if (reader == &whole) {
                MeasureWholeTables(reader->pane.get(), loaded.text.get(), loaded.length);
            }
            ASSERT_EQ(LayoutPane(reader->pane.get(), std::move(loaded.text), loaded.length),
                      kLayoutOk);
            reader->pane->topRow = 0;
        }
        ASSERT_EQ(LineTable(*lazy.pane), LineTable(*whole.pane));

        // The first page, then the same page with a hit over part of a line in its middle.
        for (Reader* reader : {&lazy, &whole}) {
            reader->ClearDrawing();
            ASSERT_EQ(PaintPane(reader->pane.get(), true), 0);
        }
        ASSERT_EQ(DrawingOf(lazy), DrawingOf(whole));
        const LineEntry& middle = lazy.pane->lines[lazy.pane->drawnRows / 2];
        for (Reader* reader : {&lazy, &whole}) {
            reader->pane->hitStart = std::uint16_t(middle.start + 1);
            reader->pane->hitEnd = std::uint16_t(middle.start + middle.length / 2 + 1);
            reader->ClearDrawing();
            ASSERT_EQ(PaintPane(reader->pane.get(), true), 0);
            reader->pane->hitStart = reader->pane->hitEnd = 0;
        }
        EXPECT_EQ(DrawingOf(lazy), DrawingOf(whole));

        // The code under the mouse across the page.
        for (std::int32_t y = 5; y < kPaneHeight; y += 37) {
            for (std::int32_t x = 3; x < kPaneWidth; x += 29) {
                EXPECT_EQ(CodeAtPoint(lazy.pane.get(), x, y), CodeAtPoint(whole.pane.get(), x, y))
                    << x << "," << y;
            }
        }

        // Paged to the end as the page keys do.
        for (int pages = 1; pages < 10000; ++pages) {
            lazy.ClearDrawing();
            whole.ClearDrawing();
            const int moved =
                ScrollPane(lazy.pane.get(), lazy.pane->drawnRows - 1, kScrollPaintIfMoved, true);
            ASSERT_EQ(
                ScrollPane(whole.pane.get(), whole.pane->drawnRows - 1, kScrollPaintIfMoved, true),
                moved);
            ASSERT_EQ(DrawingOf(lazy), DrawingOf(whole)) << "page " << pages;
            if (moved == kScrollNotMoved) break;
        }
        ExpectMeasuredEntriesAsTheSurfaceGives(lazy.pane.get(), c.layout);
        for (const FontSlot* slot = lazy.pane->fonts.get(); slot; slot = slot->next.get()) {
            for (std::uint16_t w : slot->widths) unmeasuredLeft += w == kUnmeasuredWidth;
        }
    }
    // Codes the book never uses stay unmeasured.
    EXPECT_GT(unmeasuredLeft, 0u);
}

INSTANTIATE_TEST_SUITE_P(Book, BookWidthsTest,
                         ::testing::Values(WidthsCase{Kind::Test, 1488},
                                           WidthsCase{Kind::Test, 128}, WidthsCase{Kind::Test, 224},
                                           WidthsCase{Kind::Qt, 1488}, WidthsCase{Kind::Qt, 128},
                                           WidthsCase{Kind::Qt, 224}),
                         [](const auto& info) {
                             return std::string(info.param.kind == Kind::Qt ? "Qt"
                                                                            : "TestSurface") +
                                    "Layout" + std::to_string(info.param.layout);
                         });

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
