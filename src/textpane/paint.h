#pragma once
// Pane rendering: draws the visible rows of a pane from its line table, then the search hit
// highlighted over them; and the run-drawing operations the index dialog and the found-location
// banner share.

#include <cstdint>

#include "textpane/draw_surface.h"

struct TextPane;
struct LineEntry;
struct DisplayContext;

// A box on the surface: left, top, width and height in pixels.
struct PaneBox {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// The day's colours (kDayPalette): what the panes draw with the night colours off.
constexpr Colour kTextBlack = 0x000000;
constexpr Colour kTitleBlue = 0xFF0000;
constexpr Colour kHitYellow = 0x00FFFF;

// Draws the rows from topRow down while whole rows fit, sets drawnRows, and then highlights the
// hit. Returns 0 (or PaintHit's result when there is a hit); -1 without a pane, text or lines.
int PaintPane(TextPane* pane, bool erase);

// Highlights the hit range [hitStart, hitEnd) over the visible rows in the palette's hit colours
// (blue on yellow by day).
int PaintHit(TextPane* pane);

// Highlights the part of a run of stored codes that lies in the pane's hit range; the run starts
// at (x, y) on the given line.
void HighlightRun(TextPane* pane, const std::uint8_t* run, std::int32_t count, std::int32_t x,
                  std::int32_t y, const LineEntry& line);

// Draws a run of stored codes filling the box: glyph by glyph under layouts 1488 and 128, as one
// centred display text under the others.
void DrawRun(TextPane* pane, const std::uint8_t* run, std::int32_t count, const PaneBox& box);

// Draws the run glyph by glyph from the rectangle's right edge leftwards, each point centred over
// its letter and the holam point at the letter's upper left. Leaves the background transparent.
void DrawGlyphs(TextPane* pane, const std::uint8_t* run, std::int32_t count, const Rect& rect);

// As DrawCentred on the pane's surface and display, with the run's text given to a surface that
// keeps it.
void DrawCentredRun(TextPane* pane, const std::uint8_t* run, std::int32_t count,
                    const PaneBox& box);

// Draws the run's display text on one line, centred both ways in the box.
void DrawCentred(DrawSurface& surface, DisplayContext& display, const std::uint8_t* run,
                 std::int32_t count, const PaneBox& box);

// As DrawCentred, on an opaque background in the given colours; the surface's background mode
// and both colours are restored afterwards.
void DrawCentredColoured(DrawSurface& surface, DisplayContext& display, const std::uint8_t* run,
                         std::int32_t count, const PaneBox& box, Colour text, Colour background);

// Fills the box with a stock brush.
void FillPaneRect(DrawSurface& surface, const PaneBox& box, StockBrush brush);

// Fills the box in a colour: with the stock brush when the colour is white or black, else with a
// solid brush made for the fill.
void FillPaneColour(DrawSurface& surface, const PaneBox& box, Colour colour);
