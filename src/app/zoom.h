#pragma once
// The zoom keys, a desktop addition: Ctrl+Plus and Ctrl+Minus (and the wheel with Ctrl held) step
// the display font's size through the font chooser's sizes, and Ctrl+0 goes back to the size
// chosen there. The new size goes to both panes as the chooser's OK gives its choice, each pane
// keeping the passage read at its top, and is kept as "FontSize" like the chooser's.

struct AppState;

enum class ZoomStep { In, Out, Back };

// Changes PaneSettings' size by one step (Back: to ChosenFontSize) and applies it to both panes.
// False when the size stays as it is: at an end of the list, already the chosen size, or without
// panes.
bool ZoomFont(AppState& app, ZoomStep step);
