#pragma once
// The "Flags" option word: bit meanings and the small readings of them the program needs. Only
// Reverse is ever changed by the program; every other bit is kept and written back as read.

#include <cstdint>

inline constexpr std::uint32_t kDefaultFlags = 0xD1140040;

// Either bit set: the scroll bars follow the panes' positions; both clear: never updated.
inline constexpr std::uint32_t kFlagScrollBarUpdates = 0x000000C0;
// Display text runs are reversed (except with character layout 97).
inline constexpr std::uint32_t kFlagReverse = 0x00000800;
// Page size of the page and arrow keys, a 3-bit field.
inline constexpr std::uint32_t kFlagKeyPageMask = 0x00700000;
inline constexpr int kFlagKeyPageShift = 20;
// Page size of a tap, coded like the key page.
inline constexpr std::uint32_t kFlagTapPageMask = 0x07000000;
inline constexpr int kFlagTapPageShift = 24;
// Set: taps split the pane at its middle row; clear: at its middle column.
inline constexpr std::uint32_t kFlagTapAxisVertical = 0x10000000;
// Set: a tap pages its pane; clear: a tap only makes its pane the active one.
inline constexpr std::uint32_t kFlagTapsPage = 0x80000000;

constexpr bool ScrollBarsFollowPanes(std::uint32_t flags) {
    return (flags & kFlagScrollBarUpdates) != 0;
}
constexpr bool IsReversed(std::uint32_t flags) {
    return (flags & kFlagReverse) != 0;
}
constexpr bool TapAxisIsVertical(std::uint32_t flags) {
    return (flags & kFlagTapAxisVertical) != 0;
}
constexpr bool TapsPage(std::uint32_t flags) {
    return (flags & kFlagTapsPage) != 0;
}

constexpr std::uint32_t KeyPageField(std::uint32_t flags) {
    return (flags & kFlagKeyPageMask) >> kFlagKeyPageShift;
}
constexpr std::uint32_t TapPageField(std::uint32_t flags) {
    return (flags & kFlagTapPageMask) >> kFlagTapPageShift;
}

// Rows one page moves: all the drawn rows but one, yet at least one row, so that a pane that
// shows one row or none still pages forward (and back) instead of stalling or moving backwards.
constexpr std::int32_t PageStep(std::int32_t rows) {
    return rows < 1 ? 1 : rows;
}
// Rows one page moves for a page field: half the drawn rows for 2 or 4, else all but one; at
// least one.
constexpr std::int32_t PageRows(std::uint32_t field, std::int32_t drawnRows) {
    return PageStep(field == 2 || field == 4 ? drawnRows / 2 : drawnRows - 1);
}
constexpr std::int32_t KeyPageRows(std::uint32_t flags, std::int32_t drawnRows) {
    return PageRows(KeyPageField(flags), drawnRows);
}
// Signed like the key page; the tap handling takes its magnitude.
constexpr std::int32_t TapPageRows(std::uint32_t flags, std::int32_t drawnRows) {
    return PageRows(TapPageField(flags), drawnRows);
}
