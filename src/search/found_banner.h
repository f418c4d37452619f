#pragma once
// The found-location banner: after a search hit is shown, a small framed box at the foot of the
// pane names the chunk the hit is in (its title, and its subtitle when it has one), red on yellow
// inside red, white and blue frames. It is drawn once over the painted pane; the pane's next
// repaint removes it.

#include <cstddef>
#include <cstdint>

#include "textpane/draw_surface.h"

struct TextPane;

inline constexpr std::uint8_t kTitleStyle = 0xDC;
inline constexpr std::uint8_t kSubtitleStyle = 0xD1;

// What is drawn of a title or subtitle: its first code (none when absent), the number of codes,
// and its measured width.
struct TitleRun {
    const std::uint8_t* codes = nullptr;
    std::int32_t count = 0;
    std::int32_t width = 0;
};

// Fills in the title (first record of style 0xDC) and the subtitle (the record after it, or the
// first one without a title, of style 0xD1) of a text of length readable bytes. Either run may be
// none; both given are cleared first.
void ReadTitles(const std::uint8_t* text, std::size_t length, TitleRun* title, TitleRun* subtitle);

// Draws count nested one-pixel outlines in colour, from rect inward, and leaves rect shrunk by
// count on every side (also when no pen could be made).
void DrawFrames(DrawSurface& surface, Rect& rect, Colour colour, std::int32_t count);

// The banner for the pane's text at the foot of the pane; nothing without a pane or without a
// title and subtitle.
void DrawFoundBanner(TextPane* pane);
