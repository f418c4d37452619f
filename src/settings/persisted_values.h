#pragma once
// The values the program keeps between runs: their stored names, their defaults, and the record
// that holds them in memory once LoadSettings has read them.

#include <cstdint>
#include <optional>

#include "settings/flags.h"
#include "settings/pane_settings.h"
#include "settings/window_placement.h"

// Value names under SettingsKey.
inline constexpr char16_t kFontNameValue[] = u"FontName";
inline constexpr char16_t kSearchStringValue[] = u"SearchString";
inline constexpr char16_t kFontSizeValue[] = u"FontSize";
inline constexpr char16_t kFontAsciiBaseValue[] = u"FontAsciiBase";
inline constexpr char16_t kLastPositionValue[] = u"LastPosition";
inline constexpr char16_t kFlagsValue[] = u"Flags";
inline constexpr char16_t kLessonValue[] = u"Lesson";
inline constexpr char16_t kBottomSectionValue[] = u"BottomSection";
inline constexpr char16_t kBottomSectionLastPositionValue[] = u"BottomSectionLastPosition";
inline constexpr char16_t kBookmarksValue[] = u"Bookmarks";
// 1: vowel points shown (the default), 0: hidden.
inline constexpr char16_t kShowPointsValue[] = u"ShowPoints";
// The size last committed by the font chooser, which Ctrl+0 returns to; "FontSize" holds the size
// in use, which the zoom keys step. Missing: the size in use is the chosen one.
inline constexpr char16_t kChosenFontSizeValue[] = u"ChosenFontSize";
// 1: night colours (light text on dark), 0: the day's colours (the default).
inline constexpr char16_t kNightValue[] = u"Night";
// Under MakerKey; read at start-up, never written.
inline constexpr char16_t kSurroundingGutterValue[] = u"SurroundingGutter";

inline constexpr std::int32_t kDefaultFontSize = 0;
inline constexpr std::int32_t kDefaultFontAsciiBase = 1488;
inline constexpr std::int32_t kDefaultLastPosition = 0;
inline constexpr std::int32_t kDefaultLesson = 0;
inline constexpr std::int32_t kDefaultBottomSection = 12;
inline constexpr std::int32_t kBottomSectionNone = 1;  // no lower pane
inline constexpr std::int32_t kDefaultBottomSectionLastPosition = 0;
inline constexpr std::int32_t kDefaultSurroundingGutter = 0;
inline constexpr std::int32_t kDefaultShowPoints = 1;
inline constexpr std::int32_t kDefaultNight = 0;

// Up to 33 8-bit codes and their NUL.
inline constexpr int kSearchStringCapacity = 34;

// Bits of PersistedValues::LoadedValues, one per LoadSettings step. The shutdown writes back only
// what was loaded, so memory running out half-way through loading leaves the rest of the store
// as it was.
enum LoadedValue : std::uint32_t {
    kLoadedFontName = 1u << 0,
    kLoadedSearchString = 1u << 1,
    kLoadedFontSize = 1u << 2,
    kLoadedFontAsciiBase = 1u << 3,
    kLoadedLastPosition = 1u << 4,
    kLoadedFlags = 1u << 5,
    kLoadedLesson = 1u << 6,
    kLoadedIndexBitmaps = 1u << 7,
    kLoadedBottomSection = 1u << 8,
    kLoadedBottomSectionLastPosition = 1u << 9,
    kLoadedBookmarks = 1u << 10,
    kLoadedShowPoints = 1u << 11,
    kLoadedChosenFontSize = 1u << 12,
    kLoadedWindowPlacement = 1u << 13,
    kLoadedNight = 1u << 14,
};
inline constexpr std::uint32_t kLoadedEverything = (1u << 15) - 1;

struct PersistedValues {
    ::PaneSettings PaneSettings{};
    std::uint16_t LastPosition = 0;  // upper pane's top row at start-up
    std::uint32_t Flags = 0;         // flags.h
    std::uint16_t Lesson = 0;        // chunk of the main text shown; 0 until set
    std::uint8_t SearchString[kSearchStringCapacity] = {};
    std::int32_t BottomSection = kDefaultBottomSection;  // tens: numerator, units: denominator
    std::uint16_t BottomSectionLastPosition = 0;         // lower pane's top row at start-up
    bool ShowPoints = true;                              // vowel points drawn in the panes
    std::int32_t ChosenFontSize = 0;                     // the font chooser's size: Ctrl+0
    // Where the main window was when the reader last closed; none: never, or not usable.
    std::optional<WindowPlacement> MainWindowPlacement;
    std::int32_t Night = kDefaultNight;  // 1: night colours; as stored until corrected
    std::uint32_t LoadedValues = 0;      // LoadedValue bits
    // LoadedValue bits of the values the store could not give (locked, damaged): they hold their
    // defaults, and the exit writes them only when the run changed them.
    std::uint32_t UnreadableValues = 0;
    // LoadedValue bits of the stored values that were out of range and replaced at start-up
    // (value_ranges.h): the exit writes the replacement even where it would skip a 0.
    std::uint32_t CorrectedValues = 0;
};
