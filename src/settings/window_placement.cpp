#include "settings/window_placement.h"

#include <algorithm>
#include <string>

namespace {

// A decimal number with an optional '-' in front, within the window coordinates' range.
std::optional<std::int32_t> ParseCoordinate(std::u16string_view text) {
    const bool negative = !text.empty() && text.front() == u'-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 6) return std::nullopt;
    std::int32_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (negative) value = -value;
    if (value < kSmallestWindowCoordinate || value > kLargestWindowCoordinate) return std::nullopt;
    return value;
}

}  // namespace

std::optional<WindowPlacement> ParseWindowPlacement(std::u16string_view text) {
    std::int32_t parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(u',');
        if ((comma == std::u16string_view::npos) != (i == 3)) return std::nullopt;
        const std::optional<std::int32_t> value = ParseCoordinate(text.substr(0, comma));
        if (!value) return std::nullopt;
        parts[i] = *value;
        if (i < 3) text.remove_prefix(comma + 1);
    }
    const WindowPlacement placement{parts[0], parts[1], parts[2], parts[3]};
    if (placement.width < 1 || placement.height < 1) return std::nullopt;
    return placement;
}

bool IsWindowPlacementText(std::u16string_view text) {
    return ParseWindowPlacement(text).has_value();
}

bool IsWindowPlacementToStore(std::u16string_view text) {
    const std::optional<WindowPlacement> placement = ParseWindowPlacement(text);
    return placement && placement->width >= kSmallestWindowWidth &&
           placement->width <= kLargestWindowSide && placement->height >= kSmallestWindowHeight &&
           placement->height <= kLargestWindowSide;
}

std::u16string WindowPlacementText(const WindowPlacement& placement) {
    const std::string text = std::to_string(placement.left) + "," + std::to_string(placement.top) +
                             "," + std::to_string(placement.width) + "," +
                             std::to_string(placement.height);
    return std::u16string(text.begin(), text.end());
}

namespace {

// The screen on which the window opened at placement could be seen and moved; none when no
// screen will do.
const ScreenArea* ScreenShowing(const WindowPlacement& placement,
                                std::span<const ScreenArea> screens) {
    // In 64 bits: a corner and a side at the ends of their ranges still add up exactly.
    const std::int64_t left = placement.left;
    const std::int64_t top = placement.top;
    const std::int64_t right = left + placement.width;
    const std::int64_t bottom = top + placement.height;
    const std::int64_t wideEnough = std::min<std::int64_t>(placement.width, kWindowGrip);
    const std::int64_t tallEnough = std::min<std::int64_t>(placement.height, kWindowGrip);
    for (const ScreenArea& screen : screens) {
        const std::int64_t seenWidth =
            std::min<std::int64_t>(right, screen.right) - std::max<std::int64_t>(left, screen.left);
        const std::int64_t seenHeight =
            std::min<std::int64_t>(bottom, screen.bottom) - std::max<std::int64_t>(top, screen.top);
        const bool topEdgeOnScreen = top >= screen.top && top < screen.bottom;
        if (seenWidth >= wideEnough && seenHeight >= tallEnough && topEdgeOnScreen) return &screen;
    }
    return nullptr;
}

// One side's corner and length on a screen running from low to high (exclusive): the length at
// least smallest and at most the screen's. A length that had to change is put wholly on the
// screen, its corner moved just as far as that takes; a length that stays keeps its corner, so a
// window left across two screens opens there again.
void FitSide(std::int32_t& corner, std::int32_t& length, std::int32_t smallest, std::int32_t low,
             std::int32_t high) {
    const std::int32_t room = std::max(high - low, 1);
    const std::int32_t fitted = std::min(std::max(length, smallest), room);
    if (fitted == length) return;
    length = fitted;
    corner = std::clamp(corner, low, high - length);
}

}  // namespace

bool ShowsOnAScreen(const WindowPlacement& placement, std::span<const ScreenArea> screens) {
    return ScreenShowing(placement, screens) != nullptr;
}

std::optional<WindowPlacement> PlacementToOpen(const WindowPlacement& placement,
                                               std::span<const ScreenArea> screens) {
    const ScreenArea* screen = ScreenShowing(placement, screens);
    if (!screen) return std::nullopt;
    WindowPlacement fitted = placement;
    FitSide(fitted.left, fitted.width, kSmallestWindowWidth, screen->left, screen->right);
    FitSide(fitted.top, fitted.height, kSmallestWindowHeight, screen->top, screen->bottom);
    return fitted;
}
