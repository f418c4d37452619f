#pragma once
// Where the main window stood and how large it was when the reader last closed, a desktop
// addition: kept in "WindowPlacement" under the program's key as the text
// "left,top,width,height" (the window frame's top-left corner on the desktop, the size of its
// client area, in pixels), and the rule that decides whether the window may open there again.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr char16_t kWindowPlacementValue[] = u"WindowPlacement";

struct WindowPlacement {
    std::int32_t left = 0;  // the frame's top-left corner on the desktop
    std::int32_t top = 0;
    std::int32_t width = 0;  // the client area
    std::int32_t height = 0;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The coordinates a placement may hold: a corner from -32768 to 32767, a side from 1 to 32767.
inline constexpr std::int32_t kSmallestWindowCoordinate = -32768;
inline constexpr std::int32_t kLargestWindowCoordinate = 32767;

// The placement a stored text stands for: four decimal numbers separated by commas, nothing
// else, each within its range; none for any other text.
std::optional<WindowPlacement> ParseWindowPlacement(std::u16string_view text);
bool IsWindowPlacementText(std::u16string_view text);

// The stored text of a placement.
std::u16string WindowPlacementText(const WindowPlacement& placement);

// The part of a screen windows may use (without its panels), right and bottom exclusive.
struct ScreenArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// How much of a window must lie on one screen for a person to find it and take hold of it.
inline constexpr std::int32_t kWindowGrip = 48;

// Whether the window opened at placement could be seen and moved: on one of the screens, at
// least kWindowGrip pixels of it each way (all of it when it is smaller) lie on the screen's area,
// and its top edge, where the title bar is taken hold of, lies on that screen too.
bool ShowsOnAScreen(const WindowPlacement& placement, std::span<const ScreenArea> screens);

// The smallest client area the reader is opened at: the command strip's three menus and six
// buttons still fit on one line, and each pane keeps a few lines at the default size. It is the
// smallest screen the reader was first made for (240 rows) at the width of a quarter-VGA screen.
inline constexpr std::int32_t kSmallestWindowWidth = 320;
inline constexpr std::int32_t kSmallestWindowHeight = 240;

// The largest side a placement set by hand may have: more than any screen's width or height in
// pixels (an 8K screen has 7680 x 4320), far below sizes whose window would take gigabytes of
// image memory (32767 x 32767 at 4 bytes a pixel is 4 GiB).
inline constexpr std::int32_t kLargestWindowSide = 16384;

// Whether a placement set by hand may be stored: its text reads (ParseWindowPlacement) and each
// side lies from the smallest size the reader opens at to kLargestWindowSide.
bool IsWindowPlacementToStore(std::u16string_view text);

// Where the window opens for a stored placement: none when it would not show on a screen
// (ShowsOnAScreen); otherwise on the first screen it shows on, each side at least the smallest
// size and at most the screen area's. A side that had to change is moved no further than it takes
// to lie wholly on that area; the others stay where they were stored.
std::optional<WindowPlacement> PlacementToOpen(const WindowPlacement& placement,
                                               std::span<const ScreenArea> screens);
