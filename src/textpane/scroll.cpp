#include "textpane/scroll.h"

#include "textpane/paint.h"
#include "textpane/pane.h"

int ScrollPane(TextPane* pane, std::int32_t rows, int repaint, bool stopAtEnd) {
    if (!pane) return -1;
    std::int32_t next = std::int32_t(pane->topRow) + rows;
    if (next < 0) {
        next = 0;
    } else if (stopAtEnd || next > pane->rowCount) {
        // Already on the last page and not moving up: stay, and paint nothing.
        if (next >= pane->topRow && pane->topRow >= pane->maxTopRow) return kScrollNotMoved;
        // A step past the end lands on the last page; one that ends between maxTopRow and
        // rowCount is kept, so the last page may show fewer rows than the pane holds.
        if (next > pane->rowCount) next = pane->maxTopRow;
    }
    bool moved = false;
    if (repaint == kScrollPaintIfMoved && next == pane->topRow) {
        repaint = kScrollNoPaint;
    } else if (next != pane->topRow) {
        pane->topRow = std::uint16_t(next);
        moved = true;
    }
    if (repaint != kScrollNoPaint) return PaintPane(pane, true);
    return moved ? kScrollMoved : kScrollNotMoved;
}

int ResizePane(TextPane* pane, std::int32_t width, std::int32_t height) {
    if (!pane) return -1;
    if (width <= 0 || height <= 0) return -5;
    pane->width = width;
    pane->height = height;
    return LayoutPane(pane);
}
