#pragma once
// SIGTERM, SIGINT and SIGHUP end the reader the way its close button does, so that a session
// logout or a plain `kill` still saves the settings. The signal handler only writes a byte to a
// pipe; the event loop picks it up and runs the callback on the GUI thread.

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

class TerminationSignals : public QObject {
  public:
    // onSignal runs once per signal received. Only one object may exist at a time.
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

  private:
    std::function<void()> onSignal_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};
