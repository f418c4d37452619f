#pragma once
// The font chooser (dialog 105) and the About box (dialog 103) as the window services run them.

#include "app/app_state.h"
#include "platform/qt_window_services.h"

class QWidget;

void RegisterFontAndAboutDialogs(QtWindowServices& services, AppState& app);

// Places a full-window dialog over its owner's client area: DialogWidth x DialogHeight from its
// top-left corner, never larger than the area.
void PlaceOverOwner(QWidget& dialog, const QWidget* owner, const AppState& app);
