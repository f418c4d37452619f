/*
 * Stands in for the window system in tests: each override either answers from a public
 * configuration field or records what it was asked in the fields under "What happened". Many of
 * these overrides also append their name to log. Tests set the configuration before starting the
 * application, then read log, Count, scrollInfos, scrollBarMoves and the other records.
 * GetMainSurface hands out the one TestSurface member, so all drawing lands there. Nothing resets
 * itself; tests clear the records they check.
 */
#pragma once
// Window services for tests: a fixed-size main window on a TestSurface, with every call to the
// window system recorded so tests can check what the application logic asked for.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/window_services.h"
#include "textpane/test_surface.h"

// The last geometry given to a bar; a bar that has only been created has zero width and height.
struct ScrollBarMove {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ScrollBarMove&, const ScrollBarMove&) = default;
};

struct DialogRun {
    std::int32_t dialogId = 0;
    std::int32_t param = 0;
};

class FakeWindowServices : public WindowServices {
  public:
    // Configuration.
    bool runningCopy = false;
    // Returned by CreateMainWindow and CreateScrollBar, so a test can make either creation fail.
    bool windowCreates = true;
    bool scrollBarsCreate = true;
    Rect client = {0, 0, 640, 240};
    Rect outer = {0, 0, 640, 240};
    std::int32_t commandBarHeight = 26;
    std::int32_t scrollBarWidth = 13;
    // What a dialog does and returns; none: every dialog returns kDialogNone at once.
    std::function<std::int32_t(std::int32_t id, std::int32_t param, PaneSettings* settings)> dialog;
    std::optional<WindowPlacement> placement;  // what MainWindowPlacement answers

    // What happened.
    TestSurface surface;
    std::vector<std::string> log;  // call names in order
    // Filled by CheckMenuItem and read back by IsMenuItemChecked.
    std::map<std::uint32_t, bool> checks;
    std::map<std::uint32_t, bool> enabledItems;  // the last EnableMenuItem for each item
    std::uint32_t radioCommand = 0;
    std::map<ScrollBarId, std::vector<ScrollBarInfo>> scrollInfos;
    std::map<ScrollBarId, ScrollBarMove> scrollBarMoves;
    std::vector<DialogRun> dialogs;
    std::vector<std::int32_t> quits;
    std::vector<std::u16string> addresses;
    bool browser = true;                      // whether a browser takes the addresses
    std::optional<WindowPlacement> placedAt;  // the last PlaceMainWindow

    // Counts exact matches in log; for example, two SetScrollInfo calls give 2. EnableMenuItem and
    // OpenAddress record without logging, so Count never sees them.
    std::size_t Count(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& entry : log) n += entry == name;
        return n;
    }

    bool HandOverToRunningCopy() override {
        log.push_back("HandOverToRunningCopy");
        return runningCopy;
    }
    bool CreateMainWindow() override {
        log.push_back("CreateMainWindow");
        return windowCreates;
    }
    void ShowMainWindow(std::int32_t) override { log.push_back("ShowMainWindow"); }
    void DestroyMainWindow() override { log.push_back("DestroyMainWindow"); }
    Rect ClientRect() override { return client; }
    Rect WindowRect() override { return outer; }
    std::optional<WindowPlacement> MainWindowPlacement() override { return placement; }
    void PlaceMainWindow(const WindowPlacement& p) override {
        log.push_back("PlaceMainWindow");
        placedAt = p;
    }
    DrawSurface* GetMainSurface() override {
        log.push_back("GetMainSurface");
        return &surface;
    }
    void ReleaseMainSurface() override { log.push_back("ReleaseMainSurface"); }
    void InvalidateRect(const Rect*) override { log.push_back("InvalidateRect"); }
    void UpdateWindow() override { log.push_back("UpdateWindow"); }
    bool CreateCommandBar() override {
        log.push_back("CreateCommandBar");
        return true;
    }
    void DestroyCommandBar() override { log.push_back("DestroyCommandBar"); }
    std::int32_t CommandBarHeight() override { return commandBarHeight; }
    void CheckMenuItem(std::uint32_t command, bool checked) override {
        log.push_back("CheckMenuItem");
        checks[command] = checked;
    }
    // operator[] inserts false for a command never checked, so an unknown item reads as unchecked.
    bool IsMenuItemChecked(std::uint32_t command) override { return checks[command]; }
    void EnableMenuItem(std::uint32_t command, bool enabled) override {
        enabledItems[command] = enabled;
    }
    void CheckMenuRadioItem(std::uint32_t, std::uint32_t, std::uint32_t command) override {
        log.push_back("CheckMenuRadioItem");
        radioCommand = command;
    }
    // The position is recorded only when creation succeeds, and width and height stay zero until
    // MoveScrollBar sets them.
    bool CreateScrollBar(ScrollBarId bar, std::int32_t x, std::int32_t y) override {
        log.push_back("CreateScrollBar");
        if (scrollBarsCreate) scrollBarMoves[bar] = {x, y, 0, 0};
        return scrollBarsCreate;
    }
    // Appends rather than replaces, so a test can count the updates per bar and read the latest
    // one with back().
    void SetScrollInfo(ScrollBarId bar, const ScrollBarInfo& info) override {
        log.push_back("SetScrollInfo");
        scrollInfos[bar].push_back(info);
    }
    void MoveScrollBar(ScrollBarId bar, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) override {
        log.push_back("MoveScrollBar");
        scrollBarMoves[bar] = {x, y, width, height};
    }
    std::int32_t VerticalScrollBarWidth() override { return scrollBarWidth; }
    // The run is logged and recorded before the callback, so it is recorded even when the callback
    // returns kDialogNone.
    std::int32_t RunDialog(std::int32_t dialogId, std::int32_t param,
                           PaneSettings* settings) override {
        log.push_back("RunDialog");
        dialogs.push_back({dialogId, param});
        return dialog ? dialog(dialogId, param, settings) : kDialogNone;
    }
    // The address is kept whether or not browser says it was taken.
    bool OpenAddress(const std::u16string& address) override {
        addresses.push_back(address);
        return browser;
    }
    // Each quit request is kept in order, so a test can see repeated requests and their exit
    // codes.
    void PostQuitMessage(std::int32_t exitCode) override {
        log.push_back("PostQuitMessage");
        quits.push_back(exitCode);
    }
};
