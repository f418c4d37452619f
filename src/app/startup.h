#pragma once
// Start-up, the ordered shutdown and the out-of-memory path.

#include <cstdint>
#include <functional>

#include "app/app_state.h"

// The program's entry: clears app (keeping its Hooks and Resources), reads the gutter, runs
// InitInstance and then the event loop (runMessageLoop, which returns the exit code posted by
// ShutDown). Returns the exit code: 0 when InitInstance gave no window (a running copy took over,
// or the window failed).
int StartUp(AppState& app, WindowServices& services, std::int32_t showCommand,
            const std::function<int()>& runMessageLoop);

// Loads the settings, creates and shows the main window, and on a first run (no face name) runs
// the font chooser and gives PaneSettings to both panes. False when the program is to end at once.
bool InitInstance(AppState& app, std::int32_t showCommand);

// Makes AllocOrQuit show "There is not enough memory, aborting" and run ShutDown on app.
void InstallOutOfMemoryHandler(AppState& app);

// The ordered save and release. Runs at most once; writes only values that were loaded; frees
// both panes, so later paint and size handling find none; posts the quit with exit code 0.
void ShutDown(AppState& app);

// The main window's destruction: releases the surface and the command strip, then ShutDown.
// Runs at most once.
void HandleDestroy(AppState& app);

// Every route that ends the program (Exit, the close button, message 1023, the window-position
// rule): destroys the main window and runs its destruction handling.
void DestroyMainWindow(AppState& app);
