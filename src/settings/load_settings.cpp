#include "settings/load_settings.h"

#include "settings/settings_io.h"

namespace {

// Copies a stored face name of any length as at most kFaceNameUnits - 1 units and a 0; an empty
// stored name leaves the face name as it was.
void CopyFaceName(const char16_t* text, char16_t* faceName) {
    if (text == nullptr || text[0] == 0) return;
    int units = 0;
    while (units < kFaceNameUnits - 1 && text[units] != 0) {
        faceName[units] = text[units];
        ++units;
    }
    faceName[units] = 0;
}

}  // namespace

int LoadSettings(PersistedValues& values, const LoadSettingsHooks& hooks) {
    values.LoadedValues = 0;
    values.UnreadableValues = 0;
    ReadStatus status = ReadStatus::kRead;
    // Marks a finished step, or reports that memory ran out during it. A value the store could
    // not give (locked, damaged) keeps its default but is not marked: the exit then leaves what
    // the store holds instead of writing the default over it.
    auto finish = [&](LoadedValue step) {
        if (status == ReadStatus::kOutOfMemory) return false;
        if (status == ReadStatus::kUnreadable)
            values.UnreadableValues |= step;
        else
            values.LoadedValues |= step;
        return true;
    };
    auto runHook = [&](const std::function<bool()>& hook, LoadedValue step) {
        if (!hook) return true;
        if (!hook()) return false;
        // A hook that found the store unreadable has marked its step so itself.
        if ((values.UnreadableValues & step) == 0) values.LoadedValues |= step;
        return true;
    };
    auto readNumber = [&](const char16_t* name, std::int32_t defaultValue) {
        return ReadSettingNumber(name, defaultValue, &status);
    };
    PaneSettings& pane = values.PaneSettings;

    Owned<char16_t> faceName = ReadSettingText(kFontNameValue, &status);
    CopyFaceName(faceName.get(), pane.faceName);
    faceName.reset();
    if (!finish(kLoadedFontName)) return kLoadSettingsOutOfMemory;

    ReadSettingString8(kSearchStringValue, values.SearchString, kSearchStringCapacity, &status);
    if (!finish(kLoadedSearchString)) return kLoadSettingsOutOfMemory;

    // A number is stored in its field only once it was read without running out of memory.
    const std::int32_t fontSize = readNumber(kFontSizeValue, kDefaultFontSize);
    if (!finish(kLoadedFontSize)) return kLoadSettingsOutOfMemory;
    pane.fontSize = fontSize;

    const std::int32_t asciiBase = readNumber(kFontAsciiBaseValue, kDefaultFontAsciiBase);
    if (!finish(kLoadedFontAsciiBase)) return kLoadSettingsOutOfMemory;
    pane.FontAsciiBase = asciiBase;

    const std::int32_t lastPosition = readNumber(kLastPositionValue, kDefaultLastPosition);
    if (!finish(kLoadedLastPosition)) return kLoadSettingsOutOfMemory;
    values.LastPosition = static_cast<std::uint16_t>(lastPosition);

    const std::int32_t flags = readNumber(kFlagsValue, static_cast<std::int32_t>(kDefaultFlags));
    if (!finish(kLoadedFlags)) return kLoadSettingsOutOfMemory;
    values.Flags = static_cast<std::uint32_t>(flags);

    const std::int32_t lesson = readNumber(kLessonValue, kDefaultLesson);
    if (!finish(kLoadedLesson)) return kLoadSettingsOutOfMemory;
    values.Lesson = static_cast<std::uint16_t>(lesson);

    if (!runHook(hooks.loadIndexBitmaps, kLoadedIndexBitmaps)) return kLoadSettingsOutOfMemory;

    const std::int32_t bottomSection = readNumber(kBottomSectionValue, kDefaultBottomSection);
    if (!finish(kLoadedBottomSection)) return kLoadSettingsOutOfMemory;
    values.BottomSection = bottomSection;

    const std::int32_t bottomPosition =
        readNumber(kBottomSectionLastPositionValue, kDefaultBottomSectionLastPosition);
    if (!finish(kLoadedBottomSectionLastPosition)) return kLoadSettingsOutOfMemory;
    values.BottomSectionLastPosition = static_cast<std::uint16_t>(bottomPosition);

    if (!runHook(hooks.loadBookmarks, kLoadedBookmarks)) return kLoadSettingsOutOfMemory;

    const std::int32_t showPoints = readNumber(kShowPointsValue, kDefaultShowPoints);
    if (!finish(kLoadedShowPoints)) return kLoadSettingsOutOfMemory;
    values.ShowPoints = showPoints != 0;

    // A store from before the zoom keys has only the size in use, which was the chosen one.
    const std::int32_t chosenSize = readNumber(kChosenFontSizeValue, pane.fontSize);
    if (!finish(kLoadedChosenFontSize)) return kLoadSettingsOutOfMemory;
    values.ChosenFontSize = chosenSize;

    // A text that is not a placement is left unused; the exit writes the window's own.
    Owned<char16_t> placement = ReadSettingText(kWindowPlacementValue, &status);
    if (!finish(kLoadedWindowPlacement)) return kLoadSettingsOutOfMemory;
    values.MainWindowPlacement =
        placement ? ParseWindowPlacement(placement.get()) : std::optional<WindowPlacement>();

    const std::int32_t night = readNumber(kNightValue, kDefaultNight);
    if (!finish(kLoadedNight)) return kLoadSettingsOutOfMemory;
    values.Night = night;
    return 0;
}
