/*
 * Holds the fixed table of desktop keys and looks a key press up in it. DesktopKeys hands out the
 * whole table in its written order; FindDesktopKey scans it for an exact match of key and
 * modifiers and, failing that with Alt held, tries once more without Alt.
 */
#include "app/desktop_keys.h"

#include <array>

#include "app/event_codes.h"

namespace {

// Modifiers must match exactly, so Ctrl+Shift+F finds nothing and Ctrl+Shift+Plus needs its own
// entry beside Ctrl+Plus.
constexpr std::array kDesktopKeys{
    DesktopKey{kVkHome, 0, DesktopAction::FirstPage, 0},
    DesktopKey{kVkEnd, 0, DesktopAction::LastPage, 0},
    DesktopKey{kVkSpace, 0, DesktopAction::Key, kVkNext},
    DesktopKey{kVkSpace, kModShift, DesktopAction::Key, kVkPrior},
    DesktopKey{'F', kModControl, DesktopAction::Command, kCmdSearch},
    DesktopKey{kVkF3, 0, DesktopAction::Command, kCmdSearchAgain},
    DesktopKey{'G', kModControl, DesktopAction::Command, kCmdSearchAgain},
    DesktopKey{'L', kModControl, DesktopAction::Command, kCmdGoToVerse},
    DesktopKey{'D', kModControl, DesktopAction::Command, kCmdBookmark},
    DesktopKey{'Q', kModControl, DesktopAction::Command, kCmdExit},
    DesktopKey{'P', kModControl, DesktopAction::Command, kCmdPrint},
    DesktopKey{'V', kModControl | kModShift, DesktopAction::Command, kCmdPoints},
    DesktopKey{'N', kModControl | kModShift, DesktopAction::Command, kCmdNight},
    DesktopKey{kVkF1, 0, DesktopAction::Help, 0},
    DesktopKey{kVkPlus, kModControl, DesktopAction::ZoomIn, 0},
    DesktopKey{kVkPlus, kModControl | kModShift, DesktopAction::ZoomIn, 0},
    DesktopKey{kVkEquals, kModControl, DesktopAction::ZoomIn, 0},
    DesktopKey{kVkMinus, kModControl, DesktopAction::ZoomOut, 0},
    DesktopKey{'0', kModControl, DesktopAction::ZoomBack, 0},
    DesktopKey{kVkLeft, kModAlt, DesktopAction::Command, kCmdBack},
    DesktopKey{kVkRight, kModAlt, DesktopAction::Command, kCmdForward},
};

}  // namespace

std::span<const DesktopKey> DesktopKeys() {
    return kDesktopKeys;
}

std::optional<DesktopKey> FindDesktopKey(std::uint32_t virtualKey, std::uint32_t modifiers) {
    for (const DesktopKey& key : kDesktopKeys)
        if (key.virtualKey == virtualKey && key.modifiers == modifiers) return key;
    // Example: Alt+Home has no entry, so the retry with modifiers 0 finds FirstPage; Alt+Left
    // matches Back on the first scan. Clearing the Alt bit limits the recursion to one level.
    if (modifiers & kModAlt) return FindDesktopKey(virtualKey, modifiers & ~kModAlt);
    return std::nullopt;
}
