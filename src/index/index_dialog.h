#pragma once
// The "Choose Section" dialog's logic: its state and its handling of the window's events. The
// platform layer shows the window (a modal window over the main window with a vertical scroll bar,
// OK and Cancel) and hands its events here; everything the dialog does is decided here.

#include <cstdint>
#include <string>

#include "app/app_state.h"
#include "index/index_list.h"

// The dialog's title, "Choose Section" in the user's language.
std::u16string IndexDialogTitle();

// What the logic asks of the dialog's window.
class IndexDialogWindow {
  public:
    virtual ~IndexDialogWindow() = default;
    // The client area, left 0 and top 0, the scroll bar not included.
    virtual Rect ClientRect() = 0;
    virtual std::int32_t VerticalScrollBarWidth() = 0;
    // Range 0 to maximum, thumb at position, no page size.
    virtual void SetScrollInfo(const ScrollBarInfo& info) = 0;
    // Gives the window its full size: width x height over the main window's client area.
    virtual void MoveWindow(std::int32_t width, std::int32_t height) = 0;
    // Ends the dialog with IDOK (1) or IDCANCEL (2).
    virtual void EndDialog(std::int32_t code) = 0;
};

struct IndexDialogState {
    std::uint16_t result = 0;  // the lesson to hand back; the one opened with until chosen
    // The program: once it has shut down (memory ran out), the list's borrowed box pictures are
    // gone and the handlers do nothing more.
    const AppState* app = nullptr;
    IndexDialogWindow* window = nullptr;
    DrawSurface* surface = nullptr;
    Rect client{0, 0, 0, 0};  // right edge moved left by the scroll bar's width
    IndexListHandle list;
    PaneSettings settings{};
};

// Builds the list on the surface and asks for the full size (which brings IndexDialogSize).
void IndexDialogInit(IndexDialogState& state, AppState& app, IndexDialogWindow& window,
                     DrawSurface* surface, std::uint16_t lesson, const PaneSettings& settings);
// The client area is now width x height: lays the list out again keeping what was shown, brings
// topLine within the new maxTop, paints.
void IndexDialogSize(IndexDialogState& state, std::int32_t width, std::int32_t height);
// Paints the list, erasing first.
void IndexDialogPaint(IndexDialogState& state);
// Page Up moves one line back, Page Down one line on. Up and Down move the focused item (the
// first one shows the focus), scrolling as needed; Left collapses and Right expands the focused
// heading, Space toggles it; Enter toggles a focused heading or chooses a focused entry's lesson.
// False for any other key, and for Left, Right, Space and Enter without a focus.
bool IndexDialogKeyDown(IndexDialogState& state, std::uint32_t virtualKey);
// IDOK keeps the lesson; IDCANCEL makes the result 0. Both end the dialog.
void IndexDialogCommand(IndexDialogState& state, std::int32_t command);
// A tap: an entry ends the dialog with its lesson; a heading toggles.
void IndexDialogTap(IndexDialogState& state, std::int32_t x, std::int32_t y);
// A scroll-bar request (the handheld's codes; position: the thumb's for codes 4 and 5).
void IndexDialogVScroll(IndexDialogState& state, std::uint32_t code, std::int32_t position);
// Frees the list.
void IndexDialogDestroy(IndexDialogState& state);
// Shows topLine within 0 to maxTop on the scroll bar.
void UpdateIndexScrollBar(IndexDialogState& state);

// Puts the index's start-up step (the box pictures) and the bookmark operations into the shell's
// hooks.
void InstallIndexHooks(AppHooks& hooks);
