/*
 * Holds the index dialog's handlers, which work on IndexDialogState for a window the platform
 * layer drives. IndexDialogInit builds the list, and its MoveWindow call brings the first
 * IndexDialogSize. Every later event goes through the list functions of the index modules and then
 * through UpdateIndexScrollBar, so the bar keeps following topLine. The result starts as the
 * lesson the dialog was opened with and changes only when an entry is chosen or Cancel makes it 0.
 * IndexDialogDestroy frees the list, after which the handlers find no list to work on.
 */
#include "index/index_dialog.h"

#include "app/desktop_keys.h"
#include "app/event_codes.h"
#include "core/ui_text.h"
#include "index/bookmarks.h"
#include "index/index_boxes.h"
#include "index/index_focus.h"
#include "index/index_load.h"
#include "index/index_paint.h"
#include "textpane/paint.h"

namespace {

// Size, Paint, KeyDown, Tap and VScroll return at once when this is true. Command and
// UpdateIndexScrollBar test only the window.
bool Ended(const IndexDialogState& state) {
    return !state.window || (state.app && state.app->ShutDownRan);
}

// For example, a client area 240 wide with a 12-pixel bar gives a list rectangle whose right edge
// is 228.
Rect ListRect(IndexDialogState& state) {
    Rect r = state.window->ClientRect();
    r.right -= state.window->VerticalScrollBarWidth();
    return r;
}

// Left, Right, Space and Enter on the focused item: Left collapses a heading, Right expands it,
// Space and Enter toggle it; Enter on an entry chooses its lesson. False when there is no focus
// or the key does nothing there.
bool FocusedItemKey(IndexDialogState& state, std::uint32_t virtualKey) {
    IndexList* list = state.list.get();
    if (!list) return false;
    // The items are rebuilt on each key, because toggling a heading changes which lines are shown.
    const std::vector<IndexItem> items = ShownIndexItems(*list);
    const int focused = FocusedIndexItem(*list, items);
    if (focused < 0) return false;
    const IndexItem& item = items[static_cast<std::size_t>(focused)];
    if (!item.heading) {
        // Enter is the only key that acts on a non-heading, and only when the item has kIdEntry.
        // Returning false lets the caller treat the key as unhandled.
        if (virtualKey != kVkReturn || !(item.id & kIdEntry)) return false;
        state.result = static_cast<std::uint16_t>(item.id & kIdNumber);
        state.window->EndDialog(kDialogOk);
        return true;
    }
    // Left asks for collapsed, Right for expanded, and Space or Enter for the opposite of the
    // current state. Right on an already expanded heading toggles nothing but still returns true,
    // so the key counts as handled.
    const bool wanted = virtualKey == kVkLeft    ? false
                        : virtualKey == kVkRight ? true
                                                 : !item.expanded;
    if (wanted != item.expanded) {
        // The section is toggled through the heading's first line.
        ToggleIndexSection(list, item.first);
        UpdateIndexScrollBar(state);
    }
    return true;
}

}  // namespace

std::u16string IndexDialogTitle() {
    return UiText("IndexDialog", "Choose Section");
}

void IndexDialogInit(IndexDialogState& state, AppState& app, IndexDialogWindow& window,
                     DrawSurface* surface, std::uint16_t lesson, const PaneSettings& settings) {
    // The state is reset first, so a state reused from an earlier dialog keeps no old list or
    // window.
    state = IndexDialogState{};
    state.result = lesson;
    state.app = &app;
    state.settings = settings;
    state.window = &window;
    state.surface = surface;
    // The client rectangle must be set before LoadIndex, which receives its address.
    state.client = ListRect(state);
    state.list = LoadIndex(app, surface, &state.client, state.settings, state.result);
    UpdateIndexScrollBar(state);
    window.MoveWindow(app.DialogWidth, app.DialogHeight);
}

void IndexDialogSize(IndexDialogState& state, std::int32_t width, std::int32_t height) {
    if (Ended(state)) return;
    state.client = ListRect(state);
    IndexList* list = state.list.get();
    if (!list) return;
    // The expansion is saved before the relayout and restored after it, so headings stay collapsed
    // or expanded as they were.
    const ExpansionSnapshot shown = SaveIndexExpansion(list);
    ResizeIndexList(list, width, height);
    RestoreIndexExpansion(list, shown.get());
    // Ended is tested again after the relayout, so nothing is painted if the run shut down in the
    // meantime.
    if (Ended(state)) return;
    // A taller list needs fewer lines above its first drawn one: past maxTop the page would end
    // in blank rows and the bar's thumb would stand beyond its range.
    if (list->topLine > list->maxTop) list->topLine = list->maxTop;
    PaintIndexList(list, true);
    UpdateIndexScrollBar(state);
}

void IndexDialogPaint(IndexDialogState& state) {
    if (Ended(state)) return;
    if (state.surface && !state.list) {
        // No list could be made: an empty page (white by day).
        const Rect r = state.client;
        // Without an app, the day palette's paper colour is used.
        const Palette& colours = state.app ? state.app->Display.colours : kDayPalette;
        FillPaneColour(*state.surface, PaneBox{r.left, r.top, r.right - r.left, r.bottom - r.top},
                       colours.paper);
        return;
    }
    PaintIndexList(state.list.get(), true);
}

bool IndexDialogKeyDown(IndexDialogState& state, std::uint32_t virtualKey) {
    if (Ended(state)) return false;
    IndexList* list = state.list.get();
    std::int32_t delta = 0;
    // Page Up and Page Down scroll by one line, not by a page. Up and Down pass state.result,
    // which MoveIndexFocus uses only to place a focus that is not yet set.
    switch (virtualKey) {
        case kVkPrior:
            delta = -1;
            break;
        case kVkNext:
            delta = 1;
            break;
        case kVkUp:
        case kVkDown:
            if (!MoveIndexFocus(list, virtualKey == kVkDown ? 1 : -1, state.result)) return false;
            UpdateIndexScrollBar(state);
            return true;
        case kVkLeft:
        case kVkRight:
        case kVkSpace:
        case kVkReturn:
            return FocusedItemKey(state, virtualKey);
        default:
            return false;
    }
    ScrollIndexList(list, delta);
    UpdateIndexScrollBar(state);
    return true;
}

// Command codes other than OK and Cancel are ignored. Ended is not tested here, so both buttons
// still close the dialog after a shutdown.
void IndexDialogCommand(IndexDialogState& state, std::int32_t command) {
    if (!state.window) return;
    if (command == kDialogOk) {
        state.window->EndDialog(kDialogOk);
    } else if (command == kDialogCancel) {
        state.result = 0;
        state.window->EndDialog(kDialogCancel);
    }
}

void IndexDialogTap(IndexDialogState& state, std::int32_t x, std::int32_t y) {
    if (Ended(state)) return;
    // A positive hit is taken as the chosen lesson. A negative one only refreshes the scroll bar,
    // and 0 does nothing.
    const std::int32_t hit = HitTestIndex(state.list.get(), x, y);
    if (hit > 0) {
        state.result = static_cast<std::uint16_t>(hit);
        if (state.window) state.window->EndDialog(kDialogOk);
    } else if (hit < 0) {
        UpdateIndexScrollBar(state);
    }
}

void IndexDialogVScroll(IndexDialogState& state, std::uint32_t code, std::int32_t position) {
    if (Ended(state) || !state.list) return;
    const std::int32_t delta = IndexScrollDelta(*state.list, code, position);
    // A zero delta returns without scrolling, painting or touching the bar.
    if (delta == 0) return;
    ScrollIndexList(state.list.get(), delta);
    UpdateIndexScrollBar(state);
}

void IndexDialogDestroy(IndexDialogState& state) {
    state.list.reset();
    // Only the list and the surface are cleared; the window and app pointers stay.
    state.surface = nullptr;
}

void UpdateIndexScrollBar(IndexDialogState& state) {
    if (!state.window) return;
    const IndexList* list = state.list.get();
    // Without a list, the bar shows the range 0 to 0 with its thumb at 0.
    state.window->SetScrollInfo(
        ScrollBarInfo{0, list ? list->maxTop : 0, list ? list->topLine : 0});
}

void InstallIndexHooks(AppHooks& hooks) {
    hooks.loadIndexBitmaps = [](AppState& app) { return LoadIndexBitmaps(app); };
    InstallBookmarkHooks(hooks);
}
