#include "app/history.h"

#include "app/app_state.h"
#include "app/event_codes.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "textpane/top_code.h"

void PushJump(JumpHistory& history, const ReadingPlace& from) {
    history.forward.clear();
    history.back.push_back(from);
    if (history.back.size() > kMaxHistory)
        history.back.erase(history.back.begin(),
                           history.back.begin() + (history.back.size() - kMaxHistory));
}

namespace {

// Takes the last place of from, putting current on to; none when from is empty.
std::optional<ReadingPlace> Step(std::vector<ReadingPlace>& from, std::vector<ReadingPlace>& to,
                                 const ReadingPlace& current) {
    if (from.empty()) return std::nullopt;
    const ReadingPlace place = from.back();
    from.pop_back();
    to.push_back(current);
    return place;
}

std::optional<std::uint16_t> PaneCode(const PaneHandle& pane) {
    return pane ? TopCode(*pane) : std::nullopt;
}

// Whether the pane's top row is the gap row just above the line holding its top code.
bool GapAbove(const PaneHandle& pane, std::optional<std::uint16_t> code) {
    if (!pane || !code) return false;
    const std::optional<std::int32_t> row = RowOfCode(*pane, *code);
    return row && *row == pane->topRow + 1;
}

// A pane at its head, or with the line holding code on top (the gap row above it too when
// gapAbove); a code no line holds leaves it at the head. Paging may have begun the last page
// past maxTopRow: the place is shown as it was then, not as a full last page.
void ScrollPaneTo(TextPane* pane, std::optional<std::uint16_t> code, bool gapAbove) {
    if (!pane) return;
    std::int32_t row = code ? RowOfCode(*pane, *code).value_or(0) : 0;
    if (gapAbove && row > 0) --row;
    pane->topRow = std::uint16_t(row);
}

// Gives the keys to the commentary or the main text, as a tap on that pane does; a hidden
// commentary leaves them with the main text.
void ActivatePane(AppState& app, bool commentary) {
    const bool bottom = commentary && app.BottomPane && app.BottomSection != kBottomSectionNone;
    SetActivePane(app, bottom ? app.BottomPane.get() : app.TopPane.get());
}

// Shows place: its article, if another one, then both panes at their codes.
bool ShowPlace(AppState& app, const ReadingPlace& place) {
    if (place.lesson != app.Lesson && GoToLesson(app, WindowHandle::MainWindow, place.lesson) != 0)
        return false;
    ScrollPaneTo(app.TopPane.get(), place.topCode, place.topGapAbove);
    ScrollPaneTo(app.BottomPane.get(), place.bottomCode, place.bottomGapAbove);
    ActivatePane(app, place.commentaryActive);
    RepaintPanes(app, kRepaintWindow);
    return true;
}

// Shows the last place of from; only once it is shown does the place left go on the other side.
bool Go(AppState& app, const std::vector<ReadingPlace>& from,
        std::optional<ReadingPlace> (*step)(JumpHistory&, const ReadingPlace&)) {
    if (from.empty()) return false;
    const ReadingPlace current = CurrentPlace(app);
    if (!ShowPlace(app, from.back())) return false;
    step(app.History, current);
    ShowHistoryItems(app);
    return true;
}

}  // namespace

std::optional<ReadingPlace> StepBack(JumpHistory& history, const ReadingPlace& current) {
    return Step(history.back, history.forward, current);
}

std::optional<ReadingPlace> StepForward(JumpHistory& history, const ReadingPlace& current) {
    return Step(history.forward, history.back, current);
}

ReadingPlace CurrentPlace(const AppState& app) {
    ReadingPlace place{app.Lesson, PaneCode(app.TopPane), PaneCode(app.BottomPane)};
    place.topGapAbove = GapAbove(app.TopPane, place.topCode);
    place.bottomGapAbove = GapAbove(app.BottomPane, place.bottomCode);
    place.commentaryActive = app.ActivePane && app.ActivePane == app.BottomPane.get();
    return place;
}

void RecordJump(AppState& app, const ReadingPlace& before) {
    if (CurrentPlace(app) == before) return;
    PushJump(app.History, before);
    ShowHistoryItems(app);
}

bool GoBack(AppState& app) {
    return Go(app, app.History.back, StepBack);
}

bool GoForward(AppState& app) {
    return Go(app, app.History.forward, StepForward);
}

void ShowHistoryItems(AppState& app) {
    if (!app.Services) return;
    app.Services->EnableMenuItem(kCmdBack, !app.History.back.empty());
    app.Services->EnableMenuItem(kCmdForward, !app.History.forward.empty());
}
