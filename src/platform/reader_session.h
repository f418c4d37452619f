#pragma once
// One run of the reader on Qt: the program-wide state, the window services and the message boxes,
// put together the same way for the program and for the driver that steers it in tests.

#include <memory>

#include "app/app_state.h"
#include "platform/app_window_events.h"
#include "platform/qt_message_box.h"
#include "platform/qt_window_services.h"

class ReaderSession {
  public:
    explicit ReaderSession(QtWindowServicesOptions options);
    ~ReaderSession();
    ReaderSession(const ReaderSession&) = delete;
    ReaderSession& operator=(const ReaderSession&) = delete;

    // True when another copy is running and has been told of this start: end without touching
    // the settings. Ask before the settings store is installed.
    bool HandOverToRunningCopy() { return services_.HandOverToRunningCopy(); }

    // Start-up, the event loop and the ordered shutdown; returns the exit code. beforeLoop runs
    // once the main window is up, just before the event loop starts.
    int Run(const std::function<void()>& beforeLoop = {});

    AppState& App() { return *app_; }
    QtWindowServices& Services() { return services_; }
    MainWindowEvents& Events() { return events_; }

  private:
    std::unique_ptr<AppState> app_;
    AppWindowEvents events_;
    QtWindowServices services_;
    QtMessageBoxService boxes_;
};
