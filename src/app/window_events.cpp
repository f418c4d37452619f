/*
 * Turns window-layer events into layout, painting, the About box and closing. HandleSize packs
 * height and width into RelayoutPanes' word: 800 x 600 gives 0x02580320.
 */
#include "app/window_events.h"

#include "app/main_window.h"

void HandleSize(AppState& app, std::int32_t width, std::int32_t height) {
    const auto word = (static_cast<std::uint32_t>(height) & 0xFFFF) << 16 |
                      (static_cast<std::uint32_t>(width) & 0xFFFF);
    RelayoutPanes(app, word);
}

void HandlePaint(AppState& app) {
    PaintPanes(app, nullptr, kRepaintWindow);
}

void HandleHelp(AppState& app) {
    if (app.Services) app.Services->RunDialog(kDialogAbout, 0, nullptr);
}

void HandleWindowPosChanged(AppState& app, std::uint32_t flags) {
    // Both kinds of bit must be set.
    if ((flags & kSwpUpperBits) != 0 && (flags & kSwpNoActivate) != 0) DestroyMainWindow(app);
}
