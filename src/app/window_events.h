#pragma once
// The main window's event handling, for the window layer to call: it turns its events into these
// calls with the numeric codes of event_codes.h. Everything else reaches the window system
// through WindowServices.

#include <cstdint>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/event_codes.h"
#include "app/input.h"
#include "app/startup.h"

// A size notification: the client area is now width x height (command strip included).
void HandleSize(AppState& app, std::int32_t width, std::int32_t height);

// The window must be drawn: both panes and the lower frame on the window's surface.
void HandlePaint(AppState& app);

// Help was asked for (F1): the About box.
void HandleHelp(AppState& app);

// A window-position change with these WINDOWPOS flags; some combinations close the window.
void HandleWindowPosChanged(AppState& app, std::uint32_t flags);

// The other entry points, from the headers included above:
//   StartUp (startup.h): the program's entry, with the event loop to run.
//   DestroyMainWindow (startup.h): Exit, the close button and message 1023.
//   HandleCommand (commands.h): menu items, tool buttons, command 119 from a second copy.
//   HandleKeyDown, HandleVScroll, HandleTap (input.h).
