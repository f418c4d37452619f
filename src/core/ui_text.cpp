/*
 * UiText asks the installed lookup for a translation and otherwise converts the English literal
 * itself. SetUiTextLookup replaces that lookup at any time, and FillIn then fills numbered
 * placeholders in whichever text came back.
 */
#include "core/ui_text.h"

#include <utility>

#include "core/utf8.h"

namespace {

// A function-local static, built on first use, so UiText works before any lookup is installed; an
// empty std::function tests false, and the English text is used.
UiTextLookup& CurrentLookup() {
    static UiTextLookup lookup;
    return lookup;
}

}  // namespace

std::u16string UiText(const char* context, const char* english) {
    if (const UiTextLookup& lookup = CurrentLookup()) {
        if (std::optional<std::u16string> translated = lookup(context, english))
            return *std::move(translated);
    }
    // The texts are written in the code, so they are well-formed UTF-8.
    return Utf8ToUtf16(english).value_or(std::u16string());
}

void SetUiTextLookup(UiTextLookup lookup) {
    CurrentLookup() = std::move(lookup);
}

std::u16string FillIn(std::u16string_view text, std::initializer_list<std::u16string_view> values) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With text u"%2 of %1" and values {a, b}, %2 picks index 1 and gives "b of a". A %0, a
        // trailing %, or a %3 with only two values copies the % and goes on.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - u'1');
            if (index < values.size()) {
                out += values.begin()[index];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
