/*
 * Moves the panes between articles: SetLesson picks the chunk number, GoToLesson puts the main
 * text in the upper pane and, for a real lesson, the commentary in the lower one, then repaints
 * and refreshes the bookmark mark through its hook. StepLesson wraps the number and records the
 * jump.
 */
#include "app/navigation.h"

#include "app/history.h"
#include "app/main_window.h"
#include "core/message_box.h"
#include "core/ui_text.h"

void SetLesson(AppState& app, std::uint32_t n) {
    if (n != 0) {
        // Only the low 16 bits count: n = 0x10003 gives lesson 3.
        const auto lesson = static_cast<std::uint16_t>(n & 0xFFFF);
        if (lesson == app.Lesson) return;
        app.Lesson = lesson;
        app.LastPosition = 0;
        return;
    }
    // With n == 0 a lesson already set stays, row included.
    if (app.Lesson != 0) return;
    app.Lesson = kFirstLesson;
    app.LastPosition = 0;
}

int GoToLesson(AppState& app, WindowHandle owner, std::uint32_t n) {
    const std::uint16_t remembered = app.Lesson;
    // kKeepLesson skips SetLesson, so the current Lesson is reloaded.
    if (n != kKeepLesson) SetLesson(app, n);

    std::size_t length = 0;
    Owned<std::uint8_t> text = LoadAppChunk(app, app.Lesson, &length);
    if (!text) {
        // Puts back the lesson the panes still show.
        app.Lesson = remembered;
        return 1;
    }
    if (TextPane* top = app.TopPane.get()) {
        LayoutPane(top, std::move(text), length);
        top->topRow = 0;
    }
    // With kKeepLesson the lower pane keeps its commentary and rows.
    if (n != kKeepLesson) LoadCommentary(app, owner);
    RepaintPanes(app, kRepaintWindow);
    if (app.Hooks.updateBookmarkCheck) app.Hooks.updateBookmarkCheck(app);
    return 0;
}

int StepLesson(AppState& app, WindowHandle owner, std::int32_t step) {
    std::int32_t m = std::int32_t{app.Lesson} + step;
    // From 47, 47 + 2 = 49 wraps to 1; from 1, 1 - 2 = -1 wraps to 47.
    if (m >= kLastLesson + 2)
        m = kFirstLesson;
    else if (m <= 0)
        m = kLastLesson;
    // Taken before the load, which resets both panes to row 0.
    const ReadingPlace before = CurrentPlace(app);
    const int result = GoToLesson(app, owner, static_cast<std::uint32_t>(m));
    RecordJump(app, before);
    return result;
}

void LoadCommentary(AppState& app, WindowHandle owner) {
    std::size_t length = 0;
    Owned<std::uint8_t> text = LoadAppChunk(app, app.Lesson + 1, &length);
    if (!text) {
        ShowResourceNotFound(owner);
        return;
    }
    if (TextPane* bottom = app.BottomPane.get()) {
        LayoutPane(bottom, std::move(text), length);
        bottom->topRow = 0;
    }
}

void ShowResourceNotFound(WindowHandle owner) {
    ShowMessageBox(UiText("Messages", "Resource not found"), UiText("Messages", "Error"),
                   MessageIcon::Warning, owner);
}
