#pragma once
// Keys, scroll-bar requests and taps: which pane they move and by how many rows.

#include <cstdint>

#include "app/app_state.h"

// Returns 0 for a handled key, 1 for an ignored one.
int HandleKeyDown(AppState& app, std::uint32_t key);

// Home and End of the desktop keys: moves the key pane to its first row or to its last page,
// repaints it when it moved and updates the active scroll bar, as the page keys do.
void PageToEnd(AppState& app, bool last);

// A request from a scroll bar: code is the request, position the thumb position (for 4 and 5).
// Returns 1.
int HandleVScroll(AppState& app, ScrollBarId bar, std::uint32_t code, std::int16_t position);

// A tap at client coordinates (x, y).
void HandleTap(AppState& app, std::uint16_t x, std::uint16_t y);

// Whether (x, y) lies on the pane or within the gutter to its left, right or above it.
bool HitPane(const AppState& app, const TextPane* pane, std::int32_t x, std::int32_t y);

// Makes a hit pane active and, when taps page, pages it towards the tapped half. Returns 1 when
// the pane was paged, else 0.
int TapPane(AppState& app, TextPane* pane, std::int32_t x, std::int32_t y, bool drawNow);
