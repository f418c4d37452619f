#include "app/input.h"

#include <cstdlib>

#include "app/event_codes.h"
#include "app/history.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "app/text_selection.h"
#include "settings/flags.h"
#include "textpane/scroll.h"

namespace {

// Page Up/Up (direction -1) and Page Down/Down (+1) move the key pane by a page of the size the
// Flags key-page field asks for.
void PageByKey(AppState& app, std::int32_t direction) {
    TextPane* pane = KeyPane(app);
    if (!pane) return;
    const std::int32_t rows = KeyPageRows(app.Flags, pane->drawnRows);
    if (ScrollPane(pane, direction * rows, kScrollNoPaint, true) != kScrollNotMoved)
        RepaintPanes(app, pane == app.TopPane.get() ? kRepaintTopScrolled : kRepaintBottomKey);
    UpdateScrollBar(app, app.ActiveScrollBar);
}

// Rows a scroll-bar request moves the pane. Bar paging ignores the Flags page sizes.
std::int32_t ScrollBarRows(const TextPane& pane, std::uint32_t code, std::int16_t position) {
    switch (code) {
        case kSbLineUp:
            return -1;
        case kSbLineDown:
        case kSbBottom:  // one row, like a line down; not to the end
            return 1;
        case kSbPageUp:
            return -PageStep(pane.drawnRows - 1);
        case kSbPageDown:
            return PageStep(pane.drawnRows - 1);
        case kSbThumbPosition:
        case kSbThumbTrack:
            return std::int32_t{position} - pane.topRow;
        case kSbTop:
            return -std::int32_t{pane.topRow};
        default:
            return 0;
    }
}

}  // namespace

int HandleKeyDown(AppState& app, std::uint32_t key) {
    switch (key) {
        case kVkReturn:
            if (app.SearchString[0] != 0 && app.Hooks.searchNext) app.Hooks.searchNext(app);
            return 0;
        case kVkPrior:
        case kVkUp:
            PageByKey(app, -1);
            return 0;
        case kVkNext:
        case kVkDown:
            PageByKey(app, 1);
            return 0;
        case kVkLeft:
            StepLesson(app, WindowHandle::MainWindow, kPreviousArticle);
            return 0;
        case kVkRight:
            StepLesson(app, WindowHandle::MainWindow, kNextArticle);
            return 0;
        default:
            return 1;
    }
}

int HandleVScroll(AppState& app, ScrollBarId bar, std::uint32_t code, std::int16_t position) {
    TextPane* pane = nullptr;
    RepaintFlags flags = 0;
    if (bar != ScrollBarId::None && bar == app.BottomScrollBar) {
        app.ActiveScrollBar = app.BottomScrollBar;
        pane = app.BottomPane.get();
        flags = kRepaintBottomBar;
    } else {
        app.ActiveScrollBar = app.TopScrollBar;
        pane = app.TopPane.get();
        flags = kRepaintTopScrolled;
    }
    app.ActivePane = pane;
    if (!pane) return 1;

    const std::int32_t rows = ScrollBarRows(*pane, code, position);
    if (rows == 0) return 1;
    if (ScrollPane(pane, rows, kScrollNoPaint, true) != kScrollNotMoved) RepaintPanes(app, flags);
    UpdateScrollBar(app, app.ActiveScrollBar);
    return 1;
}

void HandleTap(AppState& app, std::uint16_t x, std::uint16_t y) {
    if (!app.TopPane) return;
    DropSelections(app);
    if (TapPane(app, app.TopPane.get(), x, y, true) != 0) return;
    // The lower pane is drawn on its frame's fill, so it is repainted with the frame.
    if (TapPane(app, app.BottomPane.get(), x, y, false) == 1) RepaintPanes(app, kRepaintBottomTap);
}

bool HitPane(const AppState& app, const TextPane* pane, std::int32_t x, std::int32_t y) {
    if (!pane) return false;
    const std::int32_t g = app.SurroundingGutter;
    // The gutter widens the pane left, right and upward; its lower edge has no margin.
    return pane->left - g <= x && x <= pane->left + pane->width + g && pane->top - g <= y &&
           y <= pane->top + pane->height;
}

int TapPane(AppState& app, TextPane* pane, std::int32_t x, std::int32_t y, bool drawNow) {
    if (!HitPane(app, pane, x, y)) return 0;
    // With the Bottom fraction None the lower pane lies at or past the window's lower edge.
    if (pane == app.BottomPane.get() && app.BottomSection == kBottomSectionNone) return 0;
    SetActivePane(app, pane);
    if (!TapsPage(app.Flags)) return 0;  // the tap only chose the pane

    std::int32_t q = x;
    std::int32_t mid = pane->left + pane->width / 2;
    if (TapAxisIsVertical(app.Flags)) {
        q = y;
        mid = pane->top + pane->height / 2;
    }
    std::int32_t rows = std::abs(TapPageRows(app.Flags, pane->drawnRows));
    if (q < mid) rows = -rows;
    ScrollPane(pane, rows, drawNow ? kScrollPaintIfMoved : kScrollNoPaint, true);
    UpdateScrollBar(app, app.ActiveScrollBar);
    return 1;
}

void PageToEnd(AppState& app, bool last) {
    TextPane* pane = KeyPane(app);
    if (!pane) return;
    const ReadingPlace before = CurrentPlace(app);
    // On the last page already (it may begin past maxTopRow): End stays where it is.
    std::int32_t rows = -std::int32_t{pane->topRow};
    if (last) rows = pane->topRow >= pane->maxTopRow ? 0 : pane->maxTopRow - pane->topRow;
    if (rows != 0 && ScrollPane(pane, rows, kScrollNoPaint, true) != kScrollNotMoved)
        RepaintPanes(app, pane == app.TopPane.get() ? kRepaintTopScrolled : kRepaintBottomKey);
    UpdateScrollBar(app, app.ActiveScrollBar);
    RecordJump(app, before);
}
