/*
 * Turns driver step text into DriverStep values: a step is a kind word, an optional colon, and a
 * value that small helpers check for form and range. Bad input is rejected when it is read, so the
 * player only gets steps it can try. ParseDriverScript runs ParseDriverStep over each meaningful
 * line and stops at the first bad one.
 */
#include "driver_script.h"

#include <array>
#include <charconv>
#include <utility>

#include "app/desktop_keys.h"
#include "app/dialog_steps.h"
#include "app/event_codes.h"
#include "core/message_box.h"

namespace {

// Key names accepted by key: steps; ParseKey tries these only after the modifier prefixes and the
// single letter or digit case.
constexpr std::array<std::pair<const char*, std::uint32_t>, 15> kKeyNames{{
    {"PageUp", kVkPrior},
    {"PageDown", kVkNext},
    {"Up", kVkUp},
    {"Down", kVkDown},
    {"Left", kVkLeft},
    {"Right", kVkRight},
    {"Return", kVkReturn},
    {"Home", kVkHome},
    {"End", kVkEnd},
    {"Space", kVkSpace},
    {"F1", kVkF1},
    {"F3", kVkF3},
    {"Plus", kVkPlus},
    {"Equals", kVkEquals},
    {"Minus", kVkMinus},
}};

// A whole number, decimal or 0x-prefixed hexadecimal, and nothing after it.
bool ParseNumber(const std::string& text, std::int64_t* value) {
    int base = 10;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The size check keeps a bare "0x" in base 10, where parsing stops at the x and fails; "0x22"
    // parses in base 16 as 34.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    if (begin == end) return false;
    // from_chars accepts no leading space or plus sign, and the rest == end check rejects trailing
    // text, so "12a" fails.
    auto [rest, error] = std::from_chars(begin, end, *value, base);
    return error == std::errc() && rest == end;
}

// Always gives at least one part: "" gives one empty part, and "1,,2" or "1,2," give three parts,
// so callers that count parts reject stray separators.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

bool IsPlayableVirtualKey(std::uint32_t key) {
    static constexpr std::uint32_t kNamed[] = {
        0x08,  0x09,     kVkReturn, 0x1B, 0x20,  kVkPrior, kVkNext, 0x23,      0x24,    kVkLeft,
        kVkUp, kVkRight, kVkDown,   0x2E, kVkF1, kVkF3,    kVkPlus, kVkEquals, kVkMinus};
    for (std::uint32_t named : kNamed)
        if (key == named) return true;
    // Codes equal to the characters 'A' to 'Z' and '0' to '9' are also playable; lower-case
    // letters are not.
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

namespace {

// A key with any "Ctrl+", "Shift+" and "Alt+" in front of it.
bool ParseKey(std::string text, std::uint32_t* key, std::uint32_t* modifiers) {
    // Prefixes may come in any order and may repeat, each OR-ing its bit into *modifiers. The size
    // checks leave a prefix with nothing after it, such as "Ctrl+", to fail as a key name.
    for (;;) {
        if (text.rfind("Ctrl+", 0) == 0 && text.size() > 5) {
            *modifiers |= kModControl;
            text.erase(0, 5);
        } else if (text.rfind("Alt+", 0) == 0 && text.size() > 4) {
            *modifiers |= kModAlt;
            text.erase(0, 4);
        } else if (text.rfind("Shift+", 0) == 0 && text.size() > 6) {
            *modifiers |= kModShift;
            text.erase(0, 6);
        } else {
            break;
        }
    }
    // After a modifier a single letter or digit is that key (alone, a number is a key code).
    if (*modifiers != 0 && text.size() == 1 &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
        *key = static_cast<std::uint32_t>(text[0]);
        return true;
    }
    for (const auto& [name, code] : kKeyNames) {
        if (text == name) {
            *key = code;
            return true;
        }
    }
    std::int64_t value = 0;
    // Numbers outside 1 to 0xFF fail before the playable check.
    if (!ParseNumber(text, &value) || value <= 0 || value > 0xFF) return false;
    *key = static_cast<std::uint32_t>(value);
    return IsPlayableVirtualKey(*key);
}

bool ParseScroll(const std::string& text, DriverStep* step) {
    const std::vector<std::string> parts = Split(text, ',');
    // The bar name, the request code and, for a thumb request only, a position.
    if (parts.size() < 2 || parts.size() > 3) return false;
    if (parts[0] != "top" && parts[0] != "bottom" && parts[0] != "dialog") return false;
    step->bottomBar = parts[0] == "bottom";
    step->dialogBar = parts[0] == "dialog";
    std::int64_t code = 0;
    if (!ParseNumber(parts[1], &code) || code < kSbLineUp || code > kSbBottom) return false;
    step->code = static_cast<std::uint32_t>(code);
    const bool thumb = code == kSbThumbPosition || code == kSbThumbTrack;
    // A thumb request needs exactly three parts and any other request exactly two; "bottom,1"
    // gives bottomBar, code 1 and x 0.
    if (thumb != (parts.size() == 3)) return false;
    std::int64_t position = 0;
    if (thumb && (!ParseNumber(parts[2], &position) || position < 0 || position > 0x7FFF))
        return false;
    // A non-thumb request stores position 0 in x.
    step->x = static_cast<std::int32_t>(position);
    return true;
}

bool ParseTap(const std::string& text, DriverStep* step) {
    const std::vector<std::string> parts = Split(text, ',');
    std::int64_t x = 0, y = 0;
    // Exactly two numbers, each 0 to 0xFFFF, written into the step's x and y.
    if (parts.size() != 2 || !ParseNumber(parts[0], &x) || !ParseNumber(parts[1], &y)) return false;
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return false;
    step->x = static_cast<std::int32_t>(x);
    step->y = static_cast<std::int32_t>(y);
    return true;
}

bool ParseAnswer(const std::string& text, std::uint32_t* answer) {
    // Lower-case names only; the enum is stored as a number in code, and PlayStep casts it back to
    // MessageAnswer.
    constexpr std::array<std::pair<const char*, MessageAnswer>, 4> kAnswers{{
        {"yes", MessageAnswer::Yes},
        {"no", MessageAnswer::No},
        {"cancel", MessageAnswer::Cancel},
        {"ok", MessageAnswer::Ok},
    }};
    for (const auto& [name, value] : kAnswers) {
        if (text == name) {
            *answer = static_cast<std::uint32_t>(value);
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseSize(const std::string& text, std::int32_t* width, std::int32_t* height) {
    // Splitting on 'x' keeps hexadecimal out of sizes: "0x10x20" gives three parts and fails.
    const std::vector<std::string> parts = Split(text, 'x');
    std::int64_t w = 0, h = 0;
    if (parts.size() != 2 || !ParseNumber(parts[0], &w) || !ParseNumber(parts[1], &h)) return false;
    if (w <= 0 || h <= 0 || w > 0x7FFF || h > 0x7FFF) return false;
    *width = static_cast<std::int32_t>(w);
    *height = static_cast<std::int32_t>(h);
    return true;
}

std::optional<DriverStep> ParseDriverStep(const std::string& text, std::string* error) {
    DriverStep step;
    step.text = text;
    // Without a colon the kind is the whole text and the value is empty.
    const std::size_t colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    const std::string value = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    bool ok = false;
    if (kind == "command") {
        step.kind = DriverStep::Kind::Command;
        std::int64_t command = 0;
        ok = ParseNumber(value, &command) && command > 0 && command <= 0xFFFF;
        step.code = static_cast<std::uint32_t>(command);
    } else if (kind == "key") {
        step.kind = DriverStep::Kind::Key;
        ok = ParseKey(value, &step.code, &step.modifiers);
    } else if (kind == "tap") {
        step.kind = DriverStep::Kind::Tap;
        ok = ParseTap(value, &step);
    } else if (kind == "scroll") {
        step.kind = DriverStep::Kind::Scroll;
        ok = ParseScroll(value, &step);
    } else if (kind == "resize") {
        step.kind = DriverStep::Kind::Resize;
        ok = ParseSize(value, &step.x, &step.y);
    } else if (kind == "drag") {
        step.kind = DriverStep::Kind::Drag;
        // Finds the second comma: "1,2,3,4" splits into "1,2" and "3,4". With no comma, npos + 1
        // wraps to 0 and the search still finds none, so the step fails.
        const std::size_t second = value.find(',', value.find(',') + 1);
        DriverStep to;
        ok = second != std::string::npos && ParseTap(value.substr(0, second), &step) &&
             ParseTap(value.substr(second + 1), &to);
        step.x1 = to.x;
        step.y1 = to.y;
    } else if (kind == "shifttap" || kind == "selectall") {
        step.kind = kind == "shifttap" ? DriverStep::Kind::ShiftTap : DriverStep::Kind::SelectAll;
        ok = ParseTap(value, &step);
    } else if (kind == "wheel") {
        step.kind = DriverStep::Kind::Wheel;
        // Same split as drag; the third number is the wheel delta, kept within plus or minus
        // 0x7FFF in x1.
        const std::size_t second = value.find(',', value.find(',') + 1);
        std::int64_t delta = 0;
        ok = second != std::string::npos && ParseTap(value.substr(0, second), &step) &&
             ParseNumber(value.substr(second + 1), &delta) && delta >= -0x7FFF && delta <= 0x7FFF;
        step.x1 = static_cast<std::int32_t>(delta);
    } else if (text == "secondstart") {
        step.kind = DriverStep::Kind::SecondStart;
        ok = true;
    } else if (text == "back" || text == "forward") {
        step.kind = text == "back" ? DriverStep::Kind::MouseBack : DriverStep::Kind::MouseForward;
        ok = true;
    } else if (text == "copy" || text == "copyplain") {
        step.kind = text == "copy" ? DriverStep::Kind::Copy : DriverStep::Kind::CopyWithoutPoints;
        ok = true;
    } else if (text == "ok" || text == "cancel") {
        step.kind = text == "ok" ? DriverStep::Kind::Ok : DriverStep::Kind::Cancel;
        ok = true;
    } else if (kind == "pdf") {
        step.kind = DriverStep::Kind::Pdf;
        // The path is everything after the first colon, so "pdf:a:b" writes to "a:b".
        step.path = value;
        ok = !value.empty();
    } else if (kind == "menu") {
        step.kind = DriverStep::Kind::Menu;
        std::int64_t menu = 0;
        ok = ParseNumber(value, &menu) && menu >= 0 && menu <= 0xFF;
        step.code = static_cast<std::uint32_t>(menu);
    } else if (kind == "dialog") {
        step.kind = DriverStep::Kind::DialogStep;
        step.dialogStep = value;
        // The dialog step is checked now but kept as text for the open dialog's PlayStep.
        ok = ParseDialogStep(value).has_value();
    } else if (kind == "answer") {
        step.kind = DriverStep::Kind::Answer;
        ok = ParseAnswer(value, &step.code);
    }
    if (!ok) {
        *error = "cannot read the step \"" + text + "\"";
        return std::nullopt;
    }
    return step;
}

std::optional<std::vector<DriverStep>> ParseDriverScript(std::istream& in, std::string* error) {
    std::vector<DriverStep> steps;
    std::string line;
    // Skipped lines are counted too, so an error names the line as it stands in the script.
    for (int number = 1; std::getline(in, line); ++number) {
        // Spaces, tabs and carriage returns are trimmed at both ends, so scripts with CRLF endings
        // read the same; a '#' after leading blanks still marks a comment.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::size_t last = line.find_last_not_of(" \t\r");
        std::optional<DriverStep> step =
            ParseDriverStep(line.substr(first, last - first + 1), error);
        if (!step) {
            *error = "line " + std::to_string(number) + ": " + *error;
            return std::nullopt;
        }
        steps.push_back(std::move(*step));
    }
    // A script with no steps gives an empty list, not an error.
    return steps;
}
