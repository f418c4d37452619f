#include "app/zoom.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "fontchooser/size_choices.h"

bool ZoomFont(AppState& app, ZoomStep step) {
    if (!app.TopPane) return false;
    const std::int32_t size = app.PaneSettings.fontSize;
    std::int32_t next = app.ChosenFontSize;
    if (step != ZoomStep::Back) {
        // Size 0 asks the platform for its default, 10 points at the surface's resolution.
        const std::int32_t dpi =
            app.Surface ? app.Surface->GetDeviceCaps(DeviceCap::LogPixelsY) : 96;
        next = StepSizeChoice(size, step == ZoomStep::In ? 1 : -1, dpi * 10 / 72);
    }
    if (next == size) return false;
    app.PaneSettings.fontSize = next;
    ApplySettingsKeepingPlace(app);
    // The chooser's OK is followed by a paint of the whole window once the dialog is gone; the
    // lower frame's fill behind the lower pane needs it here too.
    PaintPanes(app, nullptr, kRepaintWindow);
    return true;
}
