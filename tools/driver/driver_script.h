#pragma once
// The steps the driver plays on the reader, one per argument or script line:
//
//   command:N        a menu command or tool button (decimal), e.g. command:109
//   key:K            a key press: PageUp, PageDown, Up, Down, Left, Right, Return, the desktop's
//                    Home, End, Space, F1, F3, or a virtual-key code (0x22 or 34) of a key the
//                    driver can press: Backspace, Tab, Return, Escape, Space, Page Up/Down, End,
//                    Home, the arrows, Delete, F1, F3, A-Z, 0-9, Plus, Equals, Minus; with
//                    "Ctrl+", "Shift+" and "Alt+" in front it is pressed with those held, and a
//                    single letter or digit there is that key: key:Ctrl+Plus, key:Ctrl+0,
//                    key:Alt+Left
//   tap:X,Y          a tap at client coordinates
//   scroll:BAR,CODE  a scroll-bar request on "top" or "bottom": 0 line up, 1 line down, 2 page up,
//   scroll:BAR,4,POS 3 page down, 6 top, 7 bottom; 4 with a thumb position, 5 a thumb dragged to
//   scroll:BAR,5,POS a position and let go
//   resize:WxH       a new client size
//   drag:X0,Y0,X1,Y1 a left-button press at X0,Y0, moved to X1,Y1 and let go: selects text
//   shifttap:X,Y     a Shift+click: the selection's far end moves there
//   copy             Ctrl+C: the selection to the clipboard
//   copyplain        the context menu's "Copy without points"
//   selectall:X,Y    the context menu's "Select All" for the pane at X,Y
//   wheel:X,Y,DELTA  the mouse wheel turned over X,Y by DELTA eighths of a degree (120 a notch,
//                    positive away from the user)
//   back, forward    the mouse's back or forward button pressed over the window
//   secondstart      a later copy of the reader is started (the driver's --reader) and hands over
//                    to this one; the next step waits until it has ended
//   pdf:PATH         File > Export PDF to the file PATH, without the file dialog
//   menu:N           the strip's N-th menu (0 File, 1 Go, 2 Bottom) opened and left open, for a
//                    picture on a real display (--screen); the next step closes it first
//
// While a modal dialog is open, keys, taps and resizes go to the dialog instead, and:
//
//   scroll:dialog,CODE[,POS]  a request on the dialog's own scroll bar, codes as above
//   ok, cancel       the dialog's accept and cancel actions (Enter, Escape or the close box)
//   dialog:STEP      a step of the dialog's own (app/dialog_steps.h lists them)
//   answer:A         the answer to the next message box: yes, no, cancel or ok
//
// In a script, blank lines and lines starting with '#' are skipped.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct DriverStep {
    enum class Kind {
        Command,
        Key,
        Tap,
        Scroll,
        Resize,
        Ok,
        Cancel,
        DialogStep,
        Answer,
        Drag,
        ShiftTap,
        Copy,
        CopyWithoutPoints,
        SelectAll,
        Wheel,
        SecondStart,
        MouseBack,
        MouseForward,
        Pdf,
        Menu
    };
    Kind kind = Kind::Command;
    std::uint32_t code = 0;  // command, virtual key, scroll request, answer (MessageAnswer), menu
    std::uint32_t modifiers = 0;  // key: kModShift, kModControl and kModAlt of desktop_keys.h
    bool bottomBar = false;       // scroll: the lower pane's bar
    bool dialogBar = false;       // scroll: the open dialog's bar
    std::int32_t x = 0;           // tap x, thumb position, or width
    std::int32_t y = 0;           // tap y, or height
    std::int32_t x1 = 0;          // drag: where the pointer is let go; wheel: the delta
    std::int32_t y1 = 0;
    std::string text;        // the step as written
    std::string dialogStep;  // dialog: what follows "dialog:"
    std::string path;        // pdf: the file written
};

// Whether the driver can press the key with this virtual-key code; a step with any other code is
// rejected when it is read.
bool IsPlayableVirtualKey(std::uint32_t key);

// The step, or none with *error saying what is wrong.
std::optional<DriverStep> ParseDriverStep(const std::string& text, std::string* error);

// Every step of a script; none with *error naming the line at the first bad one.
std::optional<std::vector<DriverStep>> ParseDriverScript(std::istream& in, std::string* error);

// Width and height from "WxH"; false when malformed or not positive.
bool ParseSize(const std::string& text, std::int32_t* width, std::int32_t* height);
