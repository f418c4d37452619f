/*
 * Checks and repairs stored settings values. Small Any* predicates hold each setting's allowed
 * range. CorrectStoredValues applies them to loaded values, replaces each bad field with a default
 * and reports the changed fields as bits. UsableSurroundingGutter does the same for the gutter
 * alone. kKnownNames pairs each key path and value name with its stored kind, predicate and
 * description, which FindKnownValue looks up ignoring letter case.
 */
#include "settings/value_ranges.h"

#include <array>

#include "settings/settings_io.h"
#include "settings/window_placement.h"

namespace {

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    // Only ASCII A to Z are folded (adding 32 gives a to z); any other character must match
    // exactly.
    auto lower = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool AnyLesson(std::int64_t n) {
    // Within 1 to 47 only odd numbers pass, so 25 is allowed and 24 is not.
    return n >= kFirstArticleLesson && n <= kLastArticleLesson && n % 2 == 1;
}
bool AnyBottomSection(std::int64_t n) {
    // The cast alone would let a wider number pass when its low 32 bits form a valid code, e.g.
    // 4294967297 casts to 1; comparing n with its cast rejects it.
    return IsBottomSectionCode(static_cast<std::int32_t>(n)) && n == std::int32_t(n);
}
bool AnyFontSize(std::int64_t n) {
    return n >= 0 && n <= kLargestFontSize;
}
bool AnyLayout(std::int64_t n) {
    return IsCharacterLayout(static_cast<std::int32_t>(n)) && n == std::int32_t(n);
}
bool AnyRow(std::int64_t n) {
    return n >= 0 && n <= 0xFFFF;
}
bool AnyGutter(std::int64_t n) {
    return n >= 0 && n <= kLargestSurroundingGutter;
}
bool AnySwitch(std::int64_t n) {
    return n == 0 || n == 1;
}

struct KnownName {
    const char16_t* keyPath;
    const char16_t* name;
    KnownValue value;
};

// A null allows admits any 32-bit number; only the WindowPlacement entry sets allowsText, so the
// other text and byte entries accept any content.
const std::array<KnownName, 14> kKnownNames{{
    {SettingsKey, kFontNameValue, {StoredKind::kText, nullptr, "a face name (text)"}},
    {SettingsKey, kSearchStringValue, {StoredKind::kBytes, nullptr, "8-bit codes (bytes)"}},
    {SettingsKey, kFontSizeValue, {StoredKind::kNumber, AnyFontSize, "a number from 0 to 200"}},
    {SettingsKey,
     kFontAsciiBaseValue,
     {StoredKind::kNumber, AnyLayout, "one of the numbers 97, 128, 224, 1488"}},
    {SettingsKey, kLastPositionValue, {StoredKind::kNumber, AnyRow, "a number from 0 to 65535"}},
    {SettingsKey, kFlagsValue, {StoredKind::kNumber, nullptr, "any 32-bit number"}},
    {SettingsKey, kLessonValue, {StoredKind::kNumber, AnyLesson, "an odd number from 1 to 47"}},
    {SettingsKey,
     kBottomSectionValue,
     {StoredKind::kNumber, AnyBottomSection, "one of the numbers 1, 12, 13, 14, 23, 34"}},
    {SettingsKey,
     kBottomSectionLastPositionValue,
     {StoredKind::kNumber, AnyRow, "a number from 0 to 65535"}},
    {SettingsKey,
     kChosenFontSizeValue,
     {StoredKind::kNumber, AnyFontSize, "a number from 0 to 200"}},
    {SettingsKey,
     kWindowPlacementValue,
     {StoredKind::kText, nullptr,
      "\"left,top,width,height\" in pixels: corners from -32768 to 32767, a width of 320 "
      "to 16384 and a height of 240 to 16384",
      IsWindowPlacementToStore}},
    {SettingsKey, kBookmarksValue, {StoredKind::kBytes, nullptr, "the bookmark list (bytes)"}},
    {SettingsKey, kNightValue, {StoredKind::kNumber, AnySwitch, "0 (day colours) or 1 (night)"}},
    {MakerKey, kSurroundingGutterValue, {StoredKind::kNumber, AnyGutter, "a number from 0 to 64"}},
}};

}  // namespace

bool IsBottomSectionCode(std::int32_t code) {
    switch (code) {
        case 1:
        case 12:
        case 13:
        case 14:
        case 23:
        case 34:
            return true;
        default:
            return false;
    }
}

bool IsCharacterLayout(std::int32_t layout) {
    return layout == 97 || layout == 128 || layout == 224 || layout == 1488;
}

std::uint32_t CorrectStoredValues(PersistedValues& values) {
    std::uint32_t corrected = 0;
    const std::uint16_t lesson = values.Lesson;
    // 0 is left alone; an even lesson drops to the odd one before it (24 becomes 23), and one
    // above 47 (e.g. 60) becomes 1.
    if (lesson != 0 && !AnyLesson(lesson)) {
        values.Lesson = lesson > kLastArticleLesson ? kFirstArticleLesson : lesson - 1;
        values.LastPosition = 0;
        values.BottomSectionLastPosition = 0;
        corrected |= kLoadedLesson;
    }
    if (!IsBottomSectionCode(values.BottomSection)) {
        values.BottomSection = kDefaultBottomSection;
        corrected |= kLoadedBottomSection;
    }
    if (!AnyFontSize(values.PaneSettings.fontSize)) {
        values.PaneSettings.fontSize = kDefaultFontSize;
        corrected |= kLoadedFontSize;
    }
    // Checked after FontSize is corrected, so the copy is always in range: FontSize 500 and
    // ChosenFontSize 300 both end as kDefaultFontSize.
    if (!AnyFontSize(values.ChosenFontSize)) {
        values.ChosenFontSize = values.PaneSettings.fontSize;
        corrected |= kLoadedChosenFontSize;
    }
    if (!IsCharacterLayout(values.PaneSettings.FontAsciiBase)) {
        values.PaneSettings.FontAsciiBase = kDefaultFontAsciiBase;
        corrected |= kLoadedFontAsciiBase;
    }
    if (!AnySwitch(values.Night)) {
        values.Night = kDefaultNight;
        corrected |= kLoadedNight;
    }
    // E.g. a bad Lesson and a bad Night give kLoadedLesson | kLoadedNight; 0 means every value was
    // already usable.
    return corrected;
}

std::int32_t UsableSurroundingGutter(std::int32_t gutter) {
    return AnyGutter(gutter) ? gutter : kDefaultSurroundingGutter;
}

std::optional<KnownValue> FindKnownValue(std::u16string_view keyPath,
                                         std::u16string_view valueName) {
    // Linear scan over all entries; the first entry whose key path and name both match is returned
    // by value.
    for (const KnownName& known : kKnownNames)
        if (EqualsIgnoringCase(keyPath, known.keyPath) && EqualsIgnoringCase(valueName, known.name))
            return known.value;
    return std::nullopt;
}
