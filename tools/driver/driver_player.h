#pragma once
// Plays driver steps on the running reader through its Qt window, the way a user's input arrives:
// menu actions and tool buttons are triggered, keys and taps are sent as Qt events to the widget
// under them, scroll-bar requests go through the bars' own actions.

#include <string>
#include <vector>

#include "driver_script.h"

class ReaderSession;

// Plays every step; false with *error at the first that cannot be played.
bool PlayDriverSteps(ReaderSession& session, const std::vector<DriverStep>& steps,
                     std::string* error);
