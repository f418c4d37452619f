#pragma once
// AppState: the one program-wide record. It holds the persisted values, both panes, the window
// parts the logic refers to, the active pane and scroll bar, and the frame geometry. It owns the
// panes and the index bitmaps for the program's whole life; ShutDown releases them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/history.h"
#include "app/window_services.h"
#include "content/resources.h"
#include "core/memory.h"
#include "settings/persisted_values.h"
#include "textpane/draw_surface.h"
#include "textpane/pane.h"
#include "textpane/pane_display.h"

struct AppState;

// Operations of the modules that build on the application shell: bitmaps of the index, the
// bookmarks and the search. They are reached through these hooks so that those
// modules may use the shell without the shell depending on them. An unset hook does nothing.
struct AppHooks {
    // Loading steps of LoadSettings; false when memory ran out.
    std::function<bool(AppState&)> loadIndexBitmaps;
    std::function<bool(AppState&)> loadBookmarks;
    // ShutDown step 12: write the bookmarks (only when they were loaded, or the store could not
    // give them), then release them.
    std::function<void(AppState&)> saveBookmarks;
    std::function<void(AppState&)> freeBookmarks;
    // The Bookmark item's check mark for the current Lesson, in set mode.
    std::function<void(AppState&)> updateBookmarkCheck;
    // The Bookmark command: add or remove the current Lesson.
    std::function<void(AppState&)> toggleBookmark;
    // Search again for SearchString from where the last hit was.
    std::function<void(AppState&)> searchNext;
    // The article on paper: to a PDF file the user names, or through the print dialog.
    std::function<void(AppState&)> exportPdf;
    std::function<void(AppState&)> printArticle;
};

// A client size as the last size notification gave it.
struct ClientSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What a pane showed when it was last drawn in full, so that a repaint without erasing can tell
// that it would draw the same again.
struct PaneDrawing {
    const std::uint8_t* text = nullptr;
    std::uint16_t lineCount = 0;
    std::uint16_t topRow = 0;
    std::uint16_t hitStart = 0;
    std::uint16_t hitEnd = 0;
    Rect rect = {0, 0, 0, 0};
    PaneSettings settings{};
    DisplayOptions options{0, false};
};

// The persisted values (PaneSettings, LastPosition, Flags, Lesson, SearchString, BottomSection,
// BottomSectionLastPosition and which of them were loaded) are the record's first fields.
struct AppState : PersistedValues {
    WindowServices* Services = nullptr;  // the window system; none until StartUp
    PaneHandle TopPane;                  // main text
    std::int32_t DialogHeight = 0;       // size given to the full-window dialogs
    std::int32_t DialogWidth = 0;
    std::int32_t SurroundingGutter = 0;                   // g: margin in pixels around the panes
    bool CommandBarWindow = false;                        // the command strip exists
    bool MainWindow = false;                              // the main window exists
    std::array<std::unique_ptr<Bitmap>, 3> IndexBitmaps;  // bitmaps 201 to 203
    std::uint16_t BookmarkCount = 0;
    Owned<std::uint16_t> BookmarkList;      // the bookmarked lessons
    std::uint16_t BookmarkPromptFlags = 0;  // bit 0: do not ask before removing a bookmark
    // Bit lesson / 2 for each lesson the user added or took off and not yet written: what the next
    // write applies to the list stored then, which another copy may have changed meanwhile.
    std::uint32_t BookmarksChanged = 0;

    // The main window's frame.
    ScrollBarId BottomScrollBar = ScrollBarId::None;
    ScrollBarId TopScrollBar = ScrollBarId::None;
    ScrollBarId ActiveScrollBar = ScrollBarId::None;  // bar of the pane last tapped or scrolled
    PaneHandle BottomPane;                            // commentary
    TextPane* ActivePane = nullptr;                   // pane the keys page; none: TopPane
    Rect BottomRegion = {0, 0, 0, 0};                 // the lower framed area
    ClientSize LastSize;                              // from the last size notification
    std::optional<PaneDrawing> TopPaneDrawn;          // none: its picture is not known to be whole

    // The main window's surface, held from creation to destruction; both panes draw on it.
    DrawSurface* Surface = nullptr;
    // Conversion buffer, display options (layout, Reverse) and colours shared by the panes.
    DisplayContext Display;
    // Where chunks come from; none: the program's own resources.
    const ResourceTable* Resources = nullptr;
    AppHooks Hooks;
    // The persisted values as the run began, after the corrections and the first Lesson.
    PersistedValues ValuesAtStart;
    // The places Back and Forward go to, for this run only.
    JumpHistory History;

    bool ShutDownRan = false;      // ShutDown runs at most once
    bool WindowDestroyed = false;  // the destruction handling runs at most once
};

// The pane that keys page: ActivePane, or TopPane when none is active.
TextPane* KeyPane(AppState& app);

// Gives the keys to pane (TopPane or BottomPane) and the scroll bar beside it.
void SetActivePane(AppState& app, TextPane* pane);

// Chunk n from app.Resources (the program's own when none); nothing when it is missing.
Owned<std::uint8_t> LoadAppChunk(const AppState& app, int n, std::size_t* length);

// Makes the shared display options follow the character layout, the Reverse bit of Flags and
// ShowPoints, and the shared colours follow Night.
void SyncDisplayOptions(AppState& app);
