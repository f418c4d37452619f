#pragma once
// What the main window reports, already in the handheld's numbers: the receiver (the application's
// handlers in the program, a recorder in tests) decides what each event means.

#include <cstdint>
#include <string>

#include "app/window_services.h"
#include "app/zoom.h"
#include "textpane/pane.h"

class MainWindowEvents {
  public:
    virtual ~MainWindowEvents() = default;

    // The client area is now width x height, command strip included.
    virtual void OnSize(std::int32_t width, std::int32_t height) = 0;
    // The whole window is to be drawn into the backing image.
    virtual void OnPaint() = 0;
    virtual void OnCommand(std::uint32_t command) = 0;
    // Returns false for a key the receiver ignored.
    virtual bool OnKeyDown(std::uint32_t virtualKey) = 0;
    virtual void OnVScroll(ScrollBarId bar, std::uint32_t code, std::int16_t position) = 0;
    virtual void OnTap(std::uint16_t x, std::uint16_t y) = 0;
    // The close button or the window manager asks the window to close.
    virtual void OnClose() = 0;
    virtual void OnHelp() = 0;
    // Home or End (last set): the pane the keys page goes to its first or last page.
    virtual void OnPageToEnd(bool last) = 0;

    // Text selection, a desktop addition: a drag (or with extend a Shift+click) from the press
    // point to (x1, y1), Select All at a point, and the selection's text as UTF-8.
    virtual void OnSelectDrag(std::int32_t /*x0*/, std::int32_t /*y0*/, std::int32_t /*x1*/,
                              std::int32_t /*y1*/, bool /*extend*/) {}
    virtual void OnSelectAll(std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual std::string SelectedText() { return {}; }
    // A zoom key or Ctrl with the wheel, a desktop addition.
    virtual void OnZoom(ZoomStep /*step*/) {}

    // The reading panes for a screen reader: the main text's or the commentary's (none while it
    // does not exist), and whether the keys page it.
    virtual const TextPane* ReadingPane(bool /*commentary*/) { return nullptr; }
    virtual bool PaneHasKeys(bool /*commentary*/) { return false; }
};
