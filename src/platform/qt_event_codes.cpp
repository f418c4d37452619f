/*
 * Translates between Qt's key codes and the handheld's virtual-key codes, and turns Qt slider
 * actions into scroll requests. Both key directions search the one table kNamedKeys and then fall
 * back to letters and digits, so the two lookups stay consistent. KeySequenceFor builds on the
 * reverse lookup and adds Qt's modifier flags from the desktop key's bits.
 */
#include "platform/qt_event_codes.h"

#include <array>
#include <utility>

#include "app/desktop_keys.h"
#include "app/event_codes.h"

namespace {

// Keys beyond the ones the reader acts on are passed on too, so the handler sees every key as the
// handheld's window procedure did and ignores the ones it has no use for.
constexpr std::array<std::pair<int, std::uint32_t>, 20> kNamedKeys{{
    {Qt::Key_Backspace, 0x08},  {Qt::Key_Tab, 0x09},         {Qt::Key_Return, kVkReturn},
    {Qt::Key_Enter, kVkReturn}, {Qt::Key_Escape, 0x1B},      {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, kVkPrior}, {Qt::Key_PageDown, kVkNext}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},       {Qt::Key_Left, kVkLeft},     {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight},  {Qt::Key_Down, kVkDown},     {Qt::Key_Delete, 0x2E},
    {Qt::Key_F1, kVkF1},        {Qt::Key_F3, kVkF3},         {Qt::Key_Plus, kVkPlus},
    {Qt::Key_Equal, kVkEquals}, {Qt::Key_Minus, kVkMinus},
}};

}  // namespace

std::optional<std::uint32_t> VirtualKeyFor(int qtKey) {
    // A linear search of the table in order, where the first match wins.
    for (const auto& [key, code] : kNamedKeys)
        if (key == qtKey) return code;
    // Letters and digits have the same numbers in both.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::uint32_t>(qtKey);
    return std::nullopt;
}

std::optional<int> QtKeyForVirtualKey(std::uint32_t virtualKey) {
    // Key_Return and Key_Enter both map to kVkReturn, so the reverse lookup gives Key_Return
    // because it comes first.
    for (const auto& [key, code] : kNamedKeys)
        if (code == virtualKey) return key;
    // Only upper-case letters match, since Qt::Key_A through Key_Z carry the codes of 'A' through
    // 'Z'. A lower-case 'a' gives none.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return static_cast<int>(virtualKey);
    return std::nullopt;
}

std::uint32_t ModifiersFor(Qt::KeyboardModifiers modifiers) {
    std::uint32_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= kModShift;
    if (modifiers & Qt::ControlModifier) bits |= kModControl;
    if (modifiers & Qt::AltModifier) bits |= kModAlt;
    return bits;
}

QKeySequence KeySequenceFor(const DesktopKey& key) {
    const std::optional<int> qtKey = QtKeyForVirtualKey(key.virtualKey);
    // A key with no Qt key gives an empty sequence, which means the menu item has no shortcut.
    if (!qtKey) return {};
    // For example, virtual key 'S' with kModControl gives Qt::Key_S | Qt::CTRL, which is Ctrl+S.
    int combination = *qtKey;
    if (key.modifiers & kModShift) combination |= Qt::SHIFT;
    if (key.modifiers & kModControl) combination |= Qt::CTRL;
    if (key.modifiers & kModAlt) combination |= Qt::ALT;
    return QKeySequence(combination);
}

std::optional<std::uint32_t> ScrollCodeFor(int sliderAction, bool thumbHeld) {
    switch (sliderAction) {
        case QAbstractSlider::SliderSingleStepSub:
            return kSbLineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return kSbLineDown;
        case QAbstractSlider::SliderPageStepSub:
            return kSbPageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return kSbPageDown;
        case QAbstractSlider::SliderToMinimum:
            return kSbTop;
        case QAbstractSlider::SliderToMaximum:
            return kSbBottom;
        case QAbstractSlider::SliderMove:
            return thumbHeld ? kSbThumbTrack : kSbThumbPosition;
        // Any other action, such as SliderNoAction, gives none.
        default:
            return std::nullopt;
    }
}
