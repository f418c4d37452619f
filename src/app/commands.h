#pragma once
// Menu commands and tool buttons, and the menu's check and radio marks.

#include <cstdint>

#include "app/app_state.h"

// Handles a command. False for a command that is not the main window's (default handling).
bool HandleCommand(AppState& app, std::uint32_t command);

// With force set, the mark of item becomes state != 0; otherwise it is inverted. Returns the new
// mark, 1 or 0.
int SetMenuCheck(AppState& app, bool force, std::uint32_t item, bool state);

// Inverts Reverse (bit 11 of Flags and the mark of item 122) and repaints.
void ToggleReverse(AppState& app);

// Inverts ShowPoints (and the mark of the Points item) and repaints both panes.
void TogglePoints(AppState& app);

// Inverts Night (and the mark of the Night item) and repaints both panes in the new colours.
void ToggleNight(AppState& app);

// Gives the lower area the fraction code (command - 400); nothing when it is already in force.
void SetBottomFraction(AppState& app, std::int32_t code);

// Runs the index dialog and shows the article chosen, if it is another one.
void ChooseFromIndex(AppState& app);

// Runs the font chooser on PaneSettings; returns the dialog's result. OK also makes the size the
// chosen one (ChosenFontSize).
std::int32_t RunFontChooser(AppState& app);

// Gives PaneSettings to the upper pane, then to the lower one.
void ApplySettingsToPanes(AppState& app);
// The same for a font changed while reading (the chooser's OK, the zoom keys): each pane keeps
// the code that was read first on its top row on its top row.
void ApplySettingsKeepingPlace(AppState& app);
