#pragma once
// Bookmarks: the lessons the user has marked, in the order they were added, kept in AppState as
// 16-bit lessons ended by a 0, loaded with the settings and written as the value "Bookmarks" as
// soon as the user changes them. The Bookmark command adds the current Lesson or, after asking,
// removes it; the Bookmark item's check mark tells whether the current Lesson is marked.

#include <cstdint>

#include "app/app_state.h"

// Bit 0 of BookmarkPromptFlags: do not ask before removing a bookmark (until the program ends).
inline constexpr std::uint16_t kBookmarkDontAsk = 0x0001;

// Reads "Bookmarks". Only lessons (odd, 1 to 47) are kept, up to the value's end or its first 0,
// and the list is ended by a 0 whatever the stored value held. A missing value gives no list.
// False when memory ran out while reading.
bool LoadBookmarks(AppState& app);
// Writes the user's additions and removals of this run over the list stored now, so bookmarks
// another copy of the program saved meanwhile stay; without changes nothing is written, unless no
// list is stored yet. Run inside the exit's transaction; the changes stay marked as pending when
// they could not be written.
void SaveBookmarks(AppState& app);
// Writes the changes at once, in a transaction of their own, as SaveBookmarks does, and takes the
// list written as the list in memory, from which later changes count. False when the store could
// not be written: the changes stay pending for the exit.
bool SaveBookmarkChanges(AppState& app);
void FreeBookmarks(AppState& app);

// 1 when the current Lesson is in the list, else 0.
int IsBookmarked(const AppState& app);
// Appends the current Lesson unless it is there already; without memory the list stays as it was.
void AddBookmark(AppState& app);
// Removes every occurrence of the current Lesson.
void RemoveBookmark(AppState& app);
// The Bookmark command: adds when not bookmarked; otherwise asks (unless told not to) in a box
// owned by the main window and removes on Yes, on Cancel (and stops asking) and on any other
// answer but No.
void ToggleBookmark(AppState& app, int bookmarked);

// Sets the Bookmark item's mark from IsBookmarked (force: set mode, else toggle mode) and returns
// the new mark. Run after every change of article and after the Bookmark command.
int UpdateBookmarkCheck(AppState& app, bool force = true);

// Puts the bookmark operations into the shell's hooks.
void InstallBookmarkHooks(AppHooks& hooks);
