#pragma once
// Building the index list when the dialog opens: the index chunk, the bookmarks ahead of it, the
// lines for the dialog's rectangle, and the current lesson's entry made shown.

#include <cstdint>

#include "app/app_state.h"
#include "index/index_list.h"

// The list on the surface for rect, with the program's display context and box bitmaps; none
// without a surface or when memory runs out. The list opens at its head (topLine 0).
IndexListHandle LoadIndex(AppState& app, DrawSurface* surface, const Rect* rect,
                          const PaneSettings& settings, std::uint16_t lesson);
