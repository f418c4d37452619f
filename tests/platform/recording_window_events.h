/*
 * Gives tests a MainWindowEvents receiver that keeps what it is called with. Most calls become one
 * text line in log, in call order; commands, keys and scroll-bar events go to vectors of their
 * own, so their order against the log lines is not kept. SelectedText only answers with whatever
 * the test put in selectedText.
 */
#pragma once
// A main-window events receiver for tests: records every event, in order.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/main_window_events.h"

// The arguments of one OnVScroll call; the defaulted == lets a test compare the recorded list with
// the list it expects.
struct RecordedScroll {
    ScrollBarId bar;
    std::uint32_t code;
    std::int16_t position;
    friend bool operator==(const RecordedScroll&, const RecordedScroll&) = default;
};

class RecordingWindowEvents : public MainWindowEvents {
  public:
    // OnSize(320, 240), for example, logs "size 320x240".
    void OnSize(std::int32_t width, std::int32_t height) override {
        log.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void OnPaint() override { log.push_back("paint"); }
    void OnCommand(std::uint32_t command) override { commands.push_back(command); }
    // Every key is reported as handled, whatever its code.
    bool OnKeyDown(std::uint32_t virtualKey) override {
        keys.push_back(virtualKey);
        return true;
    }
    void OnVScroll(ScrollBarId bar, std::uint32_t code, std::int16_t position) override {
        scrolls.push_back({bar, code, position});
    }
    void OnTap(std::uint16_t x, std::uint16_t y) override {
        log.push_back("tap " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnClose() override { log.push_back("close"); }
    void OnHelp() override { log.push_back("help"); }
    // true logs "end", false logs "home".
    void OnPageToEnd(bool last) override { log.push_back(last ? "end" : "home"); }

    void OnSelectDrag(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      bool extend) override {
        // Logged as the start point, then the end point: "select 1,2 3,4", or "extend 1,2 3,4"
        // when extending.
        log.push_back(std::string(extend ? "extend " : "select ") + std::to_string(x0) + "," +
                      std::to_string(y0) + " " + std::to_string(x1) + "," + std::to_string(y1));
    }
    void OnSelectAll(std::int32_t x, std::int32_t y) override {
        log.push_back("select all " + std::to_string(x) + "," + std::to_string(y));
    }
    std::string SelectedText() override { return selectedText; }
    void OnZoom(ZoomStep step) override {
        // Any step that is neither In nor Out logs "zoom back".
        log.push_back(step == ZoomStep::In    ? "zoom in"
                      : step == ZoomStep::Out ? "zoom out"
                                              : "zoom back");
    }

    std::vector<std::string> log;  // size, paint, tap, close, help, home, end, selection, zoom
    std::string selectedText;      // what SelectedText answers
    // Command and key codes kept as received, in call order within each list.
    std::vector<std::uint32_t> commands;
    std::vector<std::uint32_t> keys;
    std::vector<RecordedScroll> scrolls;
};
