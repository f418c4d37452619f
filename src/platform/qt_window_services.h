#pragma once
// The window system for the application logic, on Qt: the main window with its backing image,
// the command strip and its marks, the scroll bars, the modal dialogs, the browser, the single
// instance and the end of the event loop.

#include <QSize>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>

#include "app/window_services.h"
#include "platform/main_window.h"
#include "platform/main_window_events.h"

class SingleInstance;

// Runs one modal dialog owned by the main window; the arguments and result are RunDialog's.
using DialogRunner =
    std::function<std::int32_t(QWidget* owner, std::int32_t param, PaneSettings* settings)>;

struct QtWindowServicesOptions {
    QSize clientSize{480, 640};
    // None: no single-instance rule (the driver and tests run alongside a reader).
    SingleInstance* singleInstance = nullptr;
    // Hands an address to the browser; none: the desktop's URL opener. The driver and the tests
    // put a recorder here, so that no browser comes up.
    std::function<bool(const QUrl&)> openUrl = {};
    // The window keeps clientSize whatever placement was stored (the driver's --size).
    bool keepClientSize = false;
};

class QtWindowServices : public WindowServices {
  public:
    QtWindowServices(MainWindowEvents& events, QtWindowServicesOptions options);
    ~QtWindowServices() override;

    void RegisterDialog(std::int32_t dialogId, DialogRunner runner);

    // The main window while it exists.
    MainWindow* Window() const { return window_.get(); }

    // Runs the event loop until the quit is posted and returns its exit code; at once when it was
    // posted before the loop started.
    int RunEventLoop();

    bool HandOverToRunningCopy() override;
    bool CreateMainWindow() override;
    void ShowMainWindow(std::int32_t showCommand) override;
    void DestroyMainWindow() override;
    Rect ClientRect() override;
    Rect WindowRect() override;
    std::optional<WindowPlacement> MainWindowPlacement() override;
    void PlaceMainWindow(const WindowPlacement& placement) override;
    DrawSurface* GetMainSurface() override;
    void ReleaseMainSurface() override;
    void InvalidateRect(const Rect* rect) override;
    void UpdateWindow() override;
    bool CreateCommandBar() override;
    void DestroyCommandBar() override;
    std::int32_t CommandBarHeight() override;
    void CheckMenuItem(std::uint32_t command, bool checked) override;
    bool IsMenuItemChecked(std::uint32_t command) override;
    void EnableMenuItem(std::uint32_t command, bool enabled) override;
    void CheckMenuRadioItem(std::uint32_t first, std::uint32_t last,
                            std::uint32_t command) override;
    void UseColours(const Palette& colours) override;
    bool CreateScrollBar(ScrollBarId bar, std::int32_t x, std::int32_t y) override;
    void SetScrollInfo(ScrollBarId bar, const ScrollBarInfo& info) override;
    void MoveScrollBar(ScrollBarId bar, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) override;
    std::int32_t VerticalScrollBarWidth() override;
    std::int32_t RunDialog(std::int32_t dialogId, std::int32_t param,
                           PaneSettings* settings) override;
    bool OpenAddress(const std::u16string& address) override;
    void PostQuitMessage(std::int32_t exitCode) override;

  private:
    void AnswerSecondStart();

    MainWindowEvents& events_;
    QtWindowServicesOptions options_;
    std::unique_ptr<MainWindow> window_;
    // A destroyed window is hidden and kept until the end: it may be destroyed from inside one of
    // its own event handlers.
    std::unique_ptr<MainWindow> destroyedWindow_;
    std::map<std::int32_t, DialogRunner> dialogs_;

    enum class HandOver { NotAsked, HandedOver, FirstCopy };
    HandOver handOver_ = HandOver::NotAsked;

    bool quitPosted_ = false;
    int quitCode_ = 0;
};
