#include <cstdlib>
#include <cstring>

#include "fuzz_targets.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"
#include "textpane/scroll.h"
#include "textpane/test_surface.h"

namespace {

struct Shape {
    std::int32_t width, height, layout, fontSize;
};

// A narrow pane that breaks nearly every word, a usual one, a wide and short one; each layout.
constexpr Shape kShapes[] = {
    {24, 40, 1488, 0}, {200, 120, 128, 0}, {627, 20, 224, 20}, {90, 300, 97, 40}};

}  // namespace

// Input: one byte that picks the pane's shape, layout and Reverse, then the chunk's text. As
// LoadChunk gives it, the text has a NUL behind it and one spare byte.
int FuzzLayoutPaint(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size - 1 > 0xFFFF) return 0;
    const Shape& shape = kShapes[data[0] % std::size(kShapes)];
    const std::size_t length = size - 1;
    // Every call is played on the fixed metrics, none kept: the checks below look at the pane,
    // and a list of every measurement grew to thousands of entries per input.
    TestSurface surface;
    surface.recordCalls = false;
    DisplayContext display;
    display.options = DisplayOptions{shape.layout, (data[0] & 0x80) != 0};
    PaneSettings settings{};
    settings.fontSize = shape.fontSize;
    settings.FontAsciiBase = shape.layout;
    const Rect rect{3, 5, 3 + shape.width, 5 + shape.height};
    PaneHandle pane = CreatePane(&surface, &display, &rect, settings, 100);
    if (!pane) std::abort();
    Owned<std::uint8_t> text = TryAllocateArray<std::uint8_t>(length + 2);
    if (!text) return 0;
    if (length > 0) std::memcpy(text.get(), data + 1, length);
    text[length] = 0;
    text[length + 1] = 0;
    LayoutPane(pane.get(), std::move(text), length);

    for (std::uint16_t i = 0; i < pane->lineCount; ++i)
        if (pane->lines[i].start > length) std::abort();
    if (pane->maxTopRow > pane->rowCount) std::abort();
    // The first page, the last one, and the first again after a resize, as the reader draws them.
    PaintPane(pane.get(), true);
    ScrollPane(pane.get(), pane->rowCount, 0, true);
    PaintPane(pane.get(), true);
    if (pane->topRow > pane->rowCount) std::abort();
    ResizePane(pane.get(), shape.width / 2 + 1, shape.height);
    ScrollPane(pane.get(), -pane->topRow, 2, true);
    if (pane->topRow != 0) std::abort();
    return 0;
}
