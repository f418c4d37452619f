#pragma once
// Keys a desktop user expects beyond the handheld's own: Home and End go to the first and last
// page of the pane the keys page, Space and Shift+Space page like Page Down and Page Up, and
// control keys and function keys reach menu commands (Search, Search Again, Go to Verse, Bookmark,
// Exit, Print, Points) and the About box. Each one does what its command or key already does; the
// window layer also shows them in the menus as shortcuts. Ctrl+Plus (or Ctrl+=), Ctrl+Minus and
// Ctrl+0 zoom (zoom.h). Alt+Left and Alt+Right are Back and Forward (history.h).

#include <cstdint>
#include <optional>
#include <span>

// Modifier bits held with a key.
inline constexpr std::uint32_t kModShift = 1;
inline constexpr std::uint32_t kModControl = 2;
inline constexpr std::uint32_t kModAlt = 4;

// Virtual-key codes the desktop keys use beyond event_codes.h.
inline constexpr std::uint32_t kVkSpace = 0x20;
inline constexpr std::uint32_t kVkEnd = 0x23;
inline constexpr std::uint32_t kVkHome = 0x24;
inline constexpr std::uint32_t kVkF1 = 0x70;
inline constexpr std::uint32_t kVkF3 = 0x72;
inline constexpr std::uint32_t kVkPlus = 0x6B;    // the plus sign (keypad plus, or Shift+=)
inline constexpr std::uint32_t kVkEquals = 0xBB;  // the "=" key, which carries "+" with Shift
inline constexpr std::uint32_t kVkMinus = 0xBD;   // the "-" key

enum class DesktopAction : std::uint8_t {
    Command,    // code: the command sent
    Key,        // code: the handheld key it acts as
    Help,       // the help request: the About box
    FirstPage,  // the key pane to its first row
    LastPage,   // the key pane to its last page
    ZoomIn,     // the next larger font size
    ZoomOut,    // the next smaller font size
    ZoomBack,   // the size chosen in the font chooser
};

struct DesktopKey {
    std::uint32_t virtualKey;
    std::uint32_t modifiers;  // exactly these held
    DesktopAction action;
    std::uint32_t code;
};

// Every desktop key, in the order the menus show them (a command's first key is its shortcut).
std::span<const DesktopKey> DesktopKeys();

// The desktop key for a key pressed with these modifiers, or none. Alt held with a key that has no
// Alt meaning of its own is the key without it.
std::optional<DesktopKey> FindDesktopKey(std::uint32_t virtualKey, std::uint32_t modifiers);
