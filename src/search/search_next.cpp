#include "search/search_next.h"

#include "app/history.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "app/repaint_flags.h"
#include "core/ui_text.h"
#include "search/found_banner.h"
#include "search/search_match.h"
#include "textpane/layout.h"

namespace {

constexpr std::int32_t kBottomHiddenBelow = 10;  // BottomSection codes below this: "&None"

bool LowerPaneHidden(const AppState& app) {
    return app.BottomSection < kBottomHiddenBelow;
}

// A shown hit: scrolled to the top, highlighted, the bookmark mark and the banner. The place the
// search started from goes into the history.
void ShowHit(AppState& app, std::uint16_t found, std::uint16_t length, const ReadingPlace& before) {
    TextPane* pane = KeyPane(app);
    // The previous hit goes first: the erasing paint must not draw it again, or it would stay
    // highlighted beside the new one.
    pane->hitStart = 0;
    pane->hitEnd = 0;
    ScrollToOffset(pane, found);
    RepaintPanes(app, kRepaintWindow);
    pane->hitStart = std::uint16_t(found - length + 1);
    pane->hitEnd = std::uint16_t(found + 1);
    pane->hitTopRow = pane->topRow;
    RepaintPanes(app, kRepaintSearch);
    if (app.Hooks.updateBookmarkCheck) app.Hooks.updateBookmarkCheck(app);
    DrawFoundBanner(pane);
    RecordJump(app, before);
}

}  // namespace

int NextWalkChunk(int c, int step, bool lowerHidden) {
    // Chunk numbers run 1 to 48; step k goes k chunks on from c, wrapping after 48.
    const int d = (c - 1 + step) % kLastChunk + 1;
    return lowerHidden && d % 2 == 0 ? 0 : d;
}

bool SearchNext(AppState& app, WindowHandle owner) {
    const int c =
        KeyPane(app) == app.BottomPane.get() && app.BottomPane ? app.Lesson + 1 : app.Lesson;
    if (app.SearchString[0] == 0) return false;
    const ReadingPlace before = CurrentPlace(app);

    std::uint16_t length = 0;
    bool failed = false;
    TextPane* pane = KeyPane(app);
    if (pane && pane->text) {
        const std::uint16_t found =
            SearchChunk(pane->text.get(), pane->textLength, SearchStartOffset(app),
                        app.SearchString, &length, &failed);
        if (failed) return false;
        if (found != 0) {
            ActivateHitPane(app, owner, c, true);
            ShowHit(app, found, length, before);
            return true;
        }
    }

    // One pass over the other chunks. Counting steps, not waiting for c to come round, ends the
    // pass also when c is a commentary the walk skips (the lower pane hidden while active).
    const bool lowerHidden = LowerPaneHidden(app);
    for (int step = 1; step < kLastChunk; ++step) {
        const int d = NextWalkChunk(c, step, lowerHidden);
        if (d == 0) continue;
        std::size_t textLength = 0;
        Owned<std::uint8_t> text = LoadAppChunk(app, d, &textLength);
        if (app.ShutDownRan) return false;  // memory ran out while loading
        if (!text) continue;
        const std::uint16_t found =
            SearchChunk(text.get(), textLength, 0, app.SearchString, &length, &failed);
        if (failed) return false;
        if (found == 0) continue;  // the text is freed before the next is loaded
        SetLesson(app, std::uint32_t(d));
        ActivateHitPane(app, owner, c, false);
        if (!KeyPane(app)) return false;  // no window to show it in
        LayoutPane(KeyPane(app), std::move(text), textLength);
        ShowHit(app, found, length, before);
        return true;
    }

    pane = KeyPane(app);
    if (pane && pane->text) {
        const std::uint16_t found =
            SearchChunk(pane->text.get(), pane->textLength, 0, app.SearchString, &length, &failed);
        if (failed) return false;
        if (found != 0) {
            ActivateHitPane(app, owner, c, true);
            ShowHit(app, found, length, before);
            return true;
        }
    }
    ShowMessageBox(UiText("Messages", "Not Found!"), u"Kelvane (Orlimet)", MessageIcon::None,
                   owner);
    return false;
}

std::uint32_t SearchStartOffset(const AppState& app) {
    const TextPane* pane = app.ActivePane ? app.ActivePane : app.TopPane.get();
    if (!pane || !pane->lines) return kBeyondChunk;

    // The top entry: the first line whose first row is at or after topRow, so a topRow on a
    // paragraph's gap row gives the line below the gap.
    std::uint32_t row = 0;
    std::int32_t top = -1;
    for (std::int32_t i = 0; i < pane->lineCount; ++i) {
        if (row >= pane->topRow) {
            top = i;
            break;
        }
        row += std::uint32_t(RowsOf(pane->lines[i]));
    }
    if (top < 0) return kBeyondChunk;
    const std::uint32_t s = pane->lines[top].start;
    // The top line holds s to e inclusive; e takes in a first word standing in its column.
    const std::uint32_t e = std::uint32_t(LineShownEnd(*pane, pane->lines[top]));
    // The line's first code in reading order; a rule line (no codes) gives its record's indent
    // byte, from which the following records are searched.
    const std::uint32_t topLineFirst = e - 1;

    if (pane->hitStart == 0 && pane->hitEnd == 0) return topLineFirst;
    const bool hitBeginsOnTopLine = s <= pane->hitEnd && pane->hitEnd <= e;
    // A hit that no longer begins on the top line is left behind when the pane has been scrolled
    // by hand since it was shown, also onto the last page. Left where the search put it, the pane
    // may stand at maxTopRow with the hit below the top line: the search goes on after the hit.
    const bool scrolledByHand = pane->topRow != pane->hitTopRow;
    if (!hitBeginsOnTopLine && (scrolledByHand || pane->topRow < pane->maxTopRow))
        return topLineFirst;
    if (s != pane->hitStart) return std::uint32_t(pane->hitStart) - 1;

    // The previous hit ends where the top line ends: go on with the line below it.
    if (top + 1 < pane->lineCount) {
        const std::uint32_t after = std::uint32_t(LineShownEnd(*pane, pane->lines[top + 1]));
        // After a hyphen break the line below ends right at s, where the previous hit ended: start
        // one lower so that the same hit is not found again.
        return after < s ? after : s - 1;
    }
    return kBeyondChunk;
}

void ActivateHitPane(AppState& app, WindowHandle owner, int c, bool inPlace) {
    if (inPlace && app.ActivePane && app.ActivePane == app.BottomPane.get()) ++app.Lesson;
    if (app.Lesson % 2 == 1) {
        SetActivePane(app, app.TopPane.get());
        if (c != app.Lesson && c != app.Lesson + 1) LoadCommentary(app, owner);
    } else {
        --app.Lesson;
        SetActivePane(app, app.BottomPane.get());
        if (c != app.Lesson && c != app.Lesson + 1) GoToLesson(app, owner, kKeepLesson);
    }
}

bool ScrollToOffset(TextPane* pane, std::uint16_t offset) {
    if (!pane || !pane->lines) return false;
    std::uint32_t rows = 0;
    for (std::int32_t i = 0; i < pane->lineCount; ++i) {
        const LineEntry& line = pane->lines[i];
        if (line.start <= offset && LineShownEnd(*pane, line) >= offset) {
            pane->topRow = std::uint16_t(rows < pane->maxTopRow ? rows : pane->maxTopRow);
            return true;
        }
        rows += std::uint32_t(RowsOf(line));
    }
    return false;
}

void InstallSearchHooks(AppState& app) {
    app.Hooks.searchNext = [](AppState& state) { SearchNext(state, WindowHandle::MainWindow); };
}
