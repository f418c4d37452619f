#pragma once
// Finding the next occurrence of SearchString in the book and showing it: from the reading
// position in the active pane through the rest of its chunk, then the following chunks in number
// order (wrapping from 48 to 1), and at last the starting chunk from its beginning.

#include <cstdint>

#include "app/app_state.h"
#include "core/message_box.h"

// What SearchStartOffset returns when the active pane's chunk has nothing more to give: beyond
// any chunk's last record.
inline constexpr std::uint32_t kBeyondChunk = 0x10000;

inline constexpr int kLastChunk = 48;

// Shows the next hit. False when SearchString is empty (nothing happens) or nothing was found
// (after the "Not Found!" box) or the program ran out of memory on the way. owner is the window
// the call comes from (the main window or the search dialog): it owns the message boxes.
bool SearchNext(AppState& app, WindowHandle owner);

// The offset in the text of the key pane (ActivePane or TopPane) from which it is searched.
std::uint32_t SearchStartOffset(const AppState& app);

// Makes the pane of a hit the active one; for a hit in another article (not in place, starting
// chunk c) loads the partner chunk into the other pane.
void ActivateHitPane(AppState& app, WindowHandle owner, int c, bool inPlace);

// Scrolls the pane so that the line holding offset is its top row (at most maxTopRow); a line
// with a first-word column holds that word too. False, and topRow unchanged, when no line holds
// it.
bool ScrollToOffset(TextPane* pane, std::uint16_t offset);

// The chunks the walk visits after c, in order: every other chunk, or only the main texts when
// the lower pane is hidden. One pass, whatever c is.
int NextWalkChunk(int c, int step, bool lowerHidden);

// Makes Search Again and the Enter key run SearchNext for the main window.
void InstallSearchHooks(AppState& app);
