#pragma once
// The display font both text panes use: face, pixel size and character layout. Loaded from the
// settings at start-up, changed by the font chooser, handed by value to each pane.

#include <cstdint>

inline constexpr int kFaceNameUnits = 32;  // including the terminating 0

struct PaneSettings {
    char16_t faceName[kFaceNameUnits] = {};  // empty until a font has been chosen
    std::int32_t fontSize = 0;               // pixels; 0 for the platform's default
    std::int32_t FontAsciiBase = 0;          // character layout: 1488, 128, 224 or 97
};

static_assert(sizeof(PaneSettings) == 72);
