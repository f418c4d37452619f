#pragma once
// Selecting text in the panes with the mouse and copying it: a desktop addition that the
// handheld's taps and keys know nothing of. Only one pane holds a selection at a time.

#include <cstdint>
#include <string>

struct AppState;

// A drag from (x0, y0) to (x1, y1) in client coordinates selects from the code under the press
// to the code under the pointer, in the pane under the press. With extend (Shift+click) the
// pane's selection keeps its anchor and its focus moves to (x1, y1); without a selection there
// the press point is the anchor. Makes the pane active. Returns false when no pane is there.
bool HandleSelectDrag(AppState& app, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, bool extend);

// Selects all of the pane under (x, y), or of the active pane when the point is in none.
bool HandleSelectAll(AppState& app, std::int32_t x, std::int32_t y);

// Drops the selection of both panes, repainting the one that had it.
void DropSelections(AppState& app);

// The selection's text as UTF-8 in reading order, empty without one; in the upper pane with the
// scripture's maqaf and sof pasuq.
std::string SelectedText(const AppState& app);
