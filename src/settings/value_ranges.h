#pragma once
// The values the reader can work with for each stored setting a user may change, and the
// correction of whatever else a store holds. A user can write any value with pelmora-settings or
// by editing the store; a value outside these ranges would hide the text, pick a chunk that is
// not an article, or overflow the pane and font arithmetic.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/persisted_values.h"

inline constexpr std::int32_t kFirstArticleLesson = 1;
inline constexpr std::int32_t kLastArticleLesson = 47;
inline constexpr std::int32_t kLargestFontSize = 200;
inline constexpr std::int32_t kLargestSurroundingGutter = 64;

bool IsBottomSectionCode(std::int32_t code);  // 1, 12, 13, 14, 23, 34
bool IsCharacterLayout(std::int32_t layout);  // 97, 128, 224, 1488

// After LoadSettings: a Lesson that is even (a commentary chunk) becomes the article before it,
// one above 47 becomes 1 (0 stays: no article chosen yet); a corrected Lesson also starts both
// panes at row 0, since the saved rows belong to another text. A BottomSection that is not one of
// the six codes becomes 12, a FontSize outside 0 to 200 becomes 0, a ChosenFontSize outside 0 to
// 200 becomes the FontSize, a FontAsciiBase that is not one of the four layouts becomes 1488, and
// a Night other than 0 or 1 becomes 0. Returns the LoadedValue bits of the values it changed.
std::uint32_t CorrectStoredValues(PersistedValues& values);

// A gutter outside 0 to 64 becomes 0.
std::int32_t UsableSurroundingGutter(std::int32_t gutter);

// The stored type a known value must have, and which numbers it may hold.
enum class StoredKind { kNumber, kText, kBytes };

struct KnownValue {
    StoredKind kind;
    // For numbers: nothing when any 32-bit number is allowed; else whether n is allowed.
    bool (*allows)(std::int64_t n);
    const char* allowed;  // what is allowed, in words, for messages
    // For text: nothing when any text is allowed; else whether the text is allowed.
    bool (*allowsText)(std::u16string_view text) = nullptr;
};

// The value name under a key path (both compared ignoring letter case) that the reader reads, or
// nothing for a name it does not know.
std::optional<KnownValue> FindKnownValue(std::u16string_view keyPath,
                                         std::u16string_view valueName);
