#pragma once
// Qt's keys and scroll-bar actions as the handheld's virtual-key codes and scroll requests, the
// numbers the application's handlers take.

#include <QAbstractSlider>
#include <QKeySequence>
#include <cstdint>
#include <optional>

// The virtual-key code of a Qt key, or none for a key without one here.
std::optional<std::uint32_t> VirtualKeyFor(int qtKey);

// The Qt key that gives a virtual-key code, or none; the inverse of VirtualKeyFor.
std::optional<int> QtKeyForVirtualKey(std::uint32_t virtualKey);

struct DesktopKey;

// The modifier bits of desktop_keys.h that Qt's modifiers hold (Shift and Control; others none).
std::uint32_t ModifiersFor(Qt::KeyboardModifiers modifiers);

// The key sequence that presses a desktop key, for a menu item's shortcut.
QKeySequence KeySequenceFor(const DesktopKey& key);

// The scroll request for a slider action. A thumb move is tracking while the thumb is held and a
// final position otherwise (a move from the keyboard or a program). None for no action.
std::optional<std::uint32_t> ScrollCodeFor(int sliderAction, bool thumbHeld);
