#pragma once
// What every pane shares with the rest of the program for turning codes into display text: the
// one reusable conversion buffer, and the character layout and Reverse option in force. The
// program keeps one of these for its whole life and updates its options whenever the layout
// (FontAsciiBase) or the Reverse option changes; panes and dialogs only borrow it.

#include "textpane/display_text.h"

struct DisplayContext {
    ConversionBuffer conversion;
    ConversionBuffer shownAs;  // under layout 128, what the conversion's units stand for
    DisplayOptions options{1488, false};
};
