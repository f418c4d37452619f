/*
 * Mouse selection in the two panes: PaneAt finds the pane under a point, and Activate makes it
 * active and clears the other pane's selection. Each handler then selects codes and repaints only
 * the pane that changed. SelectedText reads the selection back for copying.
 */
#include "app/text_selection.h"

#include "app/app_state.h"
#include "app/input.h"
#include "app/main_window.h"
#include "textpane/pane.h"
#include "textpane/selection.h"

namespace {

void Repaint(AppState& app, const TextPane* pane) {
    // The upper pane is erased and redrawn (0x101); the lower one redraws its frame and pane (2).
    RepaintPanes(app, pane == app.TopPane.get() ? kRepaintTopScrolled : kRepaintBottomTap);
}

TextPane* PaneAt(AppState& app, std::int32_t x, std::int32_t y) {
    // The upper pane is tested first, so it wins where both answer.
    if (HitPane(app, app.TopPane.get(), x, y)) return app.TopPane.get();
    if (HitPane(app, app.BottomPane.get(), x, y)) return app.BottomPane.get();
    return nullptr;
}

// Makes the pane active and the other one lose its selection.
void Activate(AppState& app, TextPane* pane) {
    SetActivePane(app, pane);
    TextPane* other = pane == app.TopPane.get() ? app.BottomPane.get() : app.TopPane.get();
    if (ClearSelection(other)) Repaint(app, other);
}

}  // namespace

bool HandleSelectDrag(AppState& app, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, bool extend) {
    TextPane* pane = PaneAt(app, x0, y0);
    if (!pane) return false;
    Activate(app, pane);
    std::optional<std::size_t> anchor;
    // Without an existing selection, a Shift-drag starts at the press point like a plain drag.
    if (extend && pane->selection.active) {
        anchor = pane->selection.anchor;
    } else {
        anchor = CodeAtPoint(pane, x0, y0);
    }
    SelectCodes(pane, anchor, CodeAtPoint(pane, x1, y1));
    Repaint(app, pane);
    return true;
}

bool HandleSelectAll(AppState& app, std::int32_t x, std::int32_t y) {
    TextPane* pane = PaneAt(app, x, y);
    // A point outside both panes still selects in the active pane.
    if (!pane) pane = app.ActivePane;
    if (!pane) return false;
    Activate(app, pane);
    const bool selected = SelectAllCodes(pane);
    // Repaints even when SelectAllCodes reports nothing selected.
    Repaint(app, pane);
    return selected;
}

void DropSelections(AppState& app) {
    for (TextPane* pane : {app.TopPane.get(), app.BottomPane.get()}) {
        if (ClearSelection(pane)) Repaint(app, pane);
    }
}

std::string SelectedText(const AppState& app) {
    // The upper pane holds the scripture, whose maqaf and sof pasuq the book stores as ASCII.
    const TextPane* top = app.TopPane.get();
    // The upper pane is read first when it has a selection.
    if (top && top->selection.active) return SelectionText(*top, Punctuation::Scripture);
    const TextPane* bottom = app.BottomPane.get();
    if (bottom && bottom->selection.active) return SelectionText(*bottom);
    return {};
}
