#include "app/save_settings.h"

#include <cstring>

#include "settings/settings_io.h"

namespace {

// Which values the exit writes, before the rules that skip empty ones.
struct Writable {
    const PersistedValues& v;
    const PaneRows& rows;
    const PersistedValues* atStart;

    bool Loaded(LoadedValue bit) const { return (v.LoadedValues & bit) != 0; }
    bool Corrected(LoadedValue bit) const { return (v.CorrectedValues & bit) != 0; }
    // Loaded, or unreadable at start and changed since.
    bool Writes(LoadedValue bit, bool changed) const {
        if (Loaded(bit)) return true;
        return atStart != nullptr && (v.UnreadableValues & bit) != 0 && changed;
    }
    // The article and both rows go together: rows saved for another article would be wrong.
    bool PositionChanged() const {
        if (atStart == nullptr) return false;
        return v.Lesson != atStart->Lesson ||
               rows.top.value_or(atStart->LastPosition) != atStart->LastPosition ||
               rows.bottom.value_or(atStart->BottomSectionLastPosition) !=
                   atStart->BottomSectionLastPosition;
    }
};

}  // namespace

void SaveSettings(const PersistedValues& v, const PaneRows& rows, const PersistedValues* atStart) {
    const Writable w{v, rows, atStart};
    const PersistedValues& s = atStart ? *atStart : v;
    const PaneSettings& pane = v.PaneSettings;

    const bool searchChanged = std::strcmp(reinterpret_cast<const char*>(v.SearchString),
                                           reinterpret_cast<const char*>(s.SearchString)) != 0;
    if (w.Writes(kLoadedSearchString, searchChanged) && v.SearchString[0] != 0)
        WriteSettingString8(kSearchStringValue, v.SearchString);

    const bool faceChanged = std::char_traits<char16_t>::compare(
                                 pane.faceName, s.PaneSettings.faceName, kFaceNameUnits) != 0;
    if (w.Writes(kLoadedFontName, faceChanged) && pane.faceName[0] != 0)
        WriteSettingText(kFontNameValue, pane.faceName);

    // A size of 0 is written only when it is new: the zoom keys' way back to the default size.
    const bool sizeChanged = pane.fontSize != s.PaneSettings.fontSize;
    if (w.Writes(kLoadedFontSize, sizeChanged) &&
        (pane.fontSize != 0 || w.Corrected(kLoadedFontSize) || sizeChanged))
        WriteSettingNumber(kFontSizeValue, static_cast<std::uint32_t>(pane.fontSize));

    if (w.Writes(kLoadedFontAsciiBase, pane.FontAsciiBase != s.PaneSettings.FontAsciiBase) &&
        pane.FontAsciiBase != 0)
        WriteSettingNumber(kFontAsciiBaseValue, static_cast<std::uint32_t>(pane.FontAsciiBase));

    const bool positionChanged = w.PositionChanged();
    if (w.Writes(kLoadedLastPosition, positionChanged) && rows.top)
        WriteSettingNumber(kLastPositionValue, *rows.top);
    if (w.Writes(kLoadedFlags, v.Flags != s.Flags)) WriteSettingNumber(kFlagsValue, v.Flags);
    if (w.Writes(kLoadedLesson, positionChanged) && v.Lesson != 0)
        WriteSettingNumber(kLessonValue, v.Lesson);
    if (w.Writes(kLoadedBottomSection, v.BottomSection != s.BottomSection))
        WriteSettingNumber(kBottomSectionValue, static_cast<std::uint32_t>(v.BottomSection));
    if (w.Writes(kLoadedBottomSectionLastPosition, positionChanged) && rows.bottom)
        WriteSettingNumber(kBottomSectionLastPositionValue, *rows.bottom);
    if (w.Writes(kLoadedShowPoints, v.ShowPoints != s.ShowPoints))
        WriteSettingNumber(kShowPointsValue, v.ShowPoints ? 1 : 0);
    if (w.Writes(kLoadedChosenFontSize, v.ChosenFontSize != s.ChosenFontSize))
        WriteSettingNumber(kChosenFontSizeValue, static_cast<std::uint32_t>(v.ChosenFontSize));
    if (w.Writes(kLoadedWindowPlacement, v.MainWindowPlacement != s.MainWindowPlacement) &&
        v.MainWindowPlacement)
        WriteSettingText(kWindowPlacementValue,
                         WindowPlacementText(*v.MainWindowPlacement).c_str());
    if (w.Writes(kLoadedNight, v.Night != s.Night))
        WriteSettingNumber(kNightValue, static_cast<std::uint32_t>(v.Night));
}
