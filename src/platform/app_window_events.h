/*
 * AppWindowEvents implements MainWindowEvents by holding a reference to AppState and owns nothing,
 * so the AppState must outlive it. Each override has a matching forwarding function in the source
 * file.
 */
#pragma once
// The main window's events handed to the application's handlers.

#include "app/app_state.h"
#include "platform/main_window_events.h"

class AppWindowEvents : public MainWindowEvents {
  public:
    // explicit stops an AppState from converting silently into an event sink.
    explicit AppWindowEvents(AppState& app) : app_(app) {}

    void OnSize(std::int32_t width, std::int32_t height) override;
    void OnPaint() override;
    void OnCommand(std::uint32_t command) override;
    bool OnKeyDown(std::uint32_t virtualKey) override;
    void OnVScroll(ScrollBarId bar, std::uint32_t code, std::int16_t position) override;
    void OnTap(std::uint16_t x, std::uint16_t y) override;
    void OnClose() override;
    void OnHelp() override;
    void OnPageToEnd(bool last) override;
    void OnSelectDrag(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      bool extend) override;
    void OnSelectAll(std::int32_t x, std::int32_t y) override;
    std::string SelectedText() override;
    void OnZoom(ZoomStep step) override;
    const TextPane* ReadingPane(bool commentary) override;
    bool PaneHasKeys(bool commentary) override;

  private:
    // Because this member is a reference, the adapter cannot be copy-assigned or pointed at
    // another state.
    AppState& app_;
};
