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
    // Without atStart: every loaded value. With it, only what this run changed (or corrected),
    // so that another copy's changes saved meanwhile are not overwritten with what this run
    // merely read; a loaded value the store does not hold yet is written too. A value the store
    // could not give is written only when it changed.
    bool Writes(LoadedValue bit, bool changed, std::u16string_view name) const {
        if (Loaded(bit)) {
            if (atStart == nullptr || changed || Corrected(bit)) return true;
            return !SettingStored(name);
        }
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
    if (w.Writes(kLoadedSearchString, searchChanged, kSearchStringValue) && v.SearchString[0] != 0)
        WriteSettingString8(kSearchStringValue, v.SearchString);

    const bool faceChanged = std::char_traits<char16_t>::compare(
                                 pane.faceName, s.PaneSettings.faceName, kFaceNameUnits) != 0;
    if (w.Writes(kLoadedFontName, faceChanged, kFontNameValue) && pane.faceName[0] != 0)
        WriteSettingText(kFontNameValue, pane.faceName);

    // A size of 0 is written only when it is new: the zoom keys' way back to the default size.
    const bool sizeChanged = pane.fontSize != s.PaneSettings.fontSize;
    if (w.Writes(kLoadedFontSize, sizeChanged, kFontSizeValue) &&
        (pane.fontSize != 0 || w.Corrected(kLoadedFontSize) || sizeChanged))
        WriteSettingNumber(kFontSizeValue, static_cast<std::uint32_t>(pane.fontSize));

    if (w.Writes(kLoadedFontAsciiBase, pane.FontAsciiBase != s.PaneSettings.FontAsciiBase,
                 kFontAsciiBaseValue) &&
        pane.FontAsciiBase != 0)
        WriteSettingNumber(kFontAsciiBaseValue, static_cast<std::uint32_t>(pane.FontAsciiBase));

    const bool positionChanged = w.PositionChanged();
    if (w.Writes(kLoadedLastPosition, positionChanged, kLastPositionValue) && rows.top)
        WriteSettingNumber(kLastPositionValue, *rows.top);
    if (w.Writes(kLoadedFlags, v.Flags != s.Flags, kFlagsValue))
        WriteSettingNumber(kFlagsValue, v.Flags);
    if (w.Writes(kLoadedLesson, positionChanged, kLessonValue) && v.Lesson != 0)
        WriteSettingNumber(kLessonValue, v.Lesson);
    if (w.Writes(kLoadedBottomSection, v.BottomSection != s.BottomSection, kBottomSectionValue))
        WriteSettingNumber(kBottomSectionValue, static_cast<std::uint32_t>(v.BottomSection));
    if (w.Writes(kLoadedBottomSectionLastPosition, positionChanged,
                 kBottomSectionLastPositionValue) &&
        rows.bottom)
        WriteSettingNumber(kBottomSectionLastPositionValue, *rows.bottom);
    if (w.Writes(kLoadedShowPoints, v.ShowPoints != s.ShowPoints, kShowPointsValue))
        WriteSettingNumber(kShowPointsValue, v.ShowPoints ? 1 : 0);
    if (w.Writes(kLoadedChosenFontSize, v.ChosenFontSize != s.ChosenFontSize, kChosenFontSizeValue))
        WriteSettingNumber(kChosenFontSizeValue, static_cast<std::uint32_t>(v.ChosenFontSize));
    if (w.Writes(kLoadedWindowPlacement, v.MainWindowPlacement != s.MainWindowPlacement,
                 kWindowPlacementValue) &&
        v.MainWindowPlacement)
        WriteSettingText(kWindowPlacementValue,
                         WindowPlacementText(*v.MainWindowPlacement).c_str());
    if (w.Writes(kLoadedNight, v.Night != s.Night, kNightValue))
        WriteSettingNumber(kNightValue, static_cast<std::uint32_t>(v.Night));
}
