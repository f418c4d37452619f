#pragma once
// What every pane shares with the rest of the program for turning codes into display text: the
// one reusable conversion buffer, the character layout and Reverse option in force, and the
// colours everything is drawn in. The program keeps one of these for its whole life and updates
// it whenever the layout (FontAsciiBase), the Reverse option or the night colours change; panes
// and dialogs only borrow it.

#include "textpane/display_text.h"
#include "textpane/palette.h"

struct DisplayContext {
    ConversionBuffer conversion;
    ConversionBuffer shownAs;  // under layout 128, what the conversion's units stand for
    DisplayOptions options{1488, false};
    Palette colours = kDayPalette;
};
