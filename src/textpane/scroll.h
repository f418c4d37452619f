#pragma once
// Pane scrolling by rows (a line is one row, a paragraph gap another) and resizing.

#include <cstdint>

struct TextPane;

// Repaint modes of ScrollPane.
constexpr int kScrollNoPaint = 0;
constexpr int kScrollPaintIfMoved = 1;
constexpr int kScrollAlwaysPaint = 2;

// ScrollPane results besides PaintPane's.
constexpr int kScrollNotMoved = 1;
constexpr int kScrollMoved = 3;

// Moves topRow by rows. Returns -1 without a pane, 1 when nothing moved and nothing was painted,
// 3 when topRow moved and nothing was painted, else PaintPane's result (with erasing). With
// stopAtEnd a forward step from the last page (topRow at or past maxTopRow) does nothing.
int ScrollPane(TextPane* pane, std::int32_t rows, int repaint, bool stopAtEnd);

// Stores a new size and lays the pane's own text out again for it. -1 without a pane, -5 when a
// side is not above 0 (nothing changes), else LayoutPane's result (2 without text).
int ResizePane(TextPane* pane, std::int32_t width, std::int32_t height);
