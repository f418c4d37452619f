#pragma once
// The texts a person reads (captions, labels, messages) in the person's own language. Each text
// is written in the code in English and is found in a translation by that English text and a
// context that groups the texts of one place. The core holds no translations: the platform
// installs a lookup at start, and without one every text comes back in English as written.
// The translation tools read the calls of UiText as they read Qt's own translate calls, so the
// context and the English text must be plain string literals there.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The English text (UTF-8) in the user's language, as UTF-16.
std::u16string UiText(const char* context, const char* english);

// Answers a translation, or nothing to keep the English text.
using UiTextLookup =
    std::function<std::optional<std::u16string>(const char* context, const char* english)>;

// Installs the lookup used from now on; an empty one restores English.
void SetUiTextLookup(UiTextLookup lookup);

// text with %1 to %9 replaced by values, first to ninth, wherever they stand (a translation may
// put them in another order). A % followed by anything else stays as it is.
std::u16string FillIn(std::u16string_view text, std::initializer_list<std::u16string_view> values);
