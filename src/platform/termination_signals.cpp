/*
 * Turns termination signals into a callback on the GUI thread through a pipe: the handler writes
 * one byte, and a notifier on the read end drains it and calls the callback.
 */
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler gets no object, so it reaches the pipe through this; -1 when none.
int writeEnd = -1;

void OnSignal(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    // Without a pipe no handler is installed and the signals keep their default action.
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Every waiting byte is drained, so signals arriving together run the callback once.
        while (read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        if (onSignal_) onSignal_();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    // Defaults come back before the pipe closes, so no handler writes to a closed descriptor.
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
    notifier_.reset();
    writeEnd = -1;
    for (int fd : pipe_)
        if (fd >= 0) close(fd);
}
