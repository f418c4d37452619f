#pragma once
// The main window's frame: creation of the panes and scroll bars, their geometry from the client
// size, the gutter and the lower area's fraction, painting and the scroll bars' state.

#include <cstdint>

#include "app/app_state.h"
#include "app/repaint_flags.h"

// The creation handling: command strip, surface, lower pane, scroll bars, upper pane, the first
// text at the saved rows, and the Reverse and Bookmark marks. The window is always kept.
void HandleCreate(AppState& app);

// Lays out panes and scroll bars for a size word (width in the low 16 bits, height in the high),
// or for the remembered LastSize when the word is kRememberedSize.
void RelayoutPanes(AppState& app, std::uint32_t sizeWord);

// The lower area's height out of h for BottomSection: h * tens / units; 0 for a units digit of 0.
std::int32_t BottomHeight(const AppState& app, std::int32_t h);

// Draws what flags select on dc (none: the window's own surface).
void PaintPanes(AppState& app, DrawSurface* dc, RepaintFlags flags);

// Fills the lower area, draws the red separator above it, then the lower pane on the fill.
void PaintBottomFrame(AppState& app, DrawSurface* dc);

// PaintPanes on the window's surface, then UpdateScrollBars.
void RepaintPanes(AppState& app, RepaintFlags flags);

// Shows the active pane's range and top row on bar, when Flags bit 6 or 7 asks for it.
void UpdateScrollBar(AppState& app, ScrollBarId bar);
void UpdateScrollBars(AppState& app);
