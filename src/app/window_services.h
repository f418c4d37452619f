#pragma once
// What the application logic needs from the window system: the main window and its drawing
// surface, the command strip with its menu marks, the two scroll bars, modal dialogs, the browser
// and the posted quit. The Qt layer implements it; tests use a fake that records the calls.
// Message boxes go through core/message_box.h instead.
//
// Every call is made on the user-interface thread. None of them calls back into the application
// logic, except that RunDialog runs a nested event loop, during which the main window goes on
// receiving size and paint events.

#include <cstdint>
#include <optional>
#include <string>

// The drawing header and the settings record's header both define the face-name length; the
// pane's include of the settings record renames the second, so either order of later includes
// works once this header has been read.
#include "settings/pane_settings.h"
#include "settings/window_placement.h"
#include "textpane/draw_surface.h"
#include "textpane/palette.h"

// The main window's two scroll bars. None stands for a scroll bar that does not exist.
enum class ScrollBarId : std::int32_t { None = 0, Top = 1, Bottom = 2 };

// What a scroll bar shows: its range and thumb position, in pane rows.
struct ScrollBarInfo {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t position = 0;
};

// Dialogs run through RunDialog, by their resource numbers.
inline constexpr std::int32_t kDialogAbout = 103;
inline constexpr std::int32_t kDialogFont = 105;
inline constexpr std::int32_t kDialogSearch = 115;
inline constexpr std::int32_t kDialogIndex = 118;
inline constexpr std::int32_t kDialogVerse = 150;  // Go to Verse

// RunDialog results. A dialog that is not available yet returns kDialogNone at once.
inline constexpr std::int32_t kDialogNone = 0;
inline constexpr std::int32_t kDialogOk = 1;      // IDOK
inline constexpr std::int32_t kDialogCancel = 2;  // IDCANCEL

// Show commands for ShowMainWindow.
inline constexpr std::int32_t kShowNormal = 1;  // SW_SHOWNORMAL

class WindowServices {
  public:
    virtual ~WindowServices() = default;

    // --- Single instance ---
    // Looks for a running copy of the program. When there is one it is signalled (it opens its
    // index when its main window is in front, or comes to the front when another program is in
    // front), and the result is true: this copy must end at once without touching any setting.
    virtual bool HandOverToRunningCopy() = 0;

    // --- Main window ---
    // Creates the main window (title "Kelvane (Orlimet)", not shown yet). False when it cannot be.
    virtual bool CreateMainWindow() = 0;
    // Shows the main window with a show command and paints it at once.
    virtual void ShowMainWindow(std::int32_t showCommand) = 0;
    // Closes and destroys the main window. Called after the destruction handling has run (the
    // panes are freed and the surface released); the platform does not call back into the
    // application for it. Every route that closes the window (the close button too) goes through
    // DestroyMainWindow(AppState&) in startup.h, which ends here.
    virtual void DestroyMainWindow() = 0;
    // Client rectangle (left 0, top 0, right = width, bottom = height), command strip included.
    virtual Rect ClientRect() = 0;
    // Outer rectangle of the main window in screen coordinates, frame included.
    virtual Rect WindowRect() = 0;
    // Where the main window stands and its client size (for a maximised or minimised window, the
    // place it goes back to); none without a window. A desktop addition, kept at exit.
    virtual std::optional<WindowPlacement> MainWindowPlacement() { return std::nullopt; }
    // Moves and sizes the main window, before it is shown, to where it was last closed, unless
    // that would put it off every screen or the platform keeps the size it was asked for.
    virtual void PlaceMainWindow(const WindowPlacement& /*placement*/) {}
    // The surface both panes and the lower frame draw on: the main window's backing image, in
    // client coordinates. Held from creation until ReleaseMainSurface; none when unavailable.
    // The surface must stay valid until then: the panes' fonts are deleted through it.
    virtual DrawSurface* GetMainSurface() = 0;
    virtual void ReleaseMainSurface() = 0;
    // Marks a part of the client area (none: all of it) for copying to the screen, and copies
    // what is marked at once.
    virtual void InvalidateRect(const Rect* rect) = 0;
    virtual void UpdateWindow() = 0;

    // --- Command strip (menu bar, six tool buttons with tooltips, close button) ---
    virtual bool CreateCommandBar() = 0;
    virtual void DestroyCommandBar() = 0;
    // Height in pixels of the command strip at the top of the client area: k.
    virtual std::int32_t CommandBarHeight() = 0;

    // --- Menu marks, by command id ---
    // Marks change only through these calls: a checkable menu item must not invert its own mark
    // when chosen, since the Reverse command reads the mark to learn the new state.
    virtual void CheckMenuItem(std::uint32_t command, bool checked) = 0;
    virtual bool IsMenuItemChecked(std::uint32_t command) = 0;
    // Puts the radio mark on command and takes it off every other item from first to last.
    virtual void CheckMenuRadioItem(std::uint32_t first, std::uint32_t last,
                                    std::uint32_t command) = 0;
    // Greys a menu item (enabled false) or makes it choosable again.
    virtual void EnableMenuItem(std::uint32_t /*command*/, bool /*enabled*/) {}

    // The colours the panes are drawn in from now on; the window's own parts (command strip,
    // scroll bars) may follow them. Nothing by default.
    virtual void UseColours(const Palette&) {}

    // --- Scroll bars (vertical, children of the main window) ---
    // Creates the bar at (x, y) with the platform's default size. False when it cannot be.
    virtual bool CreateScrollBar(ScrollBarId bar, std::int32_t x, std::int32_t y) = 0;
    // Sets range and position and redraws the bar. No page size is set.
    virtual void SetScrollInfo(ScrollBarId bar, const ScrollBarInfo& info) = 0;
    // Moves and sizes the bar in client coordinates and redraws it.
    virtual void MoveScrollBar(ScrollBarId bar, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height) = 0;
    // Width in pixels of a vertical scroll bar: s.
    virtual std::int32_t VerticalScrollBarWidth() = 0;

    // --- Modal dialogs, owned by the main window ---
    // Runs dialog dialogId and returns its result when it closes:
    // - kDialogIndex: param is the current lesson, settings the display font; returns the chosen
    //   lesson, or 0 when cancelled.
    // - kDialogFont: edits *settings in place; returns kDialogOk or kDialogCancel.
    // - kDialogSearch, kDialogAbout, kDialogVerse: param 0; the result is not used.
    // A dialog that does not exist yet returns kDialogNone without showing anything.
    virtual std::int32_t RunDialog(std::int32_t dialogId, std::int32_t param,
                                   PaneSettings* settings) = 0;

    // --- Shell ---
    // Hands a web address to the user's browser. False when that fails.
    virtual bool OpenAddress(const std::u16string& address) = 0;

    // --- Event loop ---
    // Asks the event loop to end with exitCode once the current event has been handled. Posted,
    // not immediate: it may come from inside a handler or a nested dialog loop.
    virtual void PostQuitMessage(std::int32_t exitCode) = 0;
};
