#pragma once
// The pane settings record, for pane code that also includes the drawing interface. Both headers
// define kFaceNameUnits (to the same 32), which one translation unit cannot hold twice; until one
// header takes the other's constant, the settings header is read here with its copy renamed.
#define kFaceNameUnits kPaneSettingsFaceNameUnits
#include "settings/pane_settings.h"
#undef kFaceNameUnits
