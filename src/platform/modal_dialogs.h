#pragma once
// The program's modal dialogs while they run. A dialog enters the list for the time it runs (a
// ModalDialogScope around its exec()) and gets a WindowHandle, by which the logic names it as the
// owner of a message box. The driver plays its steps in the newest one that is shown: keys, taps
// and resizes go to its widget, scroll requests to its own scroll bar, OK and Cancel to its accept
// and reject, and a dialog may take steps of its own.

#include <QDialog>
#include <QScrollBar>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/message_box.h"

class ModalDialog {
  public:
    virtual ~ModalDialog() = default;

    virtual QDialog& Dialog() = 0;

    // A request on the dialog's own vertical scroll bar, by the handheld's scroll codes (position:
    // the thumb's, for codes 4 and 5). False when the dialog has no such bar.
    virtual bool Scroll(std::uint32_t code, std::int32_t position);
    // A step of the dialog's own (app/dialog_steps.h), as written. False when it is not one of
    // this dialog's or cannot be played now (a face or size that is not listed).
    virtual bool PlayStep(const std::string& step);
    // What the driver prints about the dialog after its title, one "name: value" line each.
    virtual void PrintState(std::ostream& out);
};

// Keeps a dialog in the list of running dialogs from construction to destruction.
class ModalDialogScope {
  public:
    explicit ModalDialogScope(ModalDialog& dialog);
    ~ModalDialogScope();
    ModalDialogScope(const ModalDialogScope&) = delete;
    ModalDialogScope& operator=(const ModalDialogScope&) = delete;

    WindowHandle Handle() const { return handle_; }

  private:
    WindowHandle handle_;
};

// The newest running dialog that is shown; none when there is none.
ModalDialog* TopModalDialog();

// Every running dialog, oldest first.
std::vector<ModalDialog*> RunningModalDialogs();

// Plays a scroll-bar request (the handheld's scroll codes) on a Qt bar through its own actions, as
// a user's click or drag would arrive. False for a code it does not know.
bool TriggerScrollCode(QScrollBar& bar, std::uint32_t code, std::int32_t position);

// The widget a handle stands for: mainWindow for the main window's handle, a running dialog's
// widget for its handle, none for any other.
QWidget* WidgetForHandle(WindowHandle handle, QWidget* mainWindow);
