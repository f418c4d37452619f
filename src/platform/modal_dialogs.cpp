/*
 * Keeps the program's running modal dialogs in one process-wide list, oldest first, each paired
 * with a handle from a counter that only rises. A ModalDialogScope adds its dialog when built and
 * removes the entry with its own handle when destroyed. TopModalDialog reads the list from the
 * newest end, while RunningModalDialogs and WidgetForHandle read it from the oldest.
 * TriggerScrollCode is separate from the list: it turns the handheld's scroll codes into a
 * QScrollBar's own actions.
 */
#include "platform/modal_dialogs.h"

#include <algorithm>

#include "app/event_codes.h"

namespace {

struct RunningDialog {
    ModalDialog* dialog;
    WindowHandle handle;
};

// A function-local static is built on its first call, so the list exists before the first scope
// adds to it, whatever order the statics are initialised in.
std::vector<RunningDialog>& Running() {
    static std::vector<RunningDialog> running;
    return running;
}

// Handles 0 and 1 are none and the main window; dialogs count on from there and are never reused
// within a run, so a stale handle finds nothing.
std::int32_t nextId = WindowHandle::MainWindow.id + 1;

}  // namespace

bool ModalDialog::Scroll(std::uint32_t, std::int32_t) {
    return false;
}

bool ModalDialog::PlayStep(const std::string&) {
    return false;
}

void ModalDialog::PrintState(std::ostream&) {}

// The handle is taken before the push, so the first dialog of a run gets MainWindow.id + 1, the
// next MainWindow.id + 2, and so on.
ModalDialogScope::ModalDialogScope(ModalDialog& dialog) : handle_{nextId++} {
    Running().push_back({&dialog, handle_});
}

// Removal goes by handle, not by position, so scopes that end out of order each take out only
// their own entry; handles are unique, so at most one entry goes.
ModalDialogScope::~ModalDialogScope() {
    auto& running = Running();
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [this](const RunningDialog& r) { return r.handle == handle_; }),
                  running.end());
}

// Running dialogs that are not visible are skipped, so an older visible dialog can be the top one
// while a newer one is hidden.
ModalDialog* TopModalDialog() {
    const auto& running = Running();
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (it->dialog->Dialog().isVisible()) return it->dialog;
    return nullptr;
}

std::vector<ModalDialog*> RunningModalDialogs() {
    std::vector<ModalDialog*> dialogs;
    for (const RunningDialog& r : Running()) dialogs.push_back(r.dialog);
    return dialogs;
}

// The main window's handle is checked before the list; a handle whose scope has ended matches no
// entry and gives null.
QWidget* WidgetForHandle(WindowHandle handle, QWidget* mainWindow) {
    if (handle == WindowHandle::MainWindow) return mainWindow;
    for (const RunningDialog& r : Running())
        if (r.handle == handle) return &r.dialog->Dialog();
    return nullptr;
}

// Only the two thumb codes use position. Line and page codes move by the bar's own singleStep and
// pageStep, and triggerAction emits actionTriggered as a user's action would.
bool TriggerScrollCode(QScrollBar& bar, std::uint32_t code, std::int32_t position) {
    switch (code) {
        case kSbLineUp:
            bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case kSbLineDown:
            bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case kSbPageUp:
            bar.triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        case kSbPageDown:
            bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
            return true;
        case kSbTop:
            bar.triggerAction(QAbstractSlider::SliderToMinimum);
            return true;
        case kSbBottom:
            bar.triggerAction(QAbstractSlider::SliderToMaximum);
            return true;
        case kSbThumbPosition:
            // A thumb moved without being held: a final position.
            bar.setSliderPosition(position);
            return true;
        case kSbThumbTrack:
            // Held, dragged (the bar reports tracking), and let go.
            bar.setSliderDown(true);
            bar.setSliderPosition(position);
            bar.setSliderDown(false);
            return true;
        default:
            return false;
    }
}
