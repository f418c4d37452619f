/*
 * Turns one driver step into a DialogStep, or none. The bare words "link" and "select-all" must
 * match whole; anything else splits at its first colon into a name and an argument, checked by
 * name: non-empty for face and size, a known layout caption for layout, a decimal number for wheel
 * and key, with key kept to 0 through 27.
 */
#include "app/dialog_steps.h"

#include <charconv>

#include "fontchooser/font_dialog.h"

namespace {

constexpr std::int32_t kLastKeyboardKey = 27;

// A decimal whole number with an optional minus sign, in range, and nothing else.
bool ParseDecimal(std::string_view text, std::int32_t* value) {
    // An empty text and a leading plus are refused; from_chars must then use every character, so
    // "-8" gives -8 while "12x" or a value past the int32 range fails.
    if (text.empty() || text[0] == '+') return false;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && rest == text.data() + text.size();
}

bool IsLayoutCaption(std::string_view text) {
    for (const LayoutButtonCaption& button : kLayoutButtons)
        if (text == button.caption) return true;
    return false;
}

}  // namespace

std::optional<DialogStep> ParseDialogStep(std::string_view step) {
    DialogStep parsed;
    if (step == "link") {
        parsed.kind = DialogStepKind::Link;
        return parsed;
    }
    if (step == "select-all") {
        parsed.kind = DialogStepKind::SelectAll;
        return parsed;
    }
    // Only the first colon splits, so "type:a:b" types "a:b".
    const std::size_t colon = step.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = step.substr(0, colon);
    const std::string_view argument = step.substr(colon + 1);
    parsed.text = std::string(argument);
    if (name == "type") {
        parsed.kind = DialogStepKind::Type;
        return parsed;
    }
    if (name == "face" || name == "size") {
        parsed.kind = name == "face" ? DialogStepKind::Face : DialogStepKind::Size;
        if (argument.empty()) return std::nullopt;
        return parsed;
    }
    if (name == "layout") {
        parsed.kind = DialogStepKind::Layout;
        if (!IsLayoutCaption(argument)) return std::nullopt;
        return parsed;
    }
    if (name == "wheel" || name == "key") {
        parsed.kind = name == "wheel" ? DialogStepKind::Wheel : DialogStepKind::Key;
        // Wheel and key steps carry only the number; their text is emptied.
        parsed.text.clear();
        if (!ParseDecimal(argument, &parsed.number)) return std::nullopt;
        if (parsed.kind == DialogStepKind::Key &&
            (parsed.number < 0 || parsed.number > kLastKeyboardKey))
            return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}
