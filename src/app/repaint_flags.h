#pragma once
// What PaintPanes and RepaintPanes draw, bit by bit, and the combinations in use.

#include <cstdint>

using RepaintFlags = std::uint32_t;

inline constexpr RepaintFlags kRepaintTop = 0x001;       // draw the upper pane
inline constexpr RepaintFlags kRepaintBottom = 0x002;    // lower frame and lower pane
inline constexpr RepaintFlags kRepaintEraseTop = 0x100;  // erase the upper pane to white first

inline constexpr RepaintFlags kRepaintWindow = 0x1FF;       // paint, Reverse, article change
inline constexpr RepaintFlags kRepaintFraction = 0x3FF;     // the lower area's share changed
inline constexpr RepaintFlags kRepaintSearch = 0xFF;        // a search hit shown
inline constexpr RepaintFlags kRepaintTopScrolled = 0x101;  // upper pane moved by bar or key
inline constexpr RepaintFlags kRepaintBottomKey = 0x102;    // lower pane moved by a key
inline constexpr RepaintFlags kRepaintBottomBar = 3;        // lower pane moved by its bar
inline constexpr RepaintFlags kRepaintBottomTap = 2;        // lower pane paged by a tap
