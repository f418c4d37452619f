#pragma once
// A selection of text in a pane, made with the mouse: whole codes from an anchor code to a focus
// code in reading order. It is drawn like the search hit and lasts until the pane is laid out
// again.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "textpane/punctuation.h"

struct TextPane;

// Stored offsets of the codes where the selection began and where it ends now.
struct PaneSelection {
    std::uint16_t anchor = 0;
    std::uint16_t focus = 0;
    bool active = false;
};

// The stored offset of the code shown at (x, y) on the surface, or none when no line of text is
// drawn in that row. A point beside a line takes its nearest code; one above or below the pane
// takes the first or last row drawn, so a drag may run past the pane's edges.
std::optional<std::size_t> CodeAtPoint(TextPane* pane, std::int32_t x, std::int32_t y);

// Selects from the anchor code to the focus code; drops the selection when either is none.
void SelectCodes(TextPane* pane, std::optional<std::size_t> anchor,
                 std::optional<std::size_t> focus);

// Selects the pane's whole text; false when it has none.
bool SelectAllCodes(TextPane* pane);

// Drops the selection; true when there was one.
bool ClearSelection(TextPane* pane);

// The selected text as UTF-8 in reading order (see SelectedUnicode); empty without a selection.
std::string SelectionText(const TextPane& pane, Punctuation punctuation = Punctuation::Ascii);

// Highlights the selection over the visible rows in the search hit's colours.
void PaintSelection(TextPane* pane);
