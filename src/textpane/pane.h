#pragma once
// A text pane: one scrolling view of one decompressed chunk. It owns its text, the table of
// laid-out lines, its scroll position, the search-hit range and a cache of fonts; it borrows the
// drawing surface and the program's display context.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/memory.h"
#include "settings/pane_settings.h"
#include "textpane/draw_surface.h"
#include "textpane/font_cache.h"
#include "textpane/layout.h"
#include "textpane/pane_display.h"
#include "textpane/punctuation.h"
#include "textpane/selection.h"

struct TextPane {
    Owned<LineEntry> lines;             // lineCapacity + 1 entries, ended by a zero entry
    DrawSurface* surface = nullptr;     // not owned
    DisplayContext* display = nullptr;  // not owned
    Owned<std::uint8_t> text;           // the chunk laid out last
    std::size_t textLength = 0;         // bytes of text that may be read
    std::int32_t drawnRows = 0;         // rows drawn by the last PaintPane: the page size
    PaneSettings settings{};
    FontSlotList fonts;
    const std::uint16_t* widths = nullptr;  // width table of the font selected last
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t topRow = 0;
    std::uint16_t rowCount = 0;  // a line is one row, a line with a paragraph gap two
    std::uint16_t lineCount = 0;
    std::uint16_t lineCapacity = 0;
    std::uint16_t maxTopRow = 0;
    std::uint16_t hitStart = 0;  // search hit [hitStart, hitEnd) in text offsets; 0, 0: none
    std::uint16_t hitEnd = 0;
    // topRow as the search left it when it showed the hit: a pane whose topRow differs has been
    // scrolled by hand since.
    std::uint16_t hitTopRow = 0;
    PaneSelection selection{};  // text selected with the mouse; dropped by every layout
    // How the text's hyphens and colons read back where a surface keeps the drawn text: as the
    // scripture's maqaf and sof pasuq in the main text, as typed in the commentary.
    Punctuation punctuation = Punctuation::Ascii;
};

void FreePane(TextPane* pane, bool freeRecord);

struct PaneDeleter {
    void operator()(TextPane* pane) const noexcept { FreePane(pane, true); }
};
using PaneHandle = std::unique_ptr<TextPane, PaneDeleter>;

// A new empty pane on the surface, or none without a surface or display context, or when memory
// runs out. rect (left, top, right, bottom) may be none. With capacity above 0 a line table of
// that many entries is made now; if that fails the first layout makes one.
PaneHandle CreatePane(DrawSurface* surface, DisplayContext* display, const Rect* rect,
                      const PaneSettings& settings, std::uint16_t capacity);

// FreePane releases the text, the line table and every font. With freeRecord the record goes
// too: pass a record released from its handle (resetting the handle does the same).

// New settings: every font is made again, the text laid out again and the pane repainted.
// Returns -1 without a pane, 1 when the layout fails, else PaintPane's result. With none, every
// font is deleted (the slots stay, to be refilled on their next use) and 0 is returned.
int ApplyPaneSettings(TextPane* pane, const PaneSettings* settings);

// As ApplyPaneSettings with settings, but the code read first on the top row stays on the top
// row: the lines break elsewhere in the new font, so topRow follows that code, up to maxTopRow
// (near the end of the text the last page stays full, and that code is drawn lower on it). A pane
// at its first row stays there.
int ApplyPaneSettingsKeepingTop(TextPane* pane, const PaneSettings* settings);
