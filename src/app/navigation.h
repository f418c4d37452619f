#pragma once
// Moving between articles. Lesson is the chunk number of the main text (odd, 1 to 47); its
// commentary is chunk Lesson + 1.

#include <cstdint>

#include "app/app_state.h"
#include "core/message_box.h"

// Passed to GoToLesson instead of a lesson: reload the upper pane for the current Lesson only.
inline constexpr std::uint32_t kKeepLesson = 0xF4FFF500;

inline constexpr std::uint16_t kFirstLesson = 1;
inline constexpr std::uint16_t kLastLesson = 47;
inline constexpr std::int32_t kNextArticle = 2;
inline constexpr std::int32_t kPreviousArticle = -2;

// n != 0: make Lesson n (low 16 bits), resetting LastPosition when it changes. n == 0: make sure a
// Lesson is set (1 at row 0 when it was 0).
void SetLesson(AppState& app, std::uint32_t n);

// Shows article n (or reloads the upper pane for kKeepLesson) at row 0 in both panes. 0 on
// success; 1 when the main text is missing, with Lesson and both panes left as they were. owner is
// the window that owns any message box: the main window, or the dialog the call comes from.
int GoToLesson(AppState& app, WindowHandle owner, std::uint32_t n);

// GoToLesson for Lesson + step, wrapping past the last article to the first and back.
int StepLesson(AppState& app, WindowHandle owner, std::int32_t step);

// Loads chunk Lesson + 1 into the lower pane at row 0, without painting. A missing chunk shows
// "Resource not found" in a box owned by owner and leaves the lower pane as it was.
void LoadCommentary(AppState& app, WindowHandle owner);

// The warning for a chunk of the book that cannot be read: "Resource not found", titled "Error".
void ShowResourceNotFound(WindowHandle owner);
