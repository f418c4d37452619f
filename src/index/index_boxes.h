#pragma once
// The index's three 9 x 9 box pictures, black on white: a square frame with a plus (a collapsed
// heading), the frame with a minus (an expanded heading), and a page with a folded top-right
// corner and short text lines (every other line). Made once at start-up into AppState.

#include "app/app_state.h"
#include "textpane/draw_surface.h"

// Picture i (kBoxPlus, kBoxMinus, kBoxPage of index_list.h).
Bitmap IndexBoxBitmap(int which);

// A copy of a box picture with its black drawn in ink and its white in paper.
Bitmap RecolouredBox(const Bitmap& box, Colour ink, Colour paper);

// Fills AppState's IndexBitmaps (left empty when memory runs out). Always true: the program goes
// on without them.
bool LoadIndexBitmaps(AppState& app);
