#include "index/bookmarks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/commands.h"
#include "app/event_codes.h"
#include "core/message_box.h"
#include "core/ui_text.h"
#include "settings/persisted_values.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"

namespace {

bool IsLesson(std::uint16_t value) {
    return value % 2 == 1 && value <= 47;
}

// The lessons of a stored value, read little-endian up to its end or its first 0. An odd last byte
// and anything that is not a lesson are dropped; the copy always ends with a 0.
Owned<std::uint16_t> ListFromStoredValue(const std::uint8_t* bytes, std::uint32_t size,
                                         std::uint16_t* count) {
    const std::uint32_t values = size / 2;
    Owned<std::uint16_t> list = TryAllocateArray<std::uint16_t>(std::size_t{values} + 1);
    *count = 0;
    if (!list) return list;
    for (std::uint32_t i = 0; i < values; ++i) {
        const auto value = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (value == 0) break;
        if (IsLesson(value)) list[(*count)++] = value;
    }
    list[*count] = 0;
    return list;
}

// The lesson's bit in BookmarksChanged; lessons (1 to 47) take bits 0 to 23.
std::uint32_t LessonBit(std::uint16_t lesson) {
    return lesson / 2 < 32 ? 1u << (lesson / 2) : 0;
}

bool Contains(const std::vector<std::uint16_t>& lessons, std::uint16_t lesson) {
    return std::find(lessons.begin(), lessons.end(), lesson) != lessons.end();
}

// The lessons of a list ended by a 0; none without a list.
std::vector<std::uint16_t> LessonsOf(const std::uint16_t* list) {
    std::vector<std::uint16_t> lessons;
    for (const std::uint16_t* p = list; p && *p != 0; ++p) lessons.push_back(*p);
    return lessons;
}

bool WriteLessons(const std::vector<std::uint16_t>& lessons) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t lesson : lessons) {
        bytes.push_back(static_cast<std::uint8_t>(lesson & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(lesson >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return WriteSettingBlob(kBookmarksValue, bytes.data(),
                            static_cast<std::uint32_t>(bytes.size())) != 0;
}

enum class Merge { kNothingToWrite, kWritten, kFailed };

// The stored list is read again and gets exactly the user's changes of this run: each lesson taken
// off goes, each one added is appended unless it is there already, and every other stored bookmark
// (another copy of the program may have saved some meanwhile) stays where it is. When the store
// could not give the list at start-up, the list in memory holds only what the user added, which
// this covers too. Without changes nothing is written, except a first list where none is stored;
// when the store cannot be read nothing is written, so what it holds is never replaced by a list
// nobody has seen. `merged` receives the list written.
Merge WriteMergedList(const AppState& app, std::vector<std::uint16_t>* merged) {
    std::uint32_t size = 0;
    ReadStatus status = ReadStatus::kRead;
    Owned<std::uint8_t> stored = ReadSettingBlob(kBookmarksValue, nullptr, &size, &status);
    if (status == ReadStatus::kUnreadable || status == ReadStatus::kOutOfMemory)
        return Merge::kFailed;
    const bool unreadableAtStart = (app.UnreadableValues & kLoadedBookmarks) != 0;
    if (app.BookmarksChanged == 0 && (stored || unreadableAtStart)) return Merge::kNothingToWrite;
    std::uint16_t count = 0;
    Owned<std::uint16_t> storedList;
    if (stored) {
        storedList = ListFromStoredValue(stored.get(), size, &count);
        if (!storedList) return Merge::kFailed;
    }
    const std::vector<std::uint16_t> now = LessonsOf(app.BookmarkList.get());
    merged->clear();
    for (const std::uint16_t lesson : LessonsOf(storedList.get()))
        if ((app.BookmarksChanged & LessonBit(lesson)) == 0 || Contains(now, lesson))
            merged->push_back(lesson);
    for (const std::uint16_t lesson : now)
        if ((app.BookmarksChanged & LessonBit(lesson)) != 0 && !Contains(*merged, lesson))
            merged->push_back(lesson);
    return WriteLessons(*merged) ? Merge::kWritten : Merge::kFailed;
}

// After a write the list in memory is the stored one, and later changes count from it.
void TakeStoredList(AppState& app, const std::vector<std::uint16_t>& lessons) {
    Owned<std::uint16_t> list = TryAllocateArray<std::uint16_t>(lessons.size() + 1);
    if (!list) return;
    std::copy(lessons.begin(), lessons.end(), list.get());
    list[lessons.size()] = 0;
    app.BookmarkList = std::move(list);
    app.BookmarkCount = static_cast<std::uint16_t>(lessons.size());
    app.BookmarksChanged = 0;
    app.UnreadableValues &= ~kLoadedBookmarks;
    app.LoadedValues |= kLoadedBookmarks;
}

}  // namespace

bool LoadBookmarks(AppState& app) {
    app.BookmarkList.reset();
    app.BookmarkCount = 0;
    std::uint32_t size = 0;
    ReadStatus status = ReadStatus::kRead;
    Owned<std::uint8_t> stored = ReadSettingBlob(kBookmarksValue, nullptr, &size, &status);
    if (status == ReadStatus::kOutOfMemory) return false;
    // The list starts empty, but the exit must not take it for the stored one.
    if (status == ReadStatus::kUnreadable) app.UnreadableValues |= kLoadedBookmarks;
    if (!stored) return true;
    app.BookmarkList = ListFromStoredValue(stored.get(), size, &app.BookmarkCount);
    return true;
}

void SaveBookmarks(AppState& app) {
    std::vector<std::uint16_t> merged;
    if (WriteMergedList(app, &merged) != Merge::kFailed) app.BookmarksChanged = 0;
}

bool SaveBookmarkChanges(AppState& app) {
    if (app.BookmarksChanged == 0 || app.ShutDownRan) return true;
    if (((app.LoadedValues | app.UnreadableValues) & kLoadedBookmarks) == 0) return false;
    if (BeginSettingsTransaction() == 0) {
        RollbackSettingsTransaction();
        return false;
    }
    std::vector<std::uint16_t> merged;
    const Merge merge = WriteMergedList(app, &merged);
    if (merge == Merge::kFailed) {
        RollbackSettingsTransaction();
        return false;
    }
    if (CommitSettingsTransaction() == 0) return false;
    if (merge == Merge::kWritten) TakeStoredList(app, merged);
    return true;
}

void FreeBookmarks(AppState& app) {
    app.BookmarkList.reset();
}

int IsBookmarked(const AppState& app) {
    if (!app.BookmarkList) return 0;
    for (const std::uint16_t* p = app.BookmarkList.get(); *p != 0; ++p)
        if (*p == app.Lesson) return 1;
    return 0;
}

void AddBookmark(AppState& app) {
    if (IsBookmarked(app)) return;
    Owned<std::uint16_t> grown =
        TryAllocateArray<std::uint16_t>(std::size_t{app.BookmarkCount} + 2);
    if (!grown) return;
    if (app.BookmarkList)
        std::memcpy(grown.get(), app.BookmarkList.get(), app.BookmarkCount * sizeof(std::uint16_t));
    grown[app.BookmarkCount] = app.Lesson;
    ++app.BookmarkCount;
    grown[app.BookmarkCount] = 0;
    app.BookmarkList = std::move(grown);
    app.BookmarksChanged |= LessonBit(app.Lesson);
}

void RemoveBookmark(AppState& app) {
    if (!app.BookmarkList) return;
    std::uint16_t* list = app.BookmarkList.get();
    std::uint16_t kept = 0;
    for (std::uint16_t* p = list; *p != 0; ++p) {
        if (*p == app.Lesson) {
            --app.BookmarkCount;
            app.BookmarksChanged |= LessonBit(app.Lesson);
        } else {
            list[kept++] = *p;
        }
    }
    list[kept] = 0;
}

void ToggleBookmark(AppState& app, int bookmarked) {
    if (!bookmarked) {
        AddBookmark(app);
        return;
    }
    if (!(app.BookmarkPromptFlags & kBookmarkDontAsk)) {
        const MessageAnswer answer =
            ShowMessageBox(UiText("Messages", "Remove Bookmark?\n\nCancel - Don't ask again"),
                           UiText("Messages", "Bookmark"), MessageIcon::None,
                           WindowHandle::MainWindow, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::No) return;
        if (answer == MessageAnswer::Cancel) app.BookmarkPromptFlags |= kBookmarkDontAsk;
    }
    RemoveBookmark(app);
}

int UpdateBookmarkCheck(AppState& app, bool force) {
    if (!app.Services) return 0;
    return SetMenuCheck(app, force, kCmdBookmark, IsBookmarked(app) != 0);
}

void InstallBookmarkHooks(AppHooks& hooks) {
    hooks.loadBookmarks = [](AppState& app) { return LoadBookmarks(app); };
    hooks.saveBookmarks = [](AppState& app) { SaveBookmarks(app); };
    hooks.freeBookmarks = [](AppState& app) { FreeBookmarks(app); };
    hooks.updateBookmarkCheck = [](AppState& app) { UpdateBookmarkCheck(app); };
    // A change reaches the store at once, so a run that ends without its exit keeps it.
    hooks.toggleBookmark = [](AppState& app) {
        ToggleBookmark(app, IsBookmarked(app));
        SaveBookmarkChanges(app);
    };
}
