#pragma once
// Plays driver steps on the running reader through its Qt windows, the way a user's input arrives:
// menu actions and tool buttons are triggered, keys and taps are sent as Qt events to the widget
// under them, scroll-bar requests go through the bars' own actions. While a modal dialog is open,
// keys, taps and resizes go to it, and its own steps (OK, Cancel, its scroll bar, steps it
// defines) are played on it.

#include <functional>
#include <string>
#include <vector>

#include "driver_script.h"

class DriverMessageBox;
class ReaderSession;
class QImage;

// Plays the steps one per turn of the event loop, so that the steps after one that opens a modal
// dialog are played inside the dialog's own loop. Calls done once: after the last step with an
// empty error, or at the first step that cannot be played with what is wrong. done may be called
// while a dialog is still open.
// afterStep, when given, runs after each step has played (and any dialog it opened is running),
// before the next one.
void PlayDriverSteps(ReaderSession& session, DriverMessageBox& boxes, std::vector<DriverStep> steps,
                     std::function<void(const std::string& error)> done,
                     std::function<void(const DriverStep&)> afterStep = {});

// The program a "secondstart" step runs as a later copy of the reader (none: the step cannot be
// played).
void SetSecondCopyProgram(std::string path);

// Plays one step at once; false when it cannot be played.
bool PlayDriverStep(ReaderSession& session, DriverMessageBox& boxes, const DriverStep& step);

// A picture of the main window with every open dialog drawn over it where it stands.
QImage GrabReaderWindows(ReaderSession& session);

// Closes every open dialog as its Cancel would, newest first.
void CancelOpenDialogs();
