/*
 * Each override passes one main-window event, together with the shared AppState, to the
 * application's free handler, and keeps no state of its own. Only OnKeyDown changes a result: the
 * handler's 0 becomes true and any other value false.
 */
#include "platform/app_window_events.h"

#include "app/desktop_keys.h"
#include "app/text_selection.h"
#include "app/window_events.h"

void AppWindowEvents::OnSize(std::int32_t width, std::int32_t height) {
    HandleSize(app_, width, height);
}

void AppWindowEvents::OnPaint() {
    HandlePaint(app_);
}

void AppWindowEvents::OnCommand(std::uint32_t command) {
    HandleCommand(app_, command);
}

bool AppWindowEvents::OnKeyDown(std::uint32_t virtualKey) {
    return HandleKeyDown(app_, virtualKey) == 0;
}

void AppWindowEvents::OnVScroll(ScrollBarId bar, std::uint32_t code, std::int16_t position) {
    HandleVScroll(app_, bar, code, position);
}

void AppWindowEvents::OnSelectDrag(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                   std::int32_t y1, bool extend) {
    HandleSelectDrag(app_, x0, y0, x1, y1, extend);
}

void AppWindowEvents::OnSelectAll(std::int32_t x, std::int32_t y) {
    HandleSelectAll(app_, x, y);
}

std::string AppWindowEvents::SelectedText() {
    // The :: qualifier reaches the free function SelectedText, which this member's own name would
    // otherwise hide.
    return ::SelectedText(app_);
}

void AppWindowEvents::OnZoom(ZoomStep step) {
    ZoomFont(app_, step);
}

void AppWindowEvents::OnTap(std::uint16_t x, std::uint16_t y) {
    HandleTap(app_, x, y);
}

void AppWindowEvents::OnClose() {
    DestroyMainWindow(app_);
}

void AppWindowEvents::OnHelp() {
    HandleHelp(app_);
}

void AppWindowEvents::OnPageToEnd(bool last) {
    PageToEnd(app_, last);
}

const TextPane* AppWindowEvents::ReadingPane(bool commentary) {
    // commentary selects the lower pane and otherwise the upper one; either pointer may be null.
    return commentary ? app_.BottomPane.get() : app_.TopPane.get();
}

bool AppWindowEvents::PaneHasKeys(bool commentary) {
    const TextPane* pane = ReadingPane(commentary);
    // The result is true only when the pane exists and is the pane KeyPane names, so a missing
    // pane is never reported as having the keys.
    return pane && KeyPane(app_) == pane;
}
