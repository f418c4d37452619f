#include "app/save_settings.h"

#include "settings/settings_io.h"

namespace {
bool Loaded(const PersistedValues& v, LoadedValue bit) {
    return (v.LoadedValues & bit) != 0;
}
}  // namespace

void SaveSettings(const PersistedValues& v, const PaneRows& rows) {
    if (Loaded(v, kLoadedSearchString) && v.SearchString[0] != 0)
        WriteSettingString8(kSearchStringValue, v.SearchString);
    if (Loaded(v, kLoadedFontName) && v.PaneSettings.faceName[0] != 0)
        WriteSettingText(kFontNameValue, v.PaneSettings.faceName);
    if (Loaded(v, kLoadedFontSize) && v.PaneSettings.fontSize != 0)
        WriteSettingNumber(kFontSizeValue, static_cast<std::uint32_t>(v.PaneSettings.fontSize));
    if (Loaded(v, kLoadedFontAsciiBase) && v.PaneSettings.FontAsciiBase != 0)
        WriteSettingNumber(kFontAsciiBaseValue,
                           static_cast<std::uint32_t>(v.PaneSettings.FontAsciiBase));
    if (Loaded(v, kLoadedLastPosition) && rows.top)
        WriteSettingNumber(kLastPositionValue, *rows.top);
    if (Loaded(v, kLoadedFlags)) WriteSettingNumber(kFlagsValue, v.Flags);
    if (Loaded(v, kLoadedLesson) && v.Lesson != 0) WriteSettingNumber(kLessonValue, v.Lesson);
    if (Loaded(v, kLoadedBottomSection))
        WriteSettingNumber(kBottomSectionValue, static_cast<std::uint32_t>(v.BottomSection));
    if (Loaded(v, kLoadedBottomSectionLastPosition) && rows.bottom)
        WriteSettingNumber(kBottomSectionLastPositionValue, *rows.bottom);
    if (Loaded(v, kLoadedShowPoints)) WriteSettingNumber(kShowPointsValue, v.ShowPoints ? 1 : 0);
}
